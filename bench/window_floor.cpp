// The floor that the program's CPU is compared with: a bare SDL window that does the least any
// window showing the scene must do, and nothing of the program (no cairo, no pango, no scene; it
// links SDL alone). scripts/measure-window runs it in turn with the program, at the same size and
// with the scene's changed pixels a frame, and gives the program's CPU over this one's.
//
//   window_floor WIDTHxHEIGHT --pixels N
//
// It opens a resizable window titled "Tirna floor" at that size, through SDL's framebuffer of the
// window as the program does, and runs the program's loop: the pending events, a frame when the
// deadline on a 60 Hz grid of absolute times has passed, then SDL_WaitEventTimeout until the next
// deadline, in whole milliseconds rounded up; so it wakes as often as the program does.
//
// Each frame 24 rectangles move, bouncing off the window's edges. Each is written over with the
// background at its old place and drawn at its new place, and exactly those 48 rectangles are
// pushed with SDL_UpdateWindowSurfaceRects: a renderer's damage of a moving object is its old and
// its new place. N pixels written a frame thus make each rectangle N / 48 pixels (the nearest
// width x height, at least 1 x 1 and at most the window). The pixels are written with plain stores,
// four at a time (bench/support/PlainFill.h): SDL_FillRect's non-temporal stores are slow on small
// rectangles, and would put the floor above what writing the pixels costs. As in the program, the first frame and the
// first after a resize are drawn and pushed whole, and the first after an exposure is pushed
// whole. Nothing is allocated per frame.
//
// With TIRNA_TRACE_PRESENT set it writes the program's line for its first frame pushed, once:
// "trace: first frame presented at <ms> ms since the epoch". It ends with code 0 when the window is
// closed or on SIGTERM (SDL turns both into SDL_QUIT).

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/support/PlainFill.h"

namespace {

constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr int kRectangles = 24;
// The places a rectangle is written at each frame: its old one and its new one.
constexpr int kPlacesPerRectangle = 2;
// Not black, nor any colour whose four bytes are equal: the compiler turns a loop storing such a
// value into memset, which is not the plain stores this floor stands for.
constexpr Uint8 kBackground[3] = {0x18, 0x20, 0x30};

struct Options {
    int width = 0;
    int height = 0;
    long pixels = -1;
};

bool parseSize(const char* text, int& width, int& height) {
    char end = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &end) != 2) return false;
    return width >= 1 && width <= 16384 && height >= 1 && height <= 16384;
}

bool parseOptions(int argc, char** argv, Options& options) {
    if (argc != 4 || !parseSize(argv[1], options.width, options.height)) return false;
    if (std::strcmp(argv[2], "--pixels") != 0) return false;
    char* end = nullptr;
    options.pixels = std::strtol(argv[3], &end, 10);
    return *argv[3] && !*end && options.pixels >= 0;
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool traceWanted() {
    const char* value = std::getenv("TIRNA_TRACE_PRESENT");
    return value && *value;
}

void tracePresented() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    double ms = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    std::fprintf(stderr, "trace: first frame presented at %.3f ms since the epoch\n", ms);
    std::fflush(stderr);
}

// The rectangle's pixels, written with plain stores (bench/support/PlainFill.h).
void fill(SDL_Surface* surface, const SDL_Rect& r, Uint32 color) {
    auto* origin =
        static_cast<unsigned char*>(surface->pixels) + std::ptrdiff_t{r.y} * surface->pitch + std::ptrdiff_t{r.x} * 4;
    tirna::bench::fillPlain(origin, surface->pitch, r.w, r.h, color);
}

// One position and velocity on an axis, bouncing between 0 and limit.
void bounce(int& position, int& velocity, int limit) {
    position += velocity;
    if (position < 0 || position > limit) {
        velocity = -velocity;
        position = std::clamp(position, 0, std::max(0, limit));
    }
}

// One of the moving rectangles.
struct Mover {
    SDL_Rect rect{};
    int dx = 0;
    int dy = 0;
    Uint32 color = 0;
};

class Floor {
public:
    Floor(SDL_Window* window, long pixels) : window_(window), pixels_(pixels) {}

    // Draws and pushes one frame; false when the window's framebuffer cannot be had.
    bool frame() {
        if (redraw_ && !takeSurface()) return false;
        if (redraw_) {
            drawWhole();
        } else {
            drawMoved();
        }
        int status = push();
        // A push that failed leaves the framebuffer in doubt: the next frame takes it anew.
        redraw_ = status != 0;
        pushAll_ = false;
        if (status == 0 && traceFirstFrame_) {
            traceFirstFrame_ = false;
            tracePresented();
        }
        return true;
    }

    // After a resize: the next frame takes the new framebuffer and draws it whole.
    void resized() { redraw_ = true; }
    // After an exposure: the next frame pushes the whole framebuffer, as it is, with its changes.
    void exposed() { pushAll_ = true; }

