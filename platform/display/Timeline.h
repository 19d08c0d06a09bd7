#pragma once
// The content model of a movie clip: a frame count and layers. Each layer places ONE child,
// made by the layer's factory when the clip is built and kept for the clip's whole life, over a
// span of frames [firstFrame, lastFrame] (numbers from 1). Outside its span the child is hidden,
// inside it is shown. Keyframes tween x, y, scaleX, scaleY, rotation and alpha linearly; before
// the first keyframe the first one holds, after the last the last one holds.
//
// A timeline is a description: one Timeline can build any number of clips (the asset system
// keeps one per library symbol). In code:
//
//     auto tl = std::make_shared<Timeline>(30);
//     tl->addLayer("ball", [] { return Shape::make(ShapeData::ellipse(0, 0, 10, 10)); }, 1, 30,
//                  {Timeline::key(1, 0, 0), Timeline::key(30, 290, 0)});
//     auto clip = MovieClip::make(tl);

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tirna {

class DisplayObject;

class Timeline {
public:
    struct Keyframe {
        int frame = 1;
        double x = 0;
        double y = 0;
        double scaleX = 1;
        double scaleY = 1;
        double rotation = 0;
        double alpha = 1;
        bool operator==(const Keyframe&) const = default;
    };

    struct Layer {
        // Given to the child as its name when not empty.
        std::string name;
        std::function<std::shared_ptr<DisplayObject>()> create;
        int firstFrame = 1;
        int lastFrame = 1;
        // Ascending frames. None: the timeline never sets the child's properties, only its
        // visibility.
        std::vector<Keyframe> keyframes;

        bool inSpan(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
        // The tweened properties at a frame (frame number, from 1); needs a keyframe.
        Keyframe stateAt(int frame) const;
        // The same, starting the search at `segment` (an index into keyframes, which it sets to
        // where the frame was found): a clip that plays asks for the frame after the last one,
        // found again in the same segment or the next without a search.
        Keyframe stateAt(int frame, std::size_t& segment) const;
    };

    explicit Timeline(int frames = 1) : totalFrames(frames) {}

    static Keyframe key(int frame, double x, double y, double scaleX = 1, double scaleY = 1, double rotation = 0,
                        double alpha = 1) {
        return Keyframe{frame, x, y, scaleX, scaleY, rotation, alpha};
    }
    Layer& addLayer(std::string name, std::function<std::shared_ptr<DisplayObject>()> create, int firstFrame,
                    int lastFrame, std::vector<Keyframe> keyframes = {});

    // A failure naming the layer when: totalFrames < 1, a span outside 1..totalFrames or
    // reversed, keyframes not strictly ascending, or a layer without a factory.
    void validate() const;

    int totalFrames;
    std::vector<Layer> layers;
};

using TimelinePtr = std::shared_ptr<const Timeline>;

}  // namespace tirna
