/*
 * Drives a clip's timeline. setTimeline builds one child per layer and applies frame 1 to them.
 * After that, every frame change goes through enterFrame, whether it comes from a go-to or from
 * advanceFrame's tick. enterFrame moves the playhead, lets applyLayers write only what differs
 * between the old and new frame, and then runs that frame's script under a depth count shared by
 * every clip in the process. Scripts live in scripts_, indexed from 0 while frames count from 1.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

// Nesting of frame scripts across all clips: a go-to inside a script runs the target's script
// inside it. The process's: a depth of the call stack, back at 0 whenever no script runs.
int scriptDepth = 0;

}  // namespace

MovieClip::MovieClip() = default;

MovieClip::~MovieClip() = default;

std::shared_ptr<MovieClip> MovieClip::make(TimelinePtr timeline) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTimeline(std::move(timeline));
    return clip;
}

// Only children this clip still parents are removed, so a layer child that code has moved
// elsewhere stays where it is. The scripts are dropped too, since their indices belonged to the
// old frame count.
void MovieClip::setTimeline(TimelinePtr timeline) {
    if (!timeline) fail("MovieClip: the timeline is null");
    timeline->validate();
    for (const auto& old : layerChildren_) {
        if (old->parent() == this) removeChild(old);
    }
    layerChildren_.clear();
    keyRanges_.clear();
    timeline_ = std::move(timeline);
    totalFrames_ = timeline_->totalFrames;
    currentFrame_ = 1;
    scripts_.clear();

    for (const Timeline::Layer& layer : timeline_->layers) {
        std::shared_ptr<DisplayObject> child = layer.create();
        if (!child) fail("MovieClip: the factory of timeline layer \"" + layer.name + "\" gave no object");
        if (!layer.name.empty()) child->setName(layer.name);
        // Visibility comes from the layer's span alone. A layer without keyframes keeps whatever
        // properties its factory gave the child.
        child->setVisible(layer.inSpan(1));
        if (!layer.keyframes.empty()) {
            const Timeline::Keyframe k = layer.stateAt(1);
            child->setX(k.x);
            child->setY(k.y);
            child->setScaleX(k.scaleX);
            child->setScaleY(k.scaleY);
            child->setRotation(k.rotation);
            child->setAlpha(k.alpha);
        }
        layerChildren_.push_back(child);
        // Keyframes at frames 5 and 20 give KeyRange{5, 20}. With fewer than two keyframes, first
        // == last == 0, which applyLayers reads as nothing to tween.
        keyRanges_.push_back(layer.keyframes.size() < 2
                                 ? KeyRange{}
                                 : KeyRange{layer.keyframes.front().frame, layer.keyframes.back().frame});
        addChild(std::move(child));
    }
    // A one-frame clip stays stopped, matching advanceFrame, which never moves it.
    playing_ = totalFrames_ > 1;
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    // playing_ is set before the frame is entered, so a script on the target frame that calls
    // stop() has the last word. With 10 frames, 0 enters frame 1 and 99 enters frame 10.
    enterFrame(std::clamp(frame, 1, totalFrames_));
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(std::clamp(frame, 1, totalFrames_));
}

void MovieClip::addFrameScript(int index, CallablePtr script) {
    if (index < 0 || index >= totalFrames_) return;
    const auto i = static_cast<std::size_t>(index);
    if (scripts_.size() <= i) {
        // The table grows, to exactly totalFrames entries, only for the first non-null script, so
        // removing from an empty table allocates nothing.
        if (!script) return;
        scripts_.resize(static_cast<std::size_t>(totalFrames_));
    }
    scripts_[i] = std::move(script);
}

CallablePtr MovieClip::frameScript(int index) const {
    // Any index past the table gives null, including every index before the first script is added.
    if (index < 0 || static_cast<std::size_t>(index) >= scripts_.size()) return nullptr;
    return scripts_[static_cast<std::size_t>(index)];
}

void MovieClip::advanceFrame() {
    if (!playing_ || totalFrames_ <= 1) return;
    // With 3 frames the playhead runs 1, 2, 3, 1.
    enterFrame(currentFrame_ == totalFrames_ ? 1 : currentFrame_ + 1);
}

void MovieClip::enterFrame(int frame) {
    const int from = currentFrame_;
    currentFrame_ = frame;
    // A go-to to the current frame has from == frame, so applyLayers writes nothing, but the
    // frame's script still runs.
    if (timeline_) applyLayers(from, frame);
    // Held for the call: the script may replace itself.
    CallablePtr script = frameScript(frame - 1);
    if (!script) return;
    // The check comes before the guard raises the count, so at most kMaxScriptDepth scripts are
    // ever nested.
    if (scriptDepth >= kMaxScriptDepth) {
        fail("MovieClip: frame scripts nested more than " + std::to_string(kMaxScriptDepth) +
             " deep (a frame script keeps going to frames with scripts)");
    }
    // The destructor lowers the count even when the script leaves by an exception, which keeps
    // scriptDepth at 0 whenever no script runs.
    struct Depth {
        Depth() { ++scriptDepth; }
        ~Depth() { --scriptDepth; }
    } depth;
    script->call();
}

void MovieClip::applyLayers(int from, int to) {
    const auto& layers = timeline_->layers;
    for (std::size_t i = 0; i < layers.size() && i < layerChildren_.size(); ++i) {
        const Timeline::Layer& layer = layers[i];
        DisplayObject& child = *layerChildren_[i];
        const bool was = layer.inSpan(from);
        const bool is = layer.inSpan(to);
        if (was != is) child.setVisible(is);
        KeyRange& range = keyRanges_[i];
        if (range.first == range.last) continue;  // fewer than two keyframes
        // Both frames at or before the first keyframe, or both at or after the last, see the same
        // held values. With keys at 5 and 20, a tick from 2 to 3 or from 21 to 22 skips the layer
        // without reading any keyframes.
        if ((from <= range.first && to <= range.first) || (from >= range.last && to >= range.last)) continue;
        const Timeline::Keyframe a = layer.stateAt(from, range.segment);
        const Timeline::Keyframe b = layer.stateAt(to, range.segment);
        if (a.x != b.x) child.setX(b.x);
        if (a.y != b.y) child.setY(b.y);
        if (a.scaleX != b.scaleX) child.setScaleX(b.scaleX);
        if (a.scaleY != b.scaleY) child.setScaleY(b.scaleY);
        if (a.rotation != b.rotation) child.setRotation(b.rotation);
        if (a.alpha != b.alpha) child.setAlpha(b.alpha);
    }
}

// Registers MovieClip once, under Sprite. Construction by class gives a one-frame clip with no
// timeline, and the three fields are read through their accessors.
const ClassRecord* MovieClip::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<MovieClip>("MovieClip", Sprite::classInfo())
            .constructedBy([] { return MovieClip::make(); })
            .field("currentFrame", &MovieClip::currentFrame)
            .field("totalFrames", &MovieClip::totalFrames)
            .field("isPlaying", &MovieClip::isPlaying);
    });
}

}  // namespace tirna