    bool unusable() const { return unusable_; }

private:
    // SDL makes a new framebuffer after a resize; the rectangles keep inside the new size.
    bool takeSurface() {
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return false;
        if (surface_->format->BytesPerPixel != 4) {
            unusable_ = true;
            return false;
        }
        background_ = SDL_MapRGB(surface_->format, kBackground[0], kBackground[1], kBackground[2]);
        place();
        return true;
    }

    // Sizes the rectangles from the pixels a frame; the first time, spreads them over the window
    // on a 6 x 4 grid, each with a velocity and a colour of its own.
    void place() {
        double area = static_cast<double>(pixels_) / (kRectangles * kPlacesPerRectangle);
        int w = std::max(1, static_cast<int>(std::lround(std::sqrt(area))));
        int h = std::max(1, static_cast<int>(std::lround(area / w)));
        w = std::min(w, surface_->w);
        h = std::min(h, surface_->h);
        int i = 0;
        for (Mover& m : movers_) {
            if (!placed_) {
                m.rect.x = (i % 6) * std::max(0, surface_->w - w) / 5;
                m.rect.y = (i / 6) * std::max(0, surface_->h - h) / 3;
                m.dx = (i % 2 ? -1 : 1) * (1 + i % 4);
                m.dy = (i % 3 ? 1 : -1) * (1 + (i * 5) % 3);
            }
            m.color = SDL_MapRGB(surface_->format, static_cast<Uint8>(80 + i * 7), static_cast<Uint8>(200 - i * 5),
                                 static_cast<Uint8>(60 + (i * 37) % 180));
            m.rect.w = w;
            m.rect.h = h;
            m.rect.x = std::clamp(m.rect.x, 0, surface_->w - w);
            m.rect.y = std::clamp(m.rect.y, 0, surface_->h - h);
            ++i;
        }
        placed_ = true;
    }

    void drawWhole() {
        fill(surface_, SDL_Rect{0, 0, surface_->w, surface_->h}, background_);
        for (const Mover& m : movers_) fill(surface_, m.rect, m.color);
    }

    // Every old place is written over before any new one is drawn, so that no rectangle wipes
    // out another; the old places go first in the changed list, the new ones after.
    void drawMoved() {
        SDL_Rect* changed = changed_.data();
        for (Mover& m : movers_) {
            *changed++ = m.rect;
            fill(surface_, m.rect, background_);
            bounce(m.rect.x, m.dx, surface_->w - m.rect.w);
            bounce(m.rect.y, m.dy, surface_->h - m.rect.h);
        }
        for (const Mover& m : movers_) {
            *changed++ = m.rect;
            fill(surface_, m.rect, m.color);
        }
    }

    int push() {
        if (redraw_ || pushAll_) return SDL_UpdateWindowSurface(window_);
        return SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
    }

    SDL_Window* window_;
    long pixels_;
    SDL_Surface* surface_ = nullptr;
    Uint32 background_ = 0;
    std::array<Mover, kRectangles> movers_{};
    std::array<SDL_Rect, kRectangles * kPlacesPerRectangle> changed_{};
    bool placed_ = false;
    bool redraw_ = true;
    bool pushAll_ = false;
    bool unusable_ = false;
    bool traceFirstFrame_ = traceWanted();
};

// The pending events; false once the program is to end.
bool handleEvents(Floor& floor) {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) running = false;
        if (event.type != SDL_WINDOWEVENT) continue;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: floor.resized(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: floor.exposed(); break;
            default: break;
        }
    }
    return running;
}

// The program's loop: events, a frame when its deadline has passed, a wait until the next one.
// Deadlines lie on a grid from the start; a frame that falls behind by more than a period starts
// again on the first grid point after now instead of making up the frames missed.
int run(SDL_Window* window, long pixels) {
    Floor floor(window, pixels);
    const double origin = nowMs();
    // Whole numbers, kept as a double: the deadline is origin + index periods.
    double index = 0;
    while (handleEvents(floor)) {
        double now = nowMs();
        if (origin + index * kFramePeriodMs <= now) {
            if (!floor.frame() && floor.unusable()) {
                std::fprintf(stderr, "window_floor: the window's framebuffer is not 32 bits a pixel\n");
                return 1;
            }
            ++index;
            if (origin + index * kFramePeriodMs <= now) index = std::floor((now - origin) / kFramePeriodMs) + 1;
        }
        double wait = origin + index * kFramePeriodMs - nowMs();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait)));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: window_floor WIDTHxHEIGHT --pixels N\n");
        return 2;
    }
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // As the program: the frames go to SDL's framebuffer of the window, with no OpenGL between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Tirna floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "window_floor: could not open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int code = run(window, options.pixels);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
