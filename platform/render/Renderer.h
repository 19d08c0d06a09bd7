#pragma once
// Draws one stage's display list into a pixel buffer (a cairo ARGB32 image surface it owns),
// repainting only what changed since the last render.
//
// Each render walks the tree once: every object's world transform, effective alpha and
// visibility, and every content object's stage bounds, are compared with what its RenderRecord
// (in the object's renderData) noted when it was last drawn. The old and new areas of whatever
// changed, the stage's pending dirty areas (removals, resizes) and the areas of content no longer
// drawn (hidden, removed, a button's state swapped) make the damage, merged into a few
// rectangles that do not overlap. Only those are repainted: background colour, then every
// drawn object that overlaps them, in order; where an opaque raster covers a whole rectangle,
// from that raster on.
//
// Shapes and text fields are rasterised once at their device scale and rotation and then
// painted as images, straight into the pixels (Blit): moved by whole pixels while only their
// translation changes, painted through the transform while scale and rotation stay near those
// of the raster, and rastered again past that or once they rest (RasterPlacement). Content that
// moved less than half a pixel is not repainted. Content larger than the window (a background)
// is rastered where it shows. Each raster is at most the window's area and all of them together
// at most kCacheWindows windows and at most kCacheBytes, so that a large window does not make
// the caches grow with it. Small content keeps the raster it had before the last one as a
// spare, used again when the content comes back to that scale and rotation.
//
// The pixels are the renderer's own buffer, or memory the caller lends it (setTarget), such as
// a window's framebuffer: then frames are drawn where they are shown, with no copy between.
//
// Opacity multiplies down the tree; an object with alpha < 1 and more than one drawn descendant
// is composited as a group (the one path here that allocates per render), otherwise its alpha
// goes straight to the content it holds. Hidden objects, objects with alpha 0, their subtrees
// and a button's hit state are never drawn.
//
// In the steady state (same tree, content unchanged) a render allocates nothing of ours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"
#include "platform/render/CairoPangoTypes.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/DrawList.h"
#include "platform/render/RasterPlacement.h"

namespace tirna {

class DisplayObject;
class RenderRecord;
struct PixelView;
class Stage;
class TextEngine;

class Renderer {
public:
    static constexpr int kCacheWindows = 8;
    static constexpr std::int64_t kCacheBytes = std::int64_t{32} << 20;
    // Renders after the last change of scale or rotation before a raster painted through a
    // transform is made afresh.
    static constexpr std::uint64_t kRestRenders = 30;
    // Rasters of at most this many pixels are kept as a spare when replaced (see RenderRecord).
    static constexpr std::int64_t kSpareArea = 128 * 128;

