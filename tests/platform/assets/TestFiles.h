#pragma once
// Font files for the asset tests, made in memory: sfnt files that hold just a 'name' table, with
// the records a test asks for. ScratchDir, where the tests write them, comes from tests/support.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace tirna::testfiles {

struct NameRecord {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint16_t language;
    std::uint16_t nameId;
    std::vector<std::uint8_t> bytes;
};

inline void put16(std::vector<std::uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& out, std::size_t v) {
    put16(out, (v >> 16) & 0xFFFF);
    put16(out, v & 0xFFFF);
}

inline std::vector<std::uint8_t> utf16be(const std::u16string& s) {
    std::vector<std::uint8_t> out;
    for (char16_t c : s) put16(out, c);
    return out;
}
inline std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// One table ('name') behind the offset table; the strings follow the name records.
inline std::vector<std::uint8_t> makeSfnt(const std::vector<NameRecord>& records, std::uint32_t version = 0x00010000) {
    std::vector<std::uint8_t> name;
    put16(name, 0);
    put16(name, records.size());
    put16(name, 6 + 12 * records.size());
    std::vector<std::uint8_t> strings;
    for (const NameRecord& r : records) {
        put16(name, r.platform);
        put16(name, r.encoding);
        put16(name, r.language);
        put16(name, r.nameId);
        put16(name, r.bytes.size());
        put16(name, strings.size());
        strings.insert(strings.end(), r.bytes.begin(), r.bytes.end());
    }
    name.insert(name.end(), strings.begin(), strings.end());

    std::vector<std::uint8_t> out;
    put32(out, version);
    put16(out, 1);  // numTables
    put16(out, 16);
    put16(out, 0);
    put16(out, 0);
    out.insert(out.end(), {'n', 'a', 'm', 'e'});
    put32(out, 0);            // checksum (not checked)
    put32(out, 12 + 16);      // offset
    put32(out, name.size());  // length
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

// A font file whose family name is `family` (a Windows US English record).
inline std::vector<std::uint8_t> fontNamed(const std::u16string& family) {
    return makeSfnt({{3, 1, 0x409, 1, utf16be(family)}});
}

using test::ScratchDir;

}  // namespace tirna::testfiles
