/*
 * Pulls a font's family name out of raw sfnt bytes and converts it to UTF-8. familyName checks the
 * header, walks the table directory to the 'name' table, then scans that table's records for
 * family-name entries and ranks them. Only a record that beats the current best is decoded, by
 * utf8FromUtf16be for Windows records or utf8FromMacRoman for Mac ones. Both decoders emit through
 * appendUtf8. Every read is preceded by a `fits` check against the whole buffer or against the
 * name table.
 */
#include "platform/assets/SfntNames.h"

#include <array>

namespace tirna {

namespace {

constexpr std::uint16_t kPlatformMac = 1;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kFamilyNameId = 1;
// Windows language id of the records that rank 0; any other Windows language ranks 1.
constexpr std::uint16_t kWindowsEnglishUs = 0x0409;

// Mac Roman 0x80..0xFF as Unicode code points.
constexpr std::array<std::uint16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Emits 1 to 4 bytes depending on the code point's range, e.g. U+00E9 gives 0xC3 (0xC0 | 233 >> 6)
// then 0xA9 (0x80 | 233 & 0x3F). The callers never pass more than 0x10FFFF, the largest value a
// surrogate pair can form, so the four-byte branch covers every input.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Big-endian reads; the caller has checked the bounds.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t u32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Does [offset, offset + length) lie inside a buffer of `size` bytes (without overflow)?
bool fits(std::size_t size, std::size_t offset, std::size_t length) {
    // Checks offset first so that `size - offset` cannot wrap, and never forms offset + length,
    // which could overflow. Example: size 100, offset 90, length 20 gives 20 > 10, so false.
    return offset <= size && length <= size - offset;
}

}  // namespace

std::string SfntNames::utf8FromUtf16be(const std::uint8_t* data, std::size_t length) {
    std::string out;
    const std::size_t units = length / 2;  // a stray odd byte at the end is dropped
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t cp = u16(data + 2 * i);
        // Joins a high surrogate with a following low one. D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, and the low unit is consumed.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = u16(data + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A high surrogate in the last unit or before a non-low unit ends up here, as does a lone
        // low one. The unit after it is then decoded on its own.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // an unpaired surrogate
        appendUtf8(out, cp);
    }
    return out;
}

std::string SfntNames::utf8FromMacRoman(const std::uint8_t* data, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = data[i];
        // Bytes below 0x80 map to themselves. Every other byte indexes the 128-entry table at b -
        // 0x80, so each byte yields exactly one code point.
        appendUtf8(out, b < 0x80 ? std::uint32_t{b} : std::uint32_t{kMacRomanHigh[b - 0x80u]});
    }
    return out;
}

std::optional<std::string> SfntNames::familyName(const std::vector<std::uint8_t>& data) {
    const std::uint8_t* d = data.data();
    const std::size_t size = data.size();
    // The 12-byte header holds the 32-bit version at 0 and the table count at 4.
    if (!fits(size, 0, 12)) return std::nullopt;
    const std::uint32_t version = u32(d);
    // TrueType outlines, CFF outlines ('OTTO'), and Apple's 'true'. Collections and web fonts
    // are not single sfnt files.
    if (version != 0x00010000u && version != 0x4F54544Fu && version != 0x74727565u) return std::nullopt;

    const std::size_t numTables = u16(d + 4);
    // numTables is at most 65535, so numTables * 16 cannot overflow. Each 16-byte directory record
    // has its tag at 0, the table offset at 8 and the length at 12.
    if (!fits(size, 12, numTables * 16)) return std::nullopt;
    std::size_t tableOffset = 0;
    std::size_t tableLength = 0;
    bool found = false;
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::uint8_t* rec = d + 12 + i * 16;
        // The first 'name' entry wins; any later one is never looked at.
        if (u32(rec) == 0x6E616D65u) {  // 'name'
            tableOffset = u32(rec + 8);
            tableLength = u32(rec + 12);
            found = true;
            break;
        }
    }
    // The table must lie inside the data and hold its 6-byte header, whose record count is at 2
    // and storage offset at 4.
    if (!found || !fits(size, tableOffset, tableLength) || tableLength < 6) return std::nullopt;

    const std::uint8_t* table = d + tableOffset;
    const std::size_t count = u16(table + 2);
    const std::size_t storage = u16(table + 4);
    // The 12-byte records follow the header and are checked against the table length, which
    // already lies inside the data.
    if (!fits(tableLength, 6, count * 12)) return std::nullopt;

    // Rank: Windows US English 0, other Windows 1, Mac Roman English 2, other Mac Roman 3.
    int bestRank = 4;
    std::string best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rec = table + 6 + i * 12;
        const std::uint16_t platform = u16(rec);
        const std::uint16_t encoding = u16(rec + 2);
        const std::uint16_t language = u16(rec + 4);
        if (u16(rec + 6) != kFamilyNameId) continue;
        const std::size_t length = u16(rec + 8);
        // Both parts are relative to the table start and each is at most 65535, so the sum cannot
        // overflow. Each string is checked against the table before decoding.
        const std::size_t offset = storage + u16(rec + 10);
        if (!fits(tableLength, offset, length)) continue;

        int rank;
        std::string text;
        if (platform == kPlatformWindows && (encoding == 0 || encoding == 1 || encoding == 10)) {
            rank = language == kWindowsEnglishUs ? 0 : 1;
            // The check comes before decoding and uses >=, so among records of equal rank the
            // first valid, non-empty one is kept. A later, lower-ranked one is skipped unread.
            if (rank >= bestRank) continue;
            text = utf8FromUtf16be(table + offset, length);
        } else if (platform == kPlatformMac && encoding == 0) {
            rank = language == 0 ? 2 : 3;
            if (rank >= bestRank) continue;
            text = utf8FromMacRoman(table + offset, length);
        } else {
            continue;
        }
        // An empty decoded string does not claim the rank, so a lower-ranked record can still
        // supply the name.
        if (text.empty()) continue;
        bestRank = rank;
        best = std::move(text);
    }
    // Rank 4 is the starting value, so it means no record was accepted.
    if (bestRank == 4) return std::nullopt;
    return best;
}

}  // namespace tirna
