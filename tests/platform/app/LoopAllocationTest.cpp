// Counts heap allocations while the loop runs a steady scene: frame ticks that move a shape and
// the renders they cause must not allocate. (Input is not steady state: the stage makes an event
// object per pointer event.)

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Timeline.h"
#include "tests/platform/app/AppTestSupport.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// AddressSanitizer has its own operator new and would take ours for a mismatch.
#if !defined(__SANITIZE_ADDRESS__)
#define TIRNA_COUNTS_ALLOCATIONS 1
// Only new is replaced: libstdc++'s own operator delete releases with free().
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#endif

namespace tirna::test {
namespace {

using LoopAllocationTest = HeadlessAppTest;

TEST_F(LoopAllocationTest, SteadyLoopIterationsAllocateNothing) {
#ifndef TIRNA_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
    startOne(200, 100);
    auto timeline = std::make_shared<Timeline>(30);
    timeline->addLayer("dot",
                       [] {
                           ShapeData dot = ShapeData::ellipse(0, 0, 12, 12);
                           dot.fill = ShapeData::Fill::solid(0xFFCC00);
                           return Shape::make(dot);
                       },
                       1, 30, {Timeline::key(1, 0, 40), Timeline::key(30, 180, 40)});
    window().rootObject()->addChild(MovieClip::make(timeline));

    // Warm up: every buffer reaches its size, every cache is filled once.
    backend->run(90);
    int rendersBefore = backend->renderCount();

    counting = true;
    backend->run(60);
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GE(backend->renderCount() - rendersBefore, 59);  // the frames were really drawn
}

}  // namespace
}  // namespace tirna::test
