/*
 * Sets up the one pango font map and context that a renderer uses for all its text: grey
 * antialiasing, slight hinting, no hinted metrics and unrounded glyph positions. newLayout hands
 * out layouts on that shared context. The destructor releases the context before its font map.
 */
#include "platform/render/TextEngine.h"

#include <pango/pangocairo.h>

namespace tirna {
namespace {

PangoFontMap* makeFontMap() { return pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT); }

}  // namespace

TextEngine::TextEngine()
    : fontMap_(makeFontMap()), context_(pango_font_map_create_context(fontMap_)), fonts_(fontMap_) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

TextEngine::~TextEngine() {
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

PangoLayout* TextEngine::newLayout() { return pango_layout_new(context_); }

}  // namespace tirna
