#pragma once
// The scene object that start-up puts on the stage: a Main that attaches itself to the stage's
// display container, builds the scene there, and then announces itself with a non-bubbling
// "addedToStage".
//
// Decisions:
// - A failure while the scene is built leaves the object attached with the scene as far as it
//   got, and no announcement is sent; the failure goes on to the caller.
// - Construction by name needs a display container as its first argument; without one it fails
//   before anything changes.

#include <memory>

#include "scene/Main.h"

namespace tirna {

class DisplayContainer;

class DocumentClass : public Main {
public:
    DocumentClass() = default;
    // Attach to `current` (its topmost child from now on), build the scene, announce.
    static std::shared_ptr<DocumentClass> make(const std::shared_ptr<DisplayContainer>& current);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    void construct(DisplayContainer& current);
};

}  // namespace tirna
