#include "platform/render/Blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tirna {
namespace {

constexpr std::uint32_t kLanes = 0x00FF00FFu;

// Two 8-bit channels (bits 0-7 and 16-23) times m / 255, rounded.
inline std::uint32_t scaleLanes(std::uint32_t lanes, std::uint32_t m) {
    std::uint32_t t = lanes * m + 0x00800080u;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t m) {
    return scaleLanes(p & kLanes, m) | (scaleLanes((p >> 8) & kLanes, m) << 8);
}

// Two pixels mixed with the weight w (0..256) of `b`; each product stays inside its 16 bits.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t low = (((a & kLanes) * (256 - w) + (b & kLanes) * w) >> 8) & kLanes;
    std::uint32_t high = ((((a >> 8) & kLanes) * (256 - w) + ((b >> 8) & kLanes) * w) >> 8) & kLanes;
    return low | (high << 8);
}

inline void over(std::uint32_t* out, std::uint32_t s, std::uint32_t opacity) {
    if (s == 0) return;
    if (opacity < 255) s = scalePixel(s, opacity);
    std::uint32_t keep = 255 - (s >> 24);
    *out = keep == 0 ? s : s + scalePixel(*out, keep);
}

// The range [from, to) of x offsets at which `start + step * x` lies strictly inside (low,
// high), intersected with what the arguments hold.
void insideRange(double start, double step, double low, double high, int& from, int& to) {
    if (step == 0) {
        if (!(start > low && start < high)) to = from;
        return;
    }
    double a = (low - start) / step;
    double b = (high - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, static_cast<int>(std::clamp(std::floor(a) + 1, -1e9, 1e9)));
    to = std::min(to, static_cast<int>(std::clamp(std::ceil(b), -1e9, 1e9)));
}

#if defined(__SSE2__)
const __m128i kZero = _mm_setzero_si128();

// out = s + d * (255 - alpha of s) / 255 on pixels unpacked to 16-bit lanes.
inline __m128i overLanes(__m128i s, __m128i d) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)), _mm_set1_epi16(128));
    return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
}

inline __m128i scaleLanes16(__m128i s, __m128i m) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, m), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels at once; all transparent are skipped, all opaque at full opacity copied.
inline void over4(std::uint32_t* out, const std::uint32_t* in, std::uint32_t opacity) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i alphas = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, kZero)) == 0xFFFF) return;
    if (opacity == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
        return;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i sLow = _mm_unpacklo_epi8(s, kZero);
    __m128i sHigh = _mm_unpackhi_epi8(s, kZero);
    if (opacity < 255) {
        __m128i m = _mm_set1_epi16(static_cast<short>(opacity));
        sLow = scaleLanes16(sLow, m);
        sHigh = scaleLanes16(sHigh, m);
    }
    __m128i low = overLanes(sLow, _mm_unpacklo_epi8(d, kZero));
    __m128i high = overLanes(sHigh, _mm_unpackhi_epi8(d, kZero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}

// The 2 x 2 texels at p (all inside the image) filtered to one pixel in the low four 16-bit
// lanes; wx and wy, 0..255, are the weights of the right and lower ones.
inline __m128i filtered(const std::uint32_t* p, int stride, std::uint32_t wx, std::uint32_t wy) {
    __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), kZero);
    __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), kZero);
    const auto y1 = static_cast<short>(wy);
    const auto y0 = static_cast<short>(256 - wy);
    // Each product is at most 255 * 256 and the two weights add up to 256: no lane overflows.
    __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(y0)), _mm_mullo_epi16(lower, _mm_set1_epi16(y1))), 8);
    const auto x1 = static_cast<short>(wx);
    const auto x0 = static_cast<short>(256 - wx);
    __m128i row = _mm_mullo_epi16(column, _mm_set_epi16(x1, x1, x1, x1, x0, x0, x0, x0));
    return _mm_srli_epi16(_mm_add_epi16(row, _mm_srli_si128(row, 8)), 8);
}

// Are all the texels of the 2 x 2 square at p transparent?
inline bool clear(const std::uint32_t* p, int stride) {
    __m128i any = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, kZero)) == 0xFFFF;
}

// One target pixel from the 2 x 2 texels at p.
inline void bilinear(std::uint32_t* out, const std::uint32_t* p, int stride, std::uint32_t wx, std::uint32_t wy,
                     std::uint32_t opacity) {
    if (clear(p, stride)) return;
    __m128i s = filtered(p, stride, wx, wy);
    if (opacity < 255) s = scaleLanes16(s, _mm_set1_epi16(static_cast<short>(opacity)));
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*out)), kZero);
    *out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(overLanes(s, d), kZero)));
}

