#pragma once
// The shipped scene (assets/ of the source tree) started in-process on the headless backend the
// way the program starts it, for benchmarks: the application and its window from the project
// settings at a chosen size, the libraries loaded, ApplicationMain::start building the document
// class, the scene's log silenced and the random source seeded. frame() moves the manual clock
// on by one frame period, which runs one loop iteration with its frame tick and render (and any
// timer that falls due on the way).
//
// The process-wide state it sets (backend factory, terminate hook, class registry, assets, fonts,
// log sink) is put back when the object goes, so sizes can be measured one after another in one
// process. One at a time.

#include <memory>
#include <string>

namespace tirna {

class Application;
class HeadlessBackend;
class Renderer;
class Stage;

class ShippedScene {
public:
    // `root` is the folder holding manifest/ and lib/, ending in "/".
    ShippedScene(int width, int height, unsigned seed, const std::string& root);
    ShippedScene(const ShippedScene&) = delete;
    ShippedScene& operator=(const ShippedScene&) = delete;
    ~ShippedScene();

    // The assets folder of this source tree.
    static std::string sourceAssets();

    void frame();
    void frames(int count);

    HeadlessBackend& backend() { return *backend_; }
    Renderer& renderer();
    Stage& stage();

private:
    std::shared_ptr<HeadlessBackend> backend_;
    std::shared_ptr<Application> app_;
    double period_ = 0;
};

}  // namespace tirna
