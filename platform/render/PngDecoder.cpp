#include "platform/render/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/assets/Assets.h"

namespace tirna {
namespace {

// What one decode shares with libpng's callbacks and with the code after a longjmp: nothing in
// the frame that calls setjmp may need a destructor, so everything that does lives here.
struct Decoding {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Read as straight-alpha RGBA bytes, then turned into premultiplied ARGB in place.
    std::vector<std::uint32_t> pixels;

    ~Decoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
    if (d->bytes->size() - d->position < length) png_error(png, "the file ends early");
    std::memcpy(out, d->bytes->data() + d->position, length);
    d->position += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}  // a warning leaves a decodable image

// libpng's steps up to the rows in `d.rgba`. False when libpng refuses the bytes, the image has
// too many pixels or memory runs out.
bool readImage(Decoding& d) {
    // Set before anything that may longjmp here; nothing below needs a destructor run.
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d, readBytes);
    png_set_user_limits(d.png, 0x7FFFFFFF, 0x7FFFFFFF);  // kMaxPixels decides, below
    png_set_chunk_malloc_max(d.png, PngDecoder::kMaxChunkBytes);
    png_set_chunk_cache_max(d.png, 16);
    // Every ancillary chunk but tRNS (which brings alpha) is skipped without being read into
    // memory.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(d.png, d.info);

    d.width = png_get_image_width(d.png, d.info);
    d.height = png_get_image_height(d.png, d.info);
    if (std::uint64_t{d.width} * d.height > PngDecoder::kMaxPixels) return false;

    // Every layout to 8-bit RGBA.
    const int colourType = png_get_color_type(d.png, d.info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(d.png, d.info) < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    png_set_strip_16(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != std::size_t{d.width} * 4) return false;

    // A failed allocation must not throw through libpng's frames; it ends the decode here.
    try {
        d.pixels.resize(std::size_t{d.width} * d.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Row by row rather than png_read_image: its table of row pointers would cost 8 bytes a
    // row, 512 MiB for an image one pixel wide.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t y = 0; y < d.height; ++y) {
            png_read_row(d.png, reinterpret_cast<png_bytep>(d.pixels.data() + y * d.width), nullptr);
        }
    }
    png_read_end(d.png, nullptr);
    return true;
}

void premultiply(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& pixel : pixels) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &pixel, 4);
        const std::uint32_t a = rgba[3];
        const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixel = a << 24 | scale(rgba[0]) << 16 | scale(rgba[1]) << 8 | scale(rgba[2]);
    }
}

}  // namespace

BitmapDataPtr PngDecoder::decode(const std::vector<std::uint8_t>& bytes, const std::string&) {
    Decoding d;
    d.bytes = &bytes;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!d.png) return nullptr;
    d.info = png_create_info_struct(d.png);
    if (!d.info || !readImage(d)) return nullptr;
    premultiply(d.pixels);
    return BitmapData::make(static_cast<int>(d.width), static_cast<int>(d.height), std::move(d.pixels));
}

void PngDecoder::install() { Assets::setImageDecoder(&PngDecoder::decode); }

}  // namespace tirna
