#pragma once
// A sprite with a timeline: frames numbered from 1, a playhead, frame scripts by index (from 0),
// and layer children placed and tweened by a Timeline.
//
// - A clip of more than one frame plays from when its timeline is set (a library clip: from
//   when it is made). MovieClip::make() gives a clip of 1 frame that does not play.
// - advanceFrame() (called by the stage once per frame tick) moves a playing clip one frame on,
//   from the last frame to frame 1. A clip of one frame never moves, playing or not.
// - Entering a frame applies the layers (see applyLayers) and then runs that frame's script.
//   gotoAndPlay/gotoAndStop enter the target frame at once and run its script, also when the
//   target is the current frame. Frame numbers are clamped to 1..totalFrames.
// - play() on a playing clip changes nothing; stop() holds the current frame.
// - Go-tos from frame scripts nest; more than kMaxScriptDepth nested frame scripts is a
//   failure (a script that jumps to its own frame would otherwise recurse without end).

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Timeline.h"
#include "platform/runtime/Callable.h"

namespace tirna {

class MovieClip : public Sprite {
public:
    static constexpr int kMaxScriptDepth = 64;

    MovieClip();
    ~MovieClip() override;

    MovieClip* asMovieClip() override { return this; }
    static std::shared_ptr<MovieClip> make() { return std::make_shared<MovieClip>(); }
    // A clip built from a timeline (setTimeline).
    static std::shared_ptr<MovieClip> make(TimelinePtr timeline);

    // Meant once, right after the clip is made: validates the timeline, creates the layer
    // children and adds them in layer order (bottom first), applies frame 1 to them (span
    // visibility and, for layers with keyframes, their properties), puts the playhead on
    // frame 1 and plays when there is more than one frame. Frame 1's script does not run here.
    void setTimeline(TimelinePtr timeline);
    const TimelinePtr& timeline() const { return timeline_; }

    int totalFrames() const { return totalFrames_; }
    int currentFrame() const { return currentFrame_; }
    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);

    // Index from 0. A negative index or one >= totalFrames attaches nothing; a later script
    // replaces the earlier one at the same index; a null script removes it.
    void addFrameScript(int index, CallablePtr script);
    CallablePtr frameScript(int index) const;

    // One frame tick.
    void advanceFrame();

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    void enterFrame(int frame);
    // Applies what the timeline changes between two frames: visibility where the span is
    // entered or left, and each tweened property whose timeline value differs. Properties the
    // timeline holds still are left alone, so code may move or hide a layer child.
    void applyLayers(int from, int to);

    TimelinePtr timeline_;
    std::vector<std::shared_ptr<DisplayObject>> layerChildren_;
    // Per layer with at least two keyframes, the frames of its first and last keyframe: outside
    // them the tween holds still, and a tick that stays there need not read the keyframes. And
    // where between them the last tick found its frames (Timeline::Layer::stateAt).
    struct KeyRange {
        int first = 0;
        int last = 0;
        std::size_t segment = 0;
    };
    std::vector<KeyRange> keyRanges_;
    std::vector<CallablePtr> scripts_;
    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = false;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace tirna
