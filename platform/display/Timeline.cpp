/*
 * Computes a layer's tweened state at a frame and checks a timeline's layers. stateAt clamps
 * outside the keyframe range and otherwise blends the two keyframes around the frame linearly. The
 * two-argument form keeps a segment index between calls, so the following frame usually skips the
 * search. addLayer only appends, and validate checks spans, factories and keyframe order.
 */
#include "platform/display/Timeline.h"

#include <algorithm>

#include "platform/runtime/Failure.h"

namespace tirna {

Timeline::Keyframe Timeline::Layer::stateAt(int frame) const {
    std::size_t segment = 0;
    return stateAt(frame, segment);
}

Timeline::Keyframe Timeline::Layer::stateAt(int frame, std::size_t& segment) const {
    // With no keyframes the default state comes back, stamped with the asked frame: position 0,0,
    // scale 1, rotation 0 and alpha 1.
    if (keyframes.empty()) return Keyframe{frame};
    if (frame <= keyframes.front().frame) return keyframes.front();
    if (frame >= keyframes.back().frame) return keyframes.back();
    // Here keyframes.size() >= 2 and a segment [i, i + 1] holds the frame.
    auto holds = [&](std::size_t i) {
        return i + 1 < keyframes.size() && keyframes[i].frame <= frame && frame < keyframes[i + 1].frame;
    };
    // Tries the cached segment, then the next one, then a binary search. With keyframes at 1, 10
    // and 20 and frame 15, upper_bound points at 20 and segment becomes 1.
    if (!holds(segment)) {
        if (holds(segment + 1)) {
            ++segment;
        } else {
            auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                         [](int f, const Keyframe& k) { return f < k.frame; });
            segment = static_cast<std::size_t>(next - keyframes.begin()) - 1;
        }
    }
    const Keyframe& k0 = keyframes[segment];
    const Keyframe& k1 = keyframes[segment + 1];
    if (frame == k0.frame) return k0;
    // The frame lies strictly inside the segment, so t is in (0, 1). Keys at 1 (x 0) and 30 (x
    // 290) give t = 14/29 at frame 15, and x = 140.
    const double t = static_cast<double>(frame - k0.frame) / static_cast<double>(k1.frame - k0.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return Keyframe{frame,
                    mix(k0.x, k1.x),
                    mix(k0.y, k1.y),
                    mix(k0.scaleX, k1.scaleX),
                    mix(k0.scaleY, k1.scaleY),
                    mix(k0.rotation, k1.rotation),
                    mix(k0.alpha, k1.alpha)};
}

Timeline::Layer& Timeline::addLayer(std::string name, std::function<std::shared_ptr<DisplayObject>()> create,
                                    int firstFrame, int lastFrame, std::vector<Keyframe> keyframes) {
    layers.push_back(Layer{std::move(name), std::move(create), firstFrame, lastFrame, std::move(keyframes)});
    return layers.back();
}

void Timeline::validate() const {
    if (totalFrames < 1) fail("Timeline: totalFrames must be at least 1 (was " + std::to_string(totalFrames) + ")");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        const std::string who = "Timeline layer " + std::to_string(i) + " \"" + l.name + "\": ";
        if (!l.create) fail(who + "has no factory for its child");
        // A span must lie inside 1..totalFrames and must not be reversed, so span 0..30 in a
        // 30-frame timeline fails here.
        if (l.firstFrame < 1 || l.lastFrame > totalFrames || l.firstFrame > l.lastFrame) {
            fail(who + "span " + std::to_string(l.firstFrame) + ".." + std::to_string(l.lastFrame) +
                 " does not fit frames 1.." + std::to_string(totalFrames));
        }
        for (std::size_t k = 1; k < l.keyframes.size(); ++k) {
            if (l.keyframes[k].frame <= l.keyframes[k - 1].frame) {
                fail(who + "keyframes must be in strictly ascending frame order (frame " +
                     std::to_string(l.keyframes[k].frame) + " after " + std::to_string(l.keyframes[k - 1].frame) + ")");
            }
        }
    }
}

}  // namespace tirna
