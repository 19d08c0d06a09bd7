#pragma once
// The scene the renderer's benchmark draws, shaped like the program's: a full-window vector background with
// gradients, a character of ~20 path shapes, three buttons, two text fields, a 62-frame clip
// moving its child every frame and a 13-frame firework of ~30 small shapes that grow and fade.
// It is scaled up for large windows the way the program's layout does it.
//
// Made in code, so that the renderer is measured on content that changes only with it; the
// benchmarks of whole frames play the program's own scene (ShippedScene.h).

namespace tirna {

class DisplayContainer;

namespace bench {

// Adds the scene, laid out for a window of width x height pixels, to `root`.
void addBenchScene(DisplayContainer& root, int width, int height);

}  // namespace bench
}  // namespace tirna