    explicit Renderer(int width = 0, int height = 0);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Draws into a buffer of its own from now on. A new buffer only when the size changes (or
    // the pixels were lent); the next render then repaints everything.
    void resize(int width, int height);
    // Draws into `pixels` from now on: height rows of width 32-bit words in native order
    // (premultiplied ARGB; a consumer that ignores alpha sees opaque XRGB), `stride` bytes
    // apart. The memory stays the caller's and must outlive its use here (the next setTarget or
    // resize, or the renderer). The next render repaints everything. False, and nothing
    // changed, when cairo cannot draw into that layout (a stride that is not a whole number of
    // words, or too short for a row).
    bool setTarget(std::uint8_t* pixels, int width, int height, int stride);
    int width() const { return width_; }
    int height() const { return height_; }

    // 0xRRGGBB; the next render repaints everything when it changes. White at first.
    void setBackground(std::uint32_t rgb);
    std::uint32_t background() const { return background_; }

    // Repaints what changed. False, and no damage, when the stage needs no render or nothing
    // visible changed.
    bool render(Stage& stage);
    // The rectangles (whole pixels) repainted by the last render call.
    const std::vector<Rect>& damage() const { return damage_.rects(); }
    // Makes the next render repaint the whole buffer.
    void invalidateAll() { fullRepaint_ = true; }
    // In place of a render, for a window nobody sees: drops the damage waiting in the stage and
    // here, which would otherwise pile up for as long as the window stays hidden, and makes the
    // next render repaint everything instead.
    void skip(Stage& stage);

    // The raster caches' limit in bytes, kCacheBytes at first; the window's size may make it
    // smaller. 0 turns caching off. Rasters made before the limit dropped keep their pixels;
    // only new ones are held to it.
    void setCacheLimit(std::int64_t bytes);
    // Bytes the raster caches hold now.
    std::int64_t cacheBytes() const;

    // Premultiplied ARGB32 rows, stride() bytes apart.
    const std::uint8_t* pixels() const;
    int stride() const;
    cairo_surface_t* surface() const { return surface_; }
    // The buffer as a PNG file; false when it cannot be written.
    bool savePng(const std::string& path) const;

private:
    // Gives back every raster under the object, hidden content included. After the window's
    // size changes, the layout scales the scene anew, so the old rasters would only be made
    // again; and rasters of content hidden meanwhile would otherwise keep the memory of a
    // window that was once large.
    void releaseRasters(DisplayObject& object);
    RenderRecord& recordOf(DisplayObject& object);
    // A container's (or the stage's) drawn children; `force` marks everything below as changed.
    void walkChildren(DisplayObject& object, RenderRecord& record, const Matrix& world, double alpha, double groupAlpha,
                      bool force);
    void walk(DisplayObject& object, const Matrix& parentWorld, double parentAlpha, double parentGroupAlpha,
              bool force);
    void visitContent(DisplayObject& object, RenderRecord& record, const Matrix& world, double alpha, double paintAlpha,
                      bool force);
    // Would the content, unchanged itself, look the same under `world` as it was last painted?
    bool looksUnmoved(const RenderRecord& record, const Matrix& world) const;
    // A raster painted through a transform whose scale and rotation have rested long enough to
    // be rastered sharp again.
    bool rested(const RenderRecord& record) const;
    // Finds or makes the raster that shows the content under `world`; leaves `cached` false when
    // the content is drawn from vectors.
    void place(DisplayObject& object, RenderRecord& record, const Matrix& world, const Rect& box);
    // The spare raster, made its raster, when it shows the content under `world` as a fresh
    // raster would; none otherwise.
    std::optional<RasterPlacement> fromSpare(RenderRecord& record, const Matrix& world);
    // Draws the object's content in the user space of `cr` at the given opacity.
    void drawContent(cairo_t* cr, DisplayObject& object, RenderRecord& record, double alpha);
    void pushLeaf(RenderRecord& record, double paintAlpha);
    void sweepUndrawn();
    // For each damage rectangle, the last op whose opaque raster covers all of it (kNoCover where
    // none): nothing below it, not even the background colour, needs painting there.
    void findCovers();
    // The background colour, in the damage rectangles that no opaque raster covers.
    void paintBackground(const PixelView& target);
    void repaint();
    // Paints a cached raster outside any group straight into the pixels, within the damage.
    void paintRaster(const PixelView& target, const RenderRecord& record, const DrawList::Op& op, std::size_t index);
    TextEngine& textEngine();
    void adopt(cairo_surface_t* surface, int width, int height, bool own);
    void updateCacheLimits();

    int width_ = 0;
    int height_ = 0;
    std::uint32_t background_ = 0xFFFFFF;
    bool releaseRasters_ = false;
    bool fullRepaint_ = true;
    std::int64_t cacheLimit_ = kCacheBytes;
    cairo_surface_t* surface_ = nullptr;
    // The pixels are lent (setTarget), not a buffer of ours.
    bool lent_ = false;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<TextEngine> text_;

    std::shared_ptr<DrawList> list_;
    // The draw list being built; swapped with list_->ops at the end of a walk.
    std::vector<DrawList::Op> next_;
    std::size_t leafCount_ = 0;
    std::uint64_t frame_ = 0;
    DamageRegion damage_;
    static constexpr std::size_t kNoCover = static_cast<std::size_t>(-1);
    std::array<std::size_t, DamageRegion::kMaxRects> firstOp_{};
    std::vector<Rect> stageDirty_;
};

}  // namespace tirna
