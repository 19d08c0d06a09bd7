#pragma once
// The cheapest honest way to write a rectangle of 32-bit pixels: plain (cached, not
// non-temporal) 16-byte stores, four pixels at a time, and single pixels at the row's end. The
// baselines that the program's frame is compared with (window_floor, frame_bench's plain fill)
// write their pixels through it, so that no baseline pays more per pixel than it must.
//
// Decisions: SDL_FillRect is not used: its non-temporal stores are slow on small rectangles. A
// loop of one 32-bit store at a time is not used either: GCC at -O2 leaves it unvectorised, about
// three times the cost per pixel of this one. Header-only and SDL-free, so that window_floor links
// nothing of ours.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tirna::bench {

// Fills width x height pixels at `origin`, rows `pitch` bytes apart, with `colour`. Out of line,
// so that its loop stays as written wherever it is called.
[[gnu::noinline]] inline void fillPlain(unsigned char* origin, std::ptrdiff_t pitch, int width, int height,
                                        std::uint32_t colour) {
    using FourPixels = std::uint32_t __attribute__((vector_size(16)));
    const FourPixels four = {colour, colour, colour, colour};
    unsigned char* row = origin;
    for (int y = 0; y < height; ++y, row += pitch) {
        int x = 0;
        for (; x + 4 <= width; x += 4) std::memcpy(row + std::ptrdiff_t{x} * 4, &four, sizeof four);
        for (; x < width; ++x) std::memcpy(row + std::ptrdiff_t{x} * 4, &colour, sizeof colour);
    }
}

}  // namespace tirna::bench
