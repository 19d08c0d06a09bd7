#include "platform/render/PngDecoder.h"

#include <cairo.h>

#include <cstring>

#include "platform/assets/Assets.h"

namespace tirna {
namespace {

struct ByteReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes->size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->bytes->data() + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The size the header declares, read before cairo decodes (and allocates for) the whole image.
// Bytes without a header are left to cairo to refuse.
bool declaresTooManyPixels(const std::vector<std::uint8_t>& bytes) {
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    std::uint64_t width = bigEndian32(bytes.data() + 16);
    std::uint64_t height = bigEndian32(bytes.data() + 20);
    return width * height > PngDecoder::kMaxPixels;
}

}  // namespace

BitmapDataPtr PngDecoder::decode(const std::vector<std::uint8_t>& bytes, const std::string&) {
    if (declaresTooManyPixels(bytes)) return nullptr;
    ByteReader reader{&bytes};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    int width = cairo_image_surface_get_width(png);
    int height = cairo_image_surface_get_height(png);
    // The header was checked, but the decoded size is the one that counts.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    // Grey, opaque and other layouts are brought to premultiplied ARGB32 by painting them.
    cairo_surface_t* argb = png;
    if (cairo_image_surface_get_format(png) != CAIRO_FORMAT_ARGB32) {
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        // Out of memory leaves the surface (and so the context) in an error state, without data.
        bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_destroy(png);
        if (!painted || cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            return nullptr;
        }
    }
    cairo_surface_flush(argb);
    int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    if (!data) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(argb);
    return BitmapData::make(width, height, std::move(pixels));
}

void PngDecoder::install() { Assets::setImageDecoder(&PngDecoder::decode); }

}  // namespace tirna
