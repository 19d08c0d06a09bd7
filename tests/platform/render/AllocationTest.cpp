// Counts C++ allocations while a changing scene renders: the steady state must allocate nothing.
// The sanitizer build brings its own allocator, so the count is taken only without it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "tests/platform/render/RenderTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// Address-sanitizer builds are detected through the GCC macro or clang's __has_feature.
#define TIRNA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIRNA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef TIRNA_COUNT_ALLOCATIONS
#define TIRNA_COUNT_ALLOCATIONS 1
#endif

#if TIRNA_COUNT_ALLOCATIONS
#if defined(__GNUC__) && !defined(__clang__)
// The replacement pair below is malloc/free on both sides; GCC sees only the free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Only allocations made while counting is set are counted; the test switches it on only around the
// measured frames.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator new so that every allocation made through it is counted. A
// zero-byte request asks malloc for one byte, because malloc(0) may return null, which would be
// taken for failure.
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both deletes free with free, to match the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace tirna {
namespace {

TEST(RendererAllocation, SteadyAnimationAllocatesNothing) {
#if !TIRNA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the sanitizers";
#else
    test::RenderStage s(200, 200);
    auto layer = Sprite::make();
    ShapeData gradient = ShapeData::rect(0, 0, 200, 200);
    gradient.fill = ShapeData::Fill::linear(0, 0, 0, 200, {{0, 0x203040, 1}, {1, 0x8090A0, 1}});
    layer->addChild(Shape::make(gradient));
    auto mover = test::filledRect(0, 0, 20, 20, 0xFF0000);
    auto fader = test::filledRect(100, 100, 30, 30, 0x00FF00);
    auto grower = test::filledRect(-5, -5, 10, 10, 0x0000FF);
    grower->setX(150);
    grower->setY(50);
    auto group = Sprite::make();
    group->addChild(test::filledRect(0, 150, 20, 20, 0xFFFF00));
    group->addChild(test::filledRect(10, 160, 20, 20, 0x00FFFF));
    group->setAlpha(0.5);
    auto text = TextField::make();
    text->setText("steady");
    layer->addChild(text);
    layer->addChild(mover);
    layer->addChild(fader);
    layer->addChild(grower);
    layer->addChild(group);
    layer->addChild(Button::make(test::filledRect(150, 150, 20, 20, 0xFFFFFF)));
    s.stage->addChild(layer);

    // Each frame moves, fades and scales shapes and shifts the half-transparent group, using
    // repeating values from i, then renders.
    auto step = [&](int i) {
        mover->setX(10 + (i % 50) * 1.3);
        mover->setY(10 + (i % 7) * 0.7);
        fader->setAlpha(0.2 + (i % 10) * 0.08);
        grower->setScaleX(1 + (i % 20) * 0.1);
        grower->setScaleY(1 + (i % 20) * 0.1);
        group->setX((i % 5) * 2.0);
        ASSERT_TRUE(s.render());
    };
    // Frames 0..29 run uncounted, so first-time allocations happen before measuring starts.
    for (int i = 0; i < 30; ++i) step(i);
    allocations = 0;
    counting = true;
    // Sixty counted frames, each with new property values, must together allocate nothing.
    for (int i = 30; i < 90; ++i) step(i);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
#endif
}

}  // namespace
}  // namespace tirna