// Two neighbouring target pixels, each from its own 2 x 2 texels (a and b, all inside the
// image): the same arithmetic as bilinear, with one load, blend and store of the target.
inline void bilinear2(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int stride, std::uint32_t wxa,
                      std::uint32_t wya, std::uint32_t wxb, std::uint32_t wyb, std::uint32_t opacity) {
    if (clear(a, stride) && clear(b, stride)) return;
    __m128i s = _mm_unpacklo_epi64(filtered(a, stride, wxa, wya), filtered(b, stride, wxb, wyb));
    if (opacity < 255) s = scaleLanes16(s, _mm_set1_epi16(static_cast<short>(opacity)));
    __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), kZero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(overLanes(s, d), kZero));
}
#else
inline void bilinear(std::uint32_t* out, const std::uint32_t* p, int stride, std::uint32_t wx, std::uint32_t wy,
                     std::uint32_t opacity) {
    over(out, mix(mix(p[0], p[1], wx), mix(p[stride], p[stride + 1], wx), wy), opacity);
}
#endif

#if defined(__SSE2__)
// Floor division for a positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows [from, to) to the x at which `start + step * x` lies in [low, high).
void fixedRange(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high, int& from, int& to) {
    if (step == 0) {
        if (start < low || start >= high) to = from;
        return;
    }
    std::int64_t first = 0;
    std::int64_t last = 0;  // inclusive
    if (step > 0) {
        first = -floorDiv(start - low, step);  // ceil((low - start) / step)
        last = floorDiv(high - 1 - start, step);
    } else {
        first = -floorDiv(high - 1 - start, -step);  // ceil((start - high + 1) / -step)
        last = floorDiv(start - low, -step);
    }
    // Clamped inside [from, to] before the cast: far-out positions and tiny steps give bounds
    // beyond int.
    const std::int64_t newFrom = std::clamp<std::int64_t>(first, from, to);
    const std::int64_t newTo = std::clamp<std::int64_t>(last + 1, newFrom, to);
    from = static_cast<int>(newFrom);
    to = static_cast<int>(newTo);
}
#endif

std::uint32_t opacityOf(double alpha) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
}

// The clip as whole pixels inside the target, or false when nothing is left.
bool clipArea(const PixelView& target, const Rect& clip, int& x0, int& y0, int& x1, int& y1) {
    Rect area = clip.intersected(Rect{0, 0, static_cast<double>(target.width), static_cast<double>(target.height)});
    if (area.empty()) return false;
    x0 = static_cast<int>(std::floor(area.x));
    y0 = static_cast<int>(std::floor(area.y));
    x1 = static_cast<int>(std::ceil(area.right()));
    y1 = static_cast<int>(std::ceil(area.bottom()));
    return true;
}

}  // namespace

bool Blit::classify(const PixelView& image, std::vector<std::uint8_t>& tiles) {
    const int columns = tileColumns(image.width);
    const int rows = (image.height + kTile - 1) / kTile;
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kClear);
    bool solid = true;
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            bool anyClear = false;
            bool anySolid = false;
            bool mixed = false;
            const int x1 = std::min(image.width, (tx + 1) * kTile);
            const int y1 = std::min(image.height, (ty + 1) * kTile);
            for (int y = ty * kTile; y < y1 && !mixed; ++y) {
                const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
                for (int x = tx * kTile; x < x1; ++x) {
                    const std::uint32_t alpha = row[x] >> 24;
                    // A transparent premultiplied pixel is all zero; anything else shows.
                    anyClear |= row[x] == 0;
                    anySolid |= alpha == 0xFF;
                    if (alpha != 0 && alpha != 0xFF) mixed = true;
                }
                mixed |= anyClear && anySolid;
            }
            Tile tile = mixed ? kMixed : anySolid ? kSolid : kClear;
            tiles[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tx)] =
                tile;
            solid &= tile == kSolid;
        }
    }
    return solid;
}

void Blit::shifted(const PixelView& target, const Rect& clip, const PixelView& source, int dx, int dy, double alpha) {
    std::uint32_t opacity = opacityOf(alpha);
    int x0, y0, x1, y1;
    if (opacity == 0 || !clipArea(target, clip, x0, y0, x1, y1)) return;
    x0 = std::max(x0, dx);
    y0 = std::max(y0, dy);
    x1 = std::min(x1, dx + source.width);
    y1 = std::min(y1, dy + source.height);
    if (x0 >= x1 || y0 >= y1) return;
    // In source coordinates from here on.
    const int sx0 = x0 - dx;
    const int sx1 = x1 - dx;
    const int sy0 = y0 - dy;
    const int sy1 = y1 - dy;
    auto paint = [&](int left, int right, int top, int bottom, Tile tile) {
        const int n = right - left;
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y + dy) * target.stride + (left + dx);
            const std::uint32_t* in = source.pixels + static_cast<std::ptrdiff_t>(y) * source.stride + left;
            if (tile == kSolid && opacity == 255) {
                std::copy_n(in, n, out);
                continue;
            }
            int i = 0;
#if defined(__SSE2__)
            for (; i + 4 <= n; i += 4) over4(out + i, in + i, opacity);
#endif
            for (; i < n; ++i) over(out + i, in[i], opacity);
        }
    };
    if (!source.tiles) {
        paint(sx0, sx1, sy0, sy1, kMixed);
        return;
    }
    const int columns = tileColumns(source.width);
    for (int ty = sy0 / kTile; ty * kTile < sy1; ++ty) {
        const int top = std::max(sy0, ty * kTile);
        const int bottom = std::min(sy1, (ty + 1) * kTile);
        // Neighbouring tiles of one kind are painted as one run.
        int runStart = sx0;
        Tile runTile = kClear;
        for (int tx = sx0 / kTile;; ++tx) {
            const int left = std::min(sx1, std::max(sx0, tx * kTile));
            const bool past = left >= sx1;
            const Tile tile =
                past ? kClear
                     : static_cast<Tile>(source.tiles[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns) +
                                                      static_cast<std::size_t>(tx)]);
            if (past || tile != runTile) {
                if (runTile != kClear && left > runStart) paint(runStart, left, top, bottom, runTile);
                runStart = left;
                runTile = tile;
            }
            if (past) break;
        }
    }
}

