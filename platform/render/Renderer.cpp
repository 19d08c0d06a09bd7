// Index
//   buffer ........ resize, setTarget, adopt, cache limits, background, pixels
//   render ........ render, skip, walkChildren, walk
//   content ....... visitContent, looksUnmoved, rested, place, drawContent, pushLeaf, sweepUndrawn
//   repaint ....... findCovers, paintBackground, repaint, paintRaster

#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/BitmapSurface.h"
#include "platform/render/CacheBudget.h"
#include "platform/render/RenderRecord.h"
#include "platform/render/TextEngine.h"

namespace tirna {
namespace {

// Every buffer and raster is cairo's ARGB32.
constexpr std::int64_t kPixelBytes = 4;

// Compares only the linear part, so transforms that differ just in translation count as the same
// scale and rotation.
bool sameLinear(const Matrix& a, const Matrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

// Whole pixels around an area, one pixel wider on each side for anti-aliasing and filtering.
Rect deviceBox(const Matrix& m, const Rect& content) {
    // Example: content 10 wide, translated by 2.5, spans 2.5 to 12.5, so the box runs from pixel 1
    // to 14 and is 13 pixels wide.
    Rect r = m.transformRect(content);
    double x0 = std::floor(r.x) - 1;
    double y0 = std::floor(r.y) - 1;
    double x1 = std::ceil(r.right()) + 1;
    double y1 = std::ceil(r.bottom()) + 1;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::uint64_t childSignature(const DisplayObject& object, std::size_t count) {
    // Seeded with the count, it mixes each child's address in order. Adding, removing or swapping
    // children almost surely changes the value, while the same children in the same order keep it.
    std::uint64_t h = count;
    for (std::size_t i = 0; i < count; ++i) {
        auto p = reinterpret_cast<std::uintptr_t>(object.drawnChildAt(i).get());
        h = (h ^ static_cast<std::uint64_t>(p)) * 0x100000001B3ull;
    }
    return h;
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    // The six fields go in cairo_matrix_t order: xx, yx, xy, yy, x0, y0.
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

}  // namespace

// Every record this renderer makes holds this same draw list, which is how recordOf and
// releaseRasters tell its records from another renderer's.
Renderer::Renderer(int width, int height) : list_(std::make_shared<DrawList>()) { resize(width, height); }

Renderer::~Renderer() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::resize(int width, int height) {
    // Negative sizes become zero. An owned surface of the same size is kept, but a lent target is
    // replaced by an owned one even at the same size.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (surface_ && !lent_ && width == width_ && height == height_) return;
    adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), width, height, true);
}

bool Renderer::setTarget(std::uint8_t* pixels, int width, int height, int stride) {
    if (!pixels || width < 1 || height < 1) return false;
    // The surface writes straight into the caller's pixels, which must outlive it. A stride cairo
    // rejects yields an error surface, which is destroyed and reported as false.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    adopt(surface, width, height, false);
    return true;
}

void Renderer::adopt(cairo_surface_t* surface, int width, int height, bool own) {
    // A new size drops every raster at the next render, because the cache limits follow the window
    // area and cut rasters were cut to the old window.
    if (width != width_ || height != height_) releaseRasters_ = true;
    // The old context goes before its surface. Every adoption forces a full repaint, since nothing
    // is known of the new pixels.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = surface;
    cr_ = cairo_create(surface_);
    lent_ = !own;
    width_ = width;
    height_ = height;
    updateCacheLimits();
    fullRepaint_ = true;
}

void Renderer::setCacheLimit(std::int64_t bytes) {
    // Negative limits are clamped to zero.
    cacheLimit_ = std::max<std::int64_t>(bytes, 0);
    updateCacheLimits();
}

// The budget counts pixels; four bytes each give bytes.
std::int64_t Renderer::cacheBytes() const { return list_->budget->used() * kPixelBytes; }

void Renderer::updateCacheLimits() {
    // Both limits are in pixels. Example: an 800x600 window (480000 pixels) with a 1,000,000-byte
    // limit gets 250000 pixels in total whenever that is under the window-count cap. The second
    // limit is the smaller of one window's area and that total.
    std::int64_t area = std::int64_t{width_} * height_;
    std::int64_t total = std::min(area * kCacheWindows, cacheLimit_ / kPixelBytes);
    list_->budget->setLimits(total, std::min(area, total));
}

void Renderer::setBackground(std::uint32_t rgb) {
    // Only the low 24 bits count, and setting the same colour again does not force a repaint.
    rgb &= 0xFFFFFFu;
    if (rgb == background_) return;
    background_ = rgb;
    fullRepaint_ = true;
}

const std::uint8_t* Renderer::pixels() const { return cairo_image_surface_get_data(surface_); }

int Renderer::stride() const { return cairo_image_surface_get_stride(surface_); }

bool Renderer::savePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

TextEngine& Renderer::textEngine() {
    // Made on first use: fontconfig's start-up is not free and many stages show no text.
    if (!text_) text_ = std::make_unique<TextEngine>();
    return *text_;
}

void Renderer::releaseRasters(DisplayObject& object) {
    // Only this renderer's records are touched, but the walk goes down through every drawn child
    // either way.
    auto* record = static_cast<RenderRecord*>(object.renderData.get());
    if (record && record->list == list_) record->releaseRasters();
    for (std::size_t i = 0; i < object.drawnChildCount(); ++i) releaseRasters(*object.drawnChildAt(i));
}

RenderRecord& Renderer::recordOf(DisplayObject& object) {
    // Only renderers put records into renderData; one from another renderer is started afresh.
    auto* record = static_cast<RenderRecord*>(object.renderData.get());
    if (record && record->list == list_) return *record;
    // Replacing renderData destroys the other renderer's record, whose destructor makes its own
    // draw list forget it.
    object.renderData = std::make_unique<RenderRecord>(object, list_);
    return *static_cast<RenderRecord*>(object.renderData.get());
}

bool Renderer::render(Stage& stage) {
    // Nothing changed and no area was lost. The damage is emptied so callers see nothing to copy,
    // and the frame counter does not move.
    if (!stage.needsRender() && !fullRepaint_ && list_->lostAreas.empty()) {
        damage_.reset(width_, height_);
        return false;
    }
    // The frame number stamps every record reached this render, and sweepUndrawn relies on it.
    ++frame_;
    stage.clearNeedsRender();
    damage_.reset(width_, height_);
    stage.takeDirtyRects(stageDirty_);
    for (const Rect& r : stageDirty_) damage_.add(r);
    for (const Rect& r : list_->lostAreas) damage_.add(r);
    list_->lostAreas.clear();

    // Released before the walk, so place rasters the content again at the new size.
    if (releaseRasters_) {
        releaseRasters(stage);
        releaseRasters_ = false;
    }
    next_.clear();
    leafCount_ = 0;
    RenderRecord& stageRecord = recordOf(stage);
    stageRecord.stamp = frame_;
    // After a resize, content that was outside the old window may be inside the new one.
    walkChildren(stage, stageRecord, Matrix{}, 1.0, 1.0, fullRepaint_);
    // The sweep reads list_->ops, which still holds last render's list, so it must run before the
    // swap. Afterwards next_ holds the old list until the next render clears it.
    sweepUndrawn();
    list_->ops.swap(next_);

    if (fullRepaint_) {
        // A forced render marks the whole window, on top of every reached leaf having been
        // revisited with force.
        damage_.addAll();
        fullRepaint_ = false;
    }
    damage_.merge();
    // True only when pixels were actually repainted.
    if (damage_.empty()) return false;
    repaint();
    return true;
}

void Renderer::skip(Stage& stage) {
    // Pending dirty areas are dropped without painting; the full repaint set here covers them at
    // the next render.
    stage.takeDirtyRects(stageDirty_);
    stageDirty_.clear();
    list_->lostAreas.clear();
    fullRepaint_ = true;
}

void Renderer::walkChildren(DisplayObject& object, RenderRecord& record, const Matrix& world, double alpha,
                            double groupAlpha, bool force) {
    std::size_t count = object.drawnChildCount();
    std::uint64_t signature = childSignature(object, count);
    // A reordering moves nothing, so no content notices it: repaint the whole subtree.
    if (record.seen && signature != record.childSignature) force = true;
    // seen is false on the first visit and after being passed by, so a changed signature then
    // forces nothing.
    record.childSignature = signature;
    record.seen = true;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& child = object.drawnChildAt(i);
        if (child) walk(*child, world, alpha, groupAlpha, force);
    }
}

void Renderer::walk(DisplayObject& object, const Matrix& parentWorld, double parentAlpha, double parentGroupAlpha,
                    bool force) {
    // Skipped objects are not stamped, so sweepUndrawn clears them if they were drawn last render.
    // The !(alpha > 0) test also drops NaN.
    if (!object.visible()) return;
    double own = object.alpha();
    double alpha = parentAlpha * own;
    if (!(alpha > 0)) return;
    Matrix world = parentWorld.multiply(object.localMatrix());
    RenderRecord& record = recordOf(object);
    record.stamp = frame_;
    // alpha is the full product used to notice change; groupAlpha is what remains to paint at the
    // leaf once enclosing groups apply theirs. Example: a container at 0.5 over a child at 0.8
    // gives the child alpha 0.4, painted at 0.8 inside a group painted at 0.5.
    double groupAlpha = parentGroupAlpha * own;
    if (record.kind != RenderRecord::Kind::Container) {
        visitContent(object, record, world, alpha, groupAlpha, force);
        return;
    }
    // An opaque container, or one with no children, needs no group.
    if (own >= 1.0 || object.drawnChildCount() == 0) {
        walkChildren(object, record, world, alpha, groupAlpha, force);
        return;
    }
    // Whether a group is needed shows only once the subtree is walked: reserve its opening op
    // and settle it afterwards.
    std::size_t begin = next_.size();
    std::size_t leavesBefore = leafCount_;
    // The placeholder stays a Skip when no leaf was drawn, and repaint passes over it.
    next_.push_back(DrawList::Op{DrawList::Op::Kind::Skip, nullptr, groupAlpha, Rect{}, 0});
    // Children paint at full strength inside, and the group's alpha is applied once at EndGroup.
    // Overlapping children are therefore composited together rather than each faded on its own.
    walkChildren(object, record, world, alpha, 1.0, force);
    std::size_t leaves = leafCount_ - leavesBefore;
    if (leaves >= 2) {
        Rect area;
        // The area is the union of all leaf bounds in the subtree, nested groups included. repaint
        // tests it against the damage to skip the whole group.
        for (std::size_t i = begin + 1; i < next_.size(); ++i) {
            if (next_[i].kind == DrawList::Op::Kind::Leaf) area = area.united(next_[i].bounds);
        }
        DrawList::Op& open = next_[begin];
        open.kind = DrawList::Op::Kind::BeginGroup;
        open.bounds = area;
        // end is the index of the EndGroup pushed next, where repaint jumps to skip the group.
        open.end = next_.size();
        next_.push_back(DrawList::Op{DrawList::Op::Kind::EndGroup, nullptr, groupAlpha, area, 0});
    } else if (leaves == 1) {
        // One drawn descendant: the group's alpha goes to it directly.
        for (std::size_t i = begin + 1; i < next_.size(); ++i) {
            // The lone leaf may sit in a nested single-leaf container that already multiplied in
            // its alpha; this multiplies the outer one on top.
            if (next_[i].kind == DrawList::Op::Kind::Leaf) next_[i].alpha *= groupAlpha;
        }
    }
}

void Renderer::pushLeaf(RenderRecord& record, double paintAlpha) {
    // slot is the op's index in the list being built, and it is what the record hands to the draw
    // list when destroyed.
    record.slot = next_.size();
    next_.push_back(DrawList::Op{DrawList::Op::Kind::Leaf, &record, paintAlpha, record.bounds, 0});
    ++leafCount_;
}

void Renderer::visitContent(DisplayObject& object, RenderRecord& record, const Matrix& world, double alpha,
                            double paintAlpha, bool force) {
    std::uint64_t version = object.contentVersion();
    bool relaid = false;
    if (record.kind == RenderRecord::Kind::Text) {
        // A relayout makes both rasters stale even when the content version did not move.
        relaid = record.text->update(static_cast<TextField&>(object), textEngine());
        if (relaid) record.invalidateRasters();
    }
    // Coming back from hidden counts as a change: the transform of the last visit is stale.
    if (!record.seen || !sameLinear(world, record.lastWorld)) record.linearChange = frame_;
    record.lastWorld = world;
    // On this fast path the old bounds and placement are reused. record.matrix is not updated
    // here, so drift accepted by looksUnmoved is measured against where the raster was last
    // painted, not against the previous frame.
    if (record.seen && !force && !relaid && version == record.version && alpha == record.alpha &&
        looksUnmoved(record, world)) {
        if (record.drawn) pushLeaf(record, paintAlpha);
        return;
    }

    // Where it was drawn is damaged; so is where it is drawn now, unless that is the same place.
    const bool wasDrawn = record.drawn;
    const Rect wasBounds = record.bounds;
    // The old area is damaged before the reset, because every early return below leaves the object
    // undrawn.
    if (wasDrawn) damage_.add(wasBounds);
    record.seen = true;
    record.matrix = world;
    record.alpha = alpha;
    record.version = version;
    record.drawn = false;
    record.cached = false;

    Rect content;
    switch (record.kind) {
        case RenderRecord::Kind::Shape: content = object.contentBounds(); break;
        case RenderRecord::Kind::Text:
            if (!record.text->blank()) content = object.contentBounds();
            break;
        case RenderRecord::Kind::Bitmap: {
            const BitmapDataPtr& data = static_cast<Bitmap&>(object).bitmapData();
            // A bitmap without data has empty content and is not drawn.
            if (data) content = Rect{0, 0, static_cast<double>(data->width()), static_cast<double>(data->height())};
            break;
        }
        case RenderRecord::Kind::Container: break;
    }
    if (content.empty()) return;
    Rect box = deviceBox(world, content);
    Rect window{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    if (!box.intersects(window)) return;
    record.bounds = box;
    // Bitmaps are always painted through their pattern. Shapes and text may get a raster, and its
    // placement then replaces the bounds.
    if (record.kind != RenderRecord::Kind::Bitmap) place(object, record, world, box);
    // A placement's bounds lack the one-pixel margin and may differ from box, so the window test
    // is made again.
    if (!record.bounds.intersects(window)) return;
    record.drawn = true;
    // An object redrawn in the same place is already covered by the old-bounds damage.
    if (!wasDrawn || record.bounds != wasBounds) damage_.add(record.bounds);
    pushLeaf(record, paintAlpha);
}

bool Renderer::looksUnmoved(const RenderRecord& record, const Matrix& world) const {
    // A transformed raster that has rested is reported as moved, so that place gets the chance to
    // raster it sharp.
    if (rested(record)) return false;
    if (world == record.matrix) return true;
    // Only whole rasters can absorb a changed transform; a raster cut to the window serves only
    // the transform it was made for.
    if (!record.cached || !record.rasterCut.empty()) return false;
    std::optional<RasterPlacement> now = RasterPlacement::forWorld(record.raster, world);
    const Rect& box = record.raster.box();
    // Compared with the placement last painted, so drift adds up until it reaches half a pixel and
    // then costs one repaint.
    return now && now->near(record.placement, box.width, box.height);
}

bool Renderer::rested(const RenderRecord& record) const {
    // Shifted placements are pixel-exact and never rest. linearChange is always the current or a
    // past frame, so the unsigned difference cannot wrap.
    return record.cached && !record.placement.shifted() && frame_ - record.linearChange >= kRestRenders;
}

void Renderer::place(DisplayObject& object, RenderRecord& record, const Matrix& world, const Rect& box) {
    Rect window{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    std::optional<RasterPlacement> placement;
    // Reuse order: the current raster if it holds this version, then the spare, then a fresh
    // raster. A cut raster serves only its own transform in the same window.
    if (record.raster.holds(record.version)) {
        if (record.rasterCut.empty()) {
            placement = RasterPlacement::forWorld(record.raster, world);
        } else if (world == record.raster.matrix() && record.rasterCut == window) {
            placement = RasterPlacement::exact(record.raster);
        }
    }
    // No placement, or a transformed one that has rested long enough to be rastered sharp.
    bool resting = frame_ - record.linearChange >= kRestRenders;
    // Rechecked after fromSpare, which returns only shifted placements, so a found spare ends the
    // search.
    auto wantsRaster = [&] { return !placement || (resting && !placement->shifted()); };
    if (wantsRaster()) placement = fromSpare(record, world);
    if (wantsRaster()) {
        placement.reset();
        // Content larger than the window (a background) is rastered only where it shows; smaller
        // content whole, so that it can move without being rastered again.
        Rect cut = box;
        // Content is cut only when its area exceeds the window's. In an 800x600 window, 1000x500
        // (500000 > 480000) is cut, while 1000x400 is rastered whole though it is wider.
        if (box.width * box.height > window.width * window.height) cut = box.intersected(window);
        // The raster being replaced becomes the spare (and the new one reuses the spare's
        // surface) when it is small, whole and up to date; a spare of older content goes.
        bool keep =
            record.rasterCut.empty() && record.raster.holds(record.version) && record.raster.area() <= kSpareArea;
        if (keep) {
            // The old raster becomes the spare, and the spare's old surface becomes the raster
            // that begin draws into.
            record.raster.swap(record.spare);
        } else if (!record.spare.holds(record.version)) {
            record.spare.release();
        }
        // The window is recorded only when the box was actually reduced.
        record.rasterCut = cut == box ? Rect{} : window;
        // If begin gives no context, placement stays empty and the object is drawn from vectors
        // within its deviceBox bounds. Content is rastered at alpha 1, so an alpha change can
        // reuse the raster.
        if (cairo_t* cr = record.raster.begin(cut, world, record.version, list_->budget)) {
            drawContent(cr, object, record, 1.0);
            record.raster.end(cr);
            placement = RasterPlacement::exact(record.raster);
        }
    }
    if (!placement) return;
    record.cached = true;
    record.placement = *placement;
    record.bounds = placement->bounds();
}

std::optional<RasterPlacement> Renderer::fromSpare(RenderRecord& record, const Matrix& world) {
    // The spare is always whole. It receives a raster only when rasterCut is empty, and a cut
    // raster swapped into it below is released.
    if (!record.spare.holds(record.version)) return std::nullopt;
    std::optional<RasterPlacement> again = RasterPlacement::forWorld(record.spare, world);
    // Only under the same scale and rotation: then it is what a fresh raster would be.
    if (!again || !again->shifted()) return std::nullopt;
    bool whole = record.rasterCut.empty();
    record.raster.swap(record.spare);
    // A raster cut to the window serves no other transform: its memory goes.
    if (!whole) record.spare.release();
    record.rasterCut = Rect{};
    return again;
}

void Renderer::drawContent(cairo_t* cr, DisplayObject& object, RenderRecord& record, double alpha) {
    // The caller sets cr's transform: the raster's own during rastering, the object's world matrix
    // in repaint.
    switch (record.kind) {
        case RenderRecord::Kind::Shape: {
            auto& shape = static_cast<Shape&>(object);
            record.shape->paint(cr, shape.parts(), object.contentVersion(), alpha);
            break;
        }
        case RenderRecord::Kind::Text: record.text->paint(cr, alpha); break;
        case RenderRecord::Kind::Bitmap: {
            auto& bitmap = static_cast<Bitmap&>(object);
            if (!bitmap.bitmapData()) break;
            cairo_pattern_t* pattern = record.bitmapPattern(BitmapSurface::of(*bitmap.bitmapData()));
            if (!pattern) break;
            // smoothing picks filtered or nearest-neighbour sampling.
            cairo_pattern_set_filter(pattern, bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_set_source(cr, pattern);
            // At full alpha the fill is limited to the bitmap rectangle. Below that,
            // paint_with_alpha covers the clip, and the surface pattern's default extend leaves
            // everything outside the bitmap transparent.
            if (alpha >= 1.0) {
                cairo_rectangle(cr, 0, 0, bitmap.bitmapData()->width(), bitmap.bitmapData()->height());
                cairo_fill(cr);
            } else {
                cairo_paint_with_alpha(cr, alpha);
            }
            break;
        }
        case RenderRecord::Kind::Container: break;
    }
}

void Renderer::sweepUndrawn() {
    // list_->ops is still the previous render's list here. Any leaf in it not stamped this render
    // was drawn then and not reached now.
    for (DrawList::Op& op : list_->ops) {
        if (op.kind != DrawList::Op::Kind::Leaf || !op.record) continue;
        RenderRecord& record = *op.record;
        if (record.stamp == frame_) continue;
        // Drawn last time, not reached this time: hidden, removed, or a button state swapped.
        if (record.drawn) damage_.add(record.bounds);
        record.drawn = false;
        // Clearing seen makes the next visit take the full path and damage its new area.
        record.seen = false;
        record.slot = RenderRecord::kNoSlot;
    }
}

void Renderer::findCovers() {
    const std::vector<DrawList::Op>& ops = list_->ops;
    const std::vector<Rect>& rects = damage_.rects();
    // kNoCover means no opaque raster covers that damage rectangle, so the background is painted
    // under it.
    for (std::size_t r = 0; r < rects.size(); ++r) firstOp_[r] = kNoCover;
    int depth = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DrawList::Op& op = ops[i];
        if (op.kind == DrawList::Op::Kind::BeginGroup) ++depth;
        if (op.kind == DrawList::Op::Kind::EndGroup) --depth;
        // A cover must be a top-level leaf at full alpha, because inside a group its pixels are
        // composited rather than final.
        if (op.kind != DrawList::Op::Kind::Leaf || depth > 0 || !op.record || op.alpha < 1) continue;
        const RenderRecord& record = *op.record;
        // Only whole-pixel, opaque rasters replace every pixel they are copied over.
        if (!record.cached || !record.placement.shifted() || !record.raster.opaque()) continue;
        for (std::size_t r = 0; r < rects.size(); ++r) {
            // The rectangle must lie wholly inside the op's bounds. Later ops overwrite earlier
            // ones, so the topmost cover wins and everything below it can be skipped.
            if (op.bounds.intersected(rects[r]) == rects[r]) firstOp_[r] = i;
        }
    }
}

void Renderer::paintBackground(const PixelView& target) {
    const std::vector<Rect>& rects = damage_.rects();
    // A fully opaque pixel of the background colour in cairo's 32-bit layout.
    const std::uint32_t background = 0xFF000000u | background_;
    for (std::size_t r = 0; r < rects.size(); ++r) {
        // A covered rectangle will be overwritten by its cover, so it is not filled.
        if (firstOp_[r] != kNoCover) continue;
        const auto x = static_cast<std::ptrdiff_t>(rects[r].x);
        const auto n = static_cast<std::ptrdiff_t>(rects[r].width);
        // Damage rectangles serve here as whole-pixel window coordinates.
        for (auto y = static_cast<int>(rects[r].y); y < static_cast<int>(rects[r].bottom()); ++y) {
            std::fill_n(target.pixels + y * static_cast<std::ptrdiff_t>(target.stride) + x, n, background);
        }
    }
}

void Renderer::repaint() {
    findCovers();
    // Pending cairo drawing is flushed before the pixels are touched directly. The stride is
    // converted from bytes to 32-bit pixels.
    cairo_surface_flush(surface_);
    const PixelView target{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)), width_, height_,
                           stride() / 4};
    paintBackground(target);

    // Rasters go straight into the pixels; vector content and groups through cairo, clipped to
    // the damage. A switch between the two flushes or marks the surface, as cairo asks.
    cairo_t* cr = cr_;
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const Rect& r : damage_.rects()) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    // direct is true while the last writes went straight into the pixels. useCairo marks the
    // surface dirty before cairo draws over them.
    bool direct = true;
    auto useCairo = [&] {
        if (direct) cairo_surface_mark_dirty(surface_);
        direct = false;
    };
    int depth = 0;
    const std::vector<DrawList::Op>& ops = list_->ops;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DrawList::Op& op = ops[i];
        switch (op.kind) {
            case DrawList::Op::Kind::Leaf: {
                if (!op.record || !damage_.intersects(op.bounds)) break;
                RenderRecord& record = *op.record;
                // Only top-level rasters are copied directly. Inside a group, cairo draws to the
                // group's own surface, so rasters there go through cairo too.
                if (record.cached && depth == 0) {
                    // Cairo's drawing is flushed before direct writes follow it.
                    if (!direct) cairo_surface_flush(surface_);
                    direct = true;
                    paintRaster(target, record, op, i);
                } else if (record.cached) {
                    useCairo();
                    if (record.placement.shifted()) {
                        record.raster.paint(cr, op.bounds, op.alpha);
                    } else {
                        record.raster.paintTransformed(cr, record.placement.toDevice(), op.alpha);
                    }
                } else {
                    useCairo();
                    setMatrix(cr, record.matrix);
                    // The record's object is alive: a destroyed object's record nulls its op.
                    drawContent(cr, *record.object(), record, op.alpha);
                    cairo_identity_matrix(cr);
                }
                break;
            }
            case DrawList::Op::Kind::BeginGroup:
                if (!damage_.intersects(op.bounds)) {
                    // Jumping to the EndGroup index lets the loop's increment pass it, so neither
                    // push nor pop happens and depth stays balanced.
                    i = op.end;
                    break;
                }
                useCairo();
                cairo_push_group(cr);
                ++depth;
                break;
            case DrawList::Op::Kind::EndGroup:
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, op.alpha);
                --depth;
                break;
            case DrawList::Op::Kind::Skip: break;
        }
    }
    // Marks direct writes made after the last cairo drawing.
    if (direct) cairo_surface_mark_dirty(surface_);
    // Drop the references the context holds to sources (caches, bitmaps) until the next render.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_reset_clip(cr);
    // Flushed so that the pixels callers read are complete.
    cairo_surface_flush(surface_);
}

void Renderer::paintRaster(const PixelView& target, const RenderRecord& record, const DrawList::Op& op,
                           std::size_t index) {
    const std::vector<Rect>& rects = damage_.rects();
    const PixelView source = record.raster.view();
    for (std::size_t r = 0; r < rects.size(); ++r) {
        // Below the opaque raster that covers this rectangle: it would be painted over.
        if (firstOp_[r] != kNoCover && index < firstOp_[r]) continue;
        // Only the part of each damage rectangle that this raster covers is written.
        Rect area = rects[r].intersected(op.bounds);
        if (area.empty()) continue;
        if (record.placement.shifted()) {
            // The op's bounds origin is where the raster's first pixel goes.
            Blit::shifted(target, area, source, static_cast<int>(op.bounds.x), static_cast<int>(op.bounds.y), op.alpha);
        } else {
            Blit::transformed(target, area, source, record.placement.toDevice(), op.alpha);
        }
    }
}

}  // namespace tirna
