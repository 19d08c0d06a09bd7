/*
 * Tests the PNG decoder against files built three ways: written by cairo from known surfaces,
 * written by libpng in chosen colour types, bit depths and interlacing, and edited by hand at
 * fixed byte offsets. The hand edits recompute the chunk CRC so that only the intended fault
 * remains. Decoded images are checked as premultiplied ARGB words, and bad files through the text
 * of the Failure the decoder throws, which faultOf turns into a string. The last test checks that
 * installImageDecoder makes the decoder reachable through Assets.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/assets/Assets.h"
#include "platform/render/PngDecoder.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

// A cairo write callback: appends each block to the vector passed as closure and never reports an
// error.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Encodes the surface as PNG bytes in memory. A failed write fails the current test but still
// returns whatever was collected.
std::vector<std::uint8_t> pngOf(cairo_surface_t* surface) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(cairo_surface_write_to_png_stream(surface, appendBytes, &bytes), CAIRO_STATUS_SUCCESS);
    return bytes;
}

TEST(PngDecoder, RoundTripsPremultipliedPixels) {
    // Opaque, fully transparent and half-transparent pixels, as cairo stores them.
    const std::uint32_t source[] = {0xFFFF0000u, 0xFF00FF00u, 0x00000000u, 0x80400000u, 0xFF0000FFu, 0x80008080u};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    // Flushing before the direct writes and marking dirty after is what cairo requires when its
    // pixel memory is changed outside its drawing calls.
    cairo_surface_flush(surface);
    for (int y = 0; y < 2; ++y) {
        // Copies three 4-byte pixels per row. cairo's stride may be wider than 12 bytes, so each
        // row is placed by stride.
        std::memcpy(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface), source + y * 3,
                    12);
    }
    cairo_surface_mark_dirty(surface);
    BitmapDataPtr data = PngDecoder::decode(pngOf(surface), "test.png");
    cairo_surface_destroy(surface);

    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 3);
    EXPECT_EQ(data->height(), 2);
    for (int i = 0; i < 6; ++i) {
        std::uint32_t got = data->pixels()[static_cast<std::size_t>(i)];
        // Channels may differ by one, because PNG stores colour without alpha scaling. Dividing
        // alpha out on write and multiplying it back on decode can round differently for the
        // half-transparent pixels.
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((source[i] >> shift) & 0xFF), 1)
                << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(PngDecoder, OpaqueImagesGetFullAlpha) {
    // RGB24 has no alpha channel, so the PNG has none and the decoder must supply 0xFF.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    BitmapDataPtr data = PngDecoder::decode(pngOf(surface), "opaque.png");
    cairo_surface_destroy(surface);
    ASSERT_TRUE(data);
    for (std::uint32_t p : data->pixels()) EXPECT_EQ(p, 0xFF00FF00u);
}

// Writes a 32-bit big-endian number, as PNG stores them.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // Most significant byte first: i = 0 takes bits 24 to 31.
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Sets the CRC of the chunk at `at` to match its type and data.
void mendCrc(std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Reads the chunk's big-endian length from its first four bytes. The CRC covers the 4-byte
    // type and the data, starting at at + 4, and is stored right after them at at + 8 + length.
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at + 4; i < at + 8 + length; ++i) {  // chunk type and data
        crc ^= bytes[i];
        // A bit-at-a-time CRC-32 in reflected form: when the low bit is set, 0u - 1 is all ones
        // and the polynomial is XORed in. The register starts at all ones and is inverted at the
        // end.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putBigEndian(bytes, at + 8 + length, ~crc);
}

// A valid PNG of one pixel whose header then declares `side` x `side` pixels, CRC mended.
std::vector<std::uint8_t> declaringSquare(std::uint32_t side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    std::vector<std::uint8_t> bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    // The PNG signature is 8 bytes, so the IHDR chunk starts at 8 and its data at 16, with the
    // width at 16 and the height at 20. Only the header changes, so the image data still holds one
    // pixel.
    putBigEndian(bytes, 16, side);  // width
    putBigEndian(bytes, 20, side);  // height
    // Recomputes IHDR's CRC so the decoder reaches the size checks instead of stopping at a
    // checksum error.
    mendCrc(bytes, 8);
    return bytes;
}

// Where the chunk of the given type begins (its length field).
std::size_t chunkAt(const std::vector<std::uint8_t>& bytes, const char* type) {
    const auto found = std::search(bytes.begin(), bytes.end(), type, type + 4);
    EXPECT_NE(found, bytes.end()) << type;
    // The type follows the 4-byte length, so stepping back 4 gives the start of the chunk.
    return static_cast<std::size_t>(found - bytes.begin()) - 4;
}

// The failure text of a decode, or "decoded".
std::string faultOf(const std::vector<std::uint8_t>& bytes) {
    try {
        // A null result without a throw reads as "null", which is distinct from "decoded".
        return PngDecoder::decode(bytes, "bad.png") ? "decoded" : "null";
    } catch (const Failure& f) {
        return f.text().written();
    }
}

// A PNG written by libpng in the given layout; `rows` are the packed sample bytes of each row.
struct PngLayout {
    std::uint32_t width;
    std::uint32_t height;
    int colourType;
    int bitDepth;
    bool interlaced;
    // One vector per row, already packed at the bit depth, for example four 2-bit palette indices
    // per byte.
    std::vector<std::vector<std::uint8_t>> rows;
    // An empty palette or palette alpha means no PLTE or tRNS chunk is written.
    std::vector<png_color> palette = {};
    std::vector<std::uint8_t> paletteAlpha = {};
};

void appendWritten(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<std::uint8_t> written(PngLayout layout) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, and the test then fails and gets no bytes.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the test image";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendWritten, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    }
    std::vector<png_bytep> rows;
    // The row pointers point into layout, a by-value copy that stays alive until the write ends.
    for (auto& row : layout.rows) rows.push_back(row.data());
    png_set_rows(png, info, rows.data());
    // The identity transform writes the rows exactly as packed, with no stripping, swapping or
    // packing by libpng.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngDecoder, EveryLayoutBecomesPremultipliedArgb) {
    struct Case {
        const char* name;
        // In the palette case, the byte 0b00'01'10'00 holds indices 0, 1 and 2, with the last two
        // bits unused. tRNS alpha 128 on green gives 255 * 128 / 255 = 128, hence 0x80008000, and
        // alpha 0 on blue gives zero throughout.
        PngLayout layout;
        // Each expected value is one premultiplied ARGB word per pixel in row order. Grey 0xFFFF
        // with alpha 0x8000 becomes grey 0x80 at alpha 0x80, giving 0x80808080. In the interlaced
        // case, 255, 0, 0 at alpha 51 becomes 0x33330000.
        std::vector<std::uint32_t> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"palette, 2 bits, with alpha",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {{0b00'01'10'00}},
          {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {255, 128, 0}},
         {0xFFFF0000u, 0x80008000u, 0x00000000u}},
        {"grey, 1 bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0b10'000000}}}, {0xFFFFFFFFu, 0xFF000000u}},
        {"grey and alpha, 16 bits",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0xFF, 0xFF, 0x80, 0x00}}}, {0x80808080u}},
        {"RGB, 16 bits", {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00}}}, {0xFFFF0080u}},
        {"RGBA, interlaced",
         {3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, true,
          {{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255},
           {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 0},
           {10, 20, 30, 255, 40, 50, 60, 255, 255, 0, 0, 51}}},
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u, 0xFFFFFFFFu, 0x00000000u, 0xFF0A141Eu, 0xFF28323Cu,
          0x33330000u}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Interlaced input must come out in the same row order as the plain layouts.
        BitmapDataPtr data = PngDecoder::decode(written(c.layout), "layout.png");
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->width(), static_cast<int>(c.layout.width)) << c.name;
        EXPECT_EQ(data->height(), static_cast<int>(c.layout.height)) << c.name;
        EXPECT_EQ(data->pixels(), c.expected) << c.name;
    }
}

TEST(PngDecoder, ChunksThatClaimHugeSizesCostNothing) {
    // A 1 x 1 image whose suggested palette claims 2 GiB - 1 and whose file then ends: once
    // decoded by allocating (and zeroing) the claimed size before failing.
    std::vector<std::uint8_t> bytes = declaringSquare(1);
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (4 bytes of length, 4 of type,
    // 13 of data, 4 of CRC).
    bytes.resize(33);  // signature and header
    // Length 0x7FFFFFFF, type sPLT and four data bytes with no CRC, so the file ends inside the
    // chunk.
    const std::uint8_t claim[] = {0x7F, 0xFF, 0xFF, 0xFF, 's', 'P', 'L', 'T', 'p', 'a', 'l', 0};
    bytes.insert(bytes.end(), std::begin(claim), std::end(claim));
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(faultOf(bytes), "the file ends early, in chunk sPLT");
    // With its data present but the chunk's claim still short of the file, the image decodes:
    // the chunk is skipped, not read.
    std::vector<std::uint8_t> whole = declaringSquare(1);
    // A 4-byte sPLT chunk (length, type, data and four CRC bytes) inserted between IHDR and IDAT.
    std::vector<std::uint8_t> chunk = {0, 0, 0, 4, 's', 'P', 'L', 'T', 'p', 'a', 'l', 0, 0, 0, 0, 0};
    whole.insert(whole.begin() + 33, chunk.begin(), chunk.end());
    EXPECT_TRUE(PngDecoder::decode(whole, "splt.png"));
}

TEST(PngDecoder, NamesEachFault) {
    const std::vector<std::uint8_t> valid = declaringSquare(1);
    ASSERT_EQ(faultOf(valid), "decoded");  // the mended CRC holds
    // The offset of IDAT's length field. Its data begins 8 bytes later.
    const std::size_t idat = chunkAt(valid, "IDAT");
    // Each case edits its own copy of the valid file.
    const auto changed = [&valid](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> bytes = valid;
        change(bytes);
        return bytes;
    };
    // A complete IEND chunk with its CRC, appended straight after the header to make a file with
    // no IDAT.
    const std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string fault;
    };
    // Offsets: 23 is the low byte of the height, 24 the bit depth, 29 the first byte of IHDR's
    // CRC, and idat + 8 the first byte of IDAT's compressed data. Raising the height from 1 to 3
    // leaves the data short of rows. 8193 squared is 67125249, just over the 67108864 that 8192
    // squared reaches exactly.
    const Case cases[] = {
        {"no bytes", {}, "the file is empty"},
        {"not a PNG", {'n', 'o', 't', ' ', 'p', 'n', 'g'}, "not a PNG file"},
        {"a PNG renamed", changed([](auto& b) { b[1] = 'J'; }), "not a PNG file"},
        {"a signature cut short", {0x89, 'P', 'N', 'G'}, "the file ends early, in the signature"},
        {"a header cut short",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
         "the file ends early, after the signature"},
        {"image data cut short", changed([idat](auto& b) { b.resize(idat + 10); }),
         "the file ends early, in chunk IDAT (image row 1 of 1)"},
        {"no end chunk", changed([idat](auto& b) { b.resize(chunkAt(b, "IEND")); }),
         "the file ends early, after chunk IDAT"},
        {"a bad header checksum", changed([](auto& b) { b[29] ^= 1; }), "checksum error in chunk IHDR"},
        {"a bad image data checksum", changed([](auto& b) { b[chunkAt(b, "IEND") - 1] ^= 1; }),
         "checksum error in chunk IDAT"},
        {"a 100000 x 100000 image", declaringSquare(100000),
         "declares 100000 x 100000 pixels, more than the 67108864 an image may have"},
        {"just over the pixel cap", declaringSquare(8193),
         "declares 8193 x 8193 pixels, more than the 67108864 an image may have"},
        {"a 0 x 0 image", declaringSquare(0), "the image has no pixels: it declares 0 x 0"},
        {"no image data", changed([&iend](auto& b) {
             b.resize(33);
             b.insert(b.end(), std::begin(iend), std::end(iend));
         }),
         "the file has no image data (no IDAT chunk)"},
        {"a bad bit depth", changed([](auto& b) { b[24] = 3, mendCrc(b, 8); }),
         "libpng refuses the image header: Invalid bit depth in IHDR"},
        {"damaged compressed data", changed([idat](auto& b) { b[idat + 8] = 0x00, mendCrc(b, idat); }),
         "libpng cannot read it: IDAT: incorrect header check"},
        {"fewer rows than declared", changed([](auto& b) { b[23] = 3, mendCrc(b, 8); }),
         "the image data ends early (image row 2 of 3)"},
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.bytes), c.fault) << c.name;
}

TEST(PngDecoder, InstallsItselfAsTheAssetDecoder) {
    // Registers PngDecoder with Assets. The function it returns is then called like decode, with
    // bytes and a name.
    installImageDecoder();
    ASSERT_TRUE(Assets::imageDecoder());
    // A new cairo image surface is all zeros, so fully transparent, and this test checks only the
    // size that comes through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    BitmapDataPtr data = Assets::imageDecoder()(pngOf(surface), "installed.png");
    cairo_surface_destroy(surface);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 4);
    EXPECT_EQ(data->height(), 3);
}

}  // namespace
}  // namespace tirna