void Blit::transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                       double alpha) {
    std::optional<Matrix> inverse = toTarget.invert();
    std::uint32_t opacity = opacityOf(alpha);
    int x0, y0, x1, y1;
    if (!inverse || opacity == 0 || !clipArea(target, clip, x0, y0, x1, y1)) return;
    const Matrix& m = *inverse;
    const double w = source.width;
    const double h = source.height;
    // 16 fraction bits.
    constexpr double kOne = 65536.0;
    const auto du = static_cast<std::int64_t>(std::llround(m.a * kOne));
    const auto dv = static_cast<std::int64_t>(std::llround(m.b * kOne));
    for (int y = y0; y < y1; ++y) {
        // Source position of the first pixel centre, measured from the first texel's centre.
        double u = m.a * (x0 + 0.5) + m.c * (y + 0.5) + m.tx - 0.5;
        double v = m.b * (x0 + 0.5) + m.d * (y + 0.5) + m.ty - 0.5;
        // Only where some texel contributes: within one texel of the image.
        int from = 0;
        int to = x1 - x0;
        insideRange(u, m.a, -1, w, from, to);
        insideRange(v, m.b, -1, h, from, to);
        if (from >= to) continue;
        auto fu = static_cast<std::int64_t>(std::llround((u + m.a * from) * kOne));
        auto fv = static_cast<std::int64_t>(std::llround((v + m.b * from) * kOne));
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + x0;
#if defined(__SSE2__)
        // Inside [inner, innerEnd) all four texels of every pixel lie in the image: no checks.
        int inner = from;
        int innerEnd = to;
        fixedRange(fu - du * from, du, 0, static_cast<std::int64_t>(source.width - 1) << 16, inner, innerEnd);
        fixedRange(fv - dv * from, dv, 0, static_cast<std::int64_t>(source.height - 1) << 16, inner, innerEnd);
#endif
        for (int x = from; x < to; ++x, fu += du, fv += dv) {
#if defined(__SSE2__)
            if (x == inner && inner < innerEnd) {
                for (; x + 2 <= innerEnd; x += 2, fu += 2 * du, fv += 2 * dv) {
                    const std::int64_t fu1 = fu + du;
                    const std::int64_t fv1 = fv + dv;
                    const std::uint32_t* a =
                        source.pixels + static_cast<std::ptrdiff_t>(fv >> 16) * source.stride + (fu >> 16);
                    const std::uint32_t* b =
                        source.pixels + static_cast<std::ptrdiff_t>(fv1 >> 16) * source.stride + (fu1 >> 16);
                    bilinear2(out + x, a, b, source.stride, static_cast<std::uint32_t>((fu >> 8) & 0xFF),
                              static_cast<std::uint32_t>((fv >> 8) & 0xFF),
                              static_cast<std::uint32_t>((fu1 >> 8) & 0xFF),
                              static_cast<std::uint32_t>((fv1 >> 8) & 0xFF), opacity);
                }
                if (x >= to) break;
            }
#endif
            const auto sx = static_cast<int>(fu >> 16);
            const auto sy = static_cast<int>(fv >> 16);
            const auto wx = static_cast<std::uint32_t>((fu >> 8) & 0xFF);
            const auto wy = static_cast<std::uint32_t>((fv >> 8) & 0xFF);
            // Unsigned compares catch -1 as well.
            const bool left = static_cast<unsigned>(sx) < static_cast<unsigned>(source.width);
            const bool right = static_cast<unsigned>(sx + 1) < static_cast<unsigned>(source.width);
            const bool top = static_cast<unsigned>(sy) < static_cast<unsigned>(source.height);
            const bool bottom = static_cast<unsigned>(sy + 1) < static_cast<unsigned>(source.height);
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(sy) * source.stride + sx;
            if (left && right && top && bottom) {
                bilinear(out + x, source.pixels + at, source.stride, wx, wy, opacity);
                continue;
            }
            std::uint32_t t00 = top && left ? source.pixels[at] : 0;
            std::uint32_t t10 = top && right ? source.pixels[at + 1] : 0;
            std::uint32_t t01 = bottom && left ? source.pixels[at + source.stride] : 0;
            std::uint32_t t11 = bottom && right ? source.pixels[at + source.stride + 1] : 0;
            over(out + x, mix(mix(t00, t10, wx), mix(t01, t11, wx), wy), opacity);
        }
    }
}

}  // namespace tirna
