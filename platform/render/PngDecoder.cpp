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

}  // namespace

BitmapDataPtr PngDecoder::decode(const std::vector<std::uint8_t>& bytes, const std::string&) {
    ByteReader reader{&bytes};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    // Grey, opaque and other layouts are brought to premultiplied ARGB32 by painting them.
    cairo_surface_t* argb = png;
    if (cairo_image_surface_get_format(png) != CAIRO_FORMAT_ARGB32) {
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                          cairo_image_surface_get_height(png));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(png);
    }
    cairo_surface_flush(argb);
    int width = cairo_image_surface_get_width(argb);
    int height = cairo_image_surface_get_height(argb);
    int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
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
