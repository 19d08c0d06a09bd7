#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "tests/platform/display/DisplayTestSupport.h"

// Counts heap allocations while `counting` is set; the loop's steady state must make none.
// The replaced pair below is malloc/free on both sides; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tirna {
namespace {

TEST(Allocation, FrameStepsAllocateNothingOnceWarm) {
    test::ManualLoop loop(100, 100);
    const StagePtr& stage = loop.stage;

    auto tl = std::make_shared<Timeline>(30);
    tl->addLayer("dot", [] { return Shape::make(ShapeData::ellipse(0, 0, 5, 5)); }, 5, 25,
                 {Timeline::key(1, 0, 0), Timeline::key(30, 90, 90, 2, 2, 180, 0)});
    for (int i = 0; i < 5; ++i) {
        auto outer = MovieClip::make(tl);
        outer->addChild(MovieClip::make(tl));
        outer->addFrameScript(10, Callable::of("script", [] {}));
        stage->addChild(outer);
    }
    for (int i = 0; i < 40; ++i) loop.step();  // warm-up: lists reach their size

    allocations = 0;
    counting = true;
    for (int i = 0; i < 120; ++i) loop.step();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(stage->needsRender());

    counting = true;  // the counter itself is live: adding a child allocates
    stage->addChild(MovieClip::make());
    counting = false;
    EXPECT_GT(allocations, 0);
}

}  // namespace
}  // namespace tirna
