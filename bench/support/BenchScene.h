#pragma once
// The scene the benchmarks play, shaped like the program's: a full-window vector background with
// gradients, a character of ~20 path shapes, three buttons, two text fields, a 62-frame clip
// moving its child every frame and a 13-frame firework of ~30 small shapes that grow and fade.
// It is scaled up for large windows the way the program's layout does it.
//
// One function, so that the program's own scene can take its place once it plays.

namespace tirna {

class DisplayContainer;

namespace bench {

// Adds the scene, laid out for a window of width x height pixels, to `root`.
void addBenchScene(DisplayContainer& root, int width, int height);

}  // namespace bench
}  // namespace tirna
