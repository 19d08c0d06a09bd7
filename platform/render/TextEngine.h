#pragma once
// The pango side of one renderer: a font map of its own, one pango context for every layout it
// makes, and the font resolver. Layout is done in the field's own pixels with unhinted metrics
// and unrounded glyph positions, so a layout stays valid at any scale and rotation: only the
// glyph rasterisation follows the device transform.

#include "platform/render/CairoPangoTypes.h"
#include "platform/render/FontResolver.h"

namespace tirna {

class TextEngine {
public:
    TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;
    ~TextEngine();

    // A new layout on the shared context (the caller unrefs it).
    PangoLayout* newLayout();
    FontResolver& fonts() { return fonts_; }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
    FontResolver fonts_;
};

}  // namespace tirna
