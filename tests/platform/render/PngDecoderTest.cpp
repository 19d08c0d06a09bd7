#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "platform/assets/Assets.h"
#include "platform/render/PngDecoder.h"

namespace tirna {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<std::uint8_t> pngOf(cairo_surface_t* surface) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(cairo_surface_write_to_png_stream(surface, appendBytes, &bytes), CAIRO_STATUS_SUCCESS);
    return bytes;
}

TEST(PngDecoder, RoundTripsPremultipliedPixels) {
    // Opaque, fully transparent and half-transparent pixels, as cairo stores them.
    const std::uint32_t source[] = {0xFFFF0000u, 0xFF00FF00u, 0x00000000u, 0x80400000u, 0xFF0000FFu, 0x80008080u};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_surface_flush(surface);
    for (int y = 0; y < 2; ++y) {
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
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((source[i] >> shift) & 0xFF), 1)
                << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(PngDecoder, OpaqueImagesGetFullAlpha) {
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
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A valid PNG of one pixel whose header then declares `side` x `side` pixels, CRC mended.
std::vector<std::uint8_t> declaringSquare(std::uint32_t side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    std::vector<std::uint8_t> bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    putBigEndian(bytes, 16, side);  // width
    putBigEndian(bytes, 20, side);  // height
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) {  // chunk type and the 13 header bytes
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    putBigEndian(bytes, 29, crc);
    return bytes;
}

TEST(PngDecoder, BadBytesGiveNull) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'n', 'o', 't', ' ', 'p', 'n', 'g'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},  // cut short after the signature
        declaringSquare(8193),  // just over 64 Mpixels: refused before decoding
    };
    ASSERT_TRUE(PngDecoder::decode(declaringSquare(1), "one.png"));  // the mended CRC holds
    for (const auto& bytes : cases) EXPECT_EQ(PngDecoder::decode(bytes, "bad.png"), nullptr) << bytes.size();
}

TEST(PngDecoder, InstallsItselfAsTheAssetDecoder) {
    installImageDecoder();
    ASSERT_TRUE(Assets::imageDecoder());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    BitmapDataPtr data = Assets::imageDecoder()(pngOf(surface), "installed.png");
    cairo_surface_destroy(surface);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 4);
    EXPECT_EQ(data->height(), 3);
}

}  // namespace
}  // namespace tirna
