#pragma once
// A stand-in for the renderer's PNG decoder: it checks the signature (failing with the real
// decoder's text), reads the size from the IHDR chunk and gives opaque green pixels. It counts
// its calls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/ImageDecoder.h"
#include "platform/runtime/Failure.h"

namespace tirna::testfiles {

inline ImageDecoder fakePngDecoder(std::shared_ptr<int> calls = std::make_shared<int>(0)) {
    return [calls](const std::vector<std::uint8_t>& bytes, const std::string&) -> BitmapDataPtr {
        ++*calls;
        static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin())) fail("not a PNG file");
        auto be32 = [&](std::size_t at) {
            return static_cast<int>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]);
        };
        const int w = be32(16), h = be32(20);
        return BitmapData::make(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0xFF00FF00u));
    };
}

}  // namespace tirna::testfiles
