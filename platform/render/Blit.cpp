#include "platform/render/Blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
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

inline void over(std::uint32_t* out, std::uint32_t s, std::uint32_t opacity) {
    if (s == 0) return;
    if (opacity < 255) s = scalePixel(s, opacity);
    std::uint32_t keep = 255 - (s >> 24);
    *out = keep == 0 ? s : s + scalePixel(*out, keep);
}

#if defined(__SSE2__)
const __m128i kZero = _mm_setzero_si128();

// s * m / 255, rounded, on 16-bit lanes: (t + (t >> 8)) >> 8 of t = s * m + 128 is the high
// half of t * 257, for every t that fits 16 bits.
inline __m128i scaleLanes16(__m128i s, __m128i m) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s, m), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// out = s + d * (255 - alpha of s) / 255 on pixels unpacked to 16-bit lanes.
inline __m128i overLanes(__m128i s, __m128i d) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(s, scaleLanes16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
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
#endif

// Whole-pixel paints blend a row of n source pixels over the target's this way.
using RowBlend = void (*)(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t opacity);

void blendRow(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t opacity) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) over4(out + i, in + i, opacity);
#endif
    for (; i < n; ++i) over(out + i, in[i], opacity);
}

// Transformed paints. A source position is a fixed-point number with 16 fraction bits: above
// them the column (or row) of the texel left of (above) the sample, in bits 9-15 the weight, out
// of 128, of the texel after it. Every pixel a row paints lies within a texel or two of the
// image; for an image under 2^15 pixels a side the SIMD kernels hold positions in 32 bits,
// stepping by wrapping addition.
//
// The filter mixes the two texels of each column with 7-bit weights, keeping one bit below the
// channel (0..510), then the two columns, cutting down to a channel: every kernel does exactly
// this, so that they paint the same pixels.
constexpr int kFraction = 16;
constexpr double kOne = 1 << kFraction;

// What every row of a transformed paint shares.
struct Walk {
    const std::uint32_t* pixels;
    int width;
    int height;
    int stride;
    // Source position steps from one target pixel to the next.
    std::int64_t du;
    std::int64_t dv;
    std::uint32_t opacity;
};

inline int texel(std::int64_t position) { return static_cast<int>(position >> kFraction); }
inline std::uint32_t weight(std::int64_t position) { return static_cast<std::uint32_t>(position >> 9) & 0x7F; }

// The four channels of a pixel in the four 16-bit lanes of a number, and back.
inline std::uint64_t toLanes(std::uint32_t p) {
    const std::uint64_t q = p;
    return (q & 0xFF) | (q & 0xFF00) << 8 | (q & 0xFF0000) << 16 | (q & 0xFF000000) << 24;
}
inline std::uint32_t fromLanes(std::uint64_t q) {
    return static_cast<std::uint32_t>((q & 0xFF) | (q >> 8 & 0xFF00) | (q >> 16 & 0xFF0000) | (q >> 24 & 0xFF000000));
}

// The channels of two texels of a column mixed with the weight w (0..127) of `b`, with one bit
// to spare: (a * (128 - w) + b * w) / 64. No lane exceeds 32640 on the way.
inline std::uint64_t mixColumn(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    return ((toLanes(a) * (128 - w) + toLanes(b) * w) >> 6) & 0x01FF01FF01FF01FFu;
}

// Two columns mixed with the weight w (0..127) of `b`, down to whole channels: (a * (128 - w)
// + b * w) / 256. No lane exceeds 65280 on the way.
inline std::uint32_t mixAcross(std::uint64_t a, std::uint64_t b, std::uint32_t w) {
    return fromLanes(((a * (128 - w) + b * w) >> 8) & 0x00FF00FF00FF00FFu);
}

// One target pixel from the 2 x 2 texels at (fu, fv), any of which may lie outside the image.
inline void bilinearPixel(std::uint32_t* out, const Walk& walk, std::int64_t fu, std::int64_t fv) {
    const int sx = texel(fu);
    const int sy = texel(fv);
    // Unsigned compares catch -1 as well.
    const bool left = static_cast<unsigned>(sx) < static_cast<unsigned>(walk.width);
    const bool right = static_cast<unsigned>(sx + 1) < static_cast<unsigned>(walk.width);
    const bool top = static_cast<unsigned>(sy) < static_cast<unsigned>(walk.height);
    const bool bottom = static_cast<unsigned>(sy + 1) < static_cast<unsigned>(walk.height);
    const std::uint32_t* p = walk.pixels + static_cast<std::ptrdiff_t>(sy) * walk.stride + sx;
    const std::uint32_t t00 = top && left ? p[0] : 0;
    const std::uint32_t t10 = top && right ? p[1] : 0;
    const std::uint32_t t01 = bottom && left ? p[walk.stride] : 0;
    const std::uint32_t t11 = bottom && right ? p[walk.stride + 1] : 0;
    if ((t00 | t10 | t01 | t11) == 0) return;
    const std::uint32_t wy = weight(fv);
    over(out, mixAcross(mixColumn(t00, t01, wy), mixColumn(t10, t11, wy), weight(fu)), walk.opacity);
}

// What a row paints: its pixels [from, to) (out is its pixel 0), the first of them at source
// position (fu, fv). They hold every pixel of the row within a texel of the image, and maybe a
// pixel or two next to them, which show nothing.
struct Span {
    std::uint32_t* out;
    int from;
    int to;
    std::int64_t fu;
    std::int64_t fv;
};

// Paints a batch of spans: one function a kernel, which keeps what it sets up across the rows.
using SpanPainter = void (*)(const Span* spans, int count, const Walk& walk);

void paintRowPerPixel(std::uint32_t* out, int from, int to, std::int64_t fu, std::int64_t fv, const Walk& walk) {
    for (int x = from; x < to; ++x, fu += walk.du, fv += walk.dv) bilinearPixel(out + x, walk, fu, fv);
}

void paintPerPixel(const Span* spans, int count, const Walk& walk) {
    for (const Span* s = spans; s < spans + count; ++s) paintRowPerPixel(s->out, s->from, s->to, s->fu, s->fv, walk);
}

// Rounds down, for values well inside int64: baseline x86-64 has no instruction for it, and
// std::floor is a library call there.
inline std::int64_t floorToInt(double x) {
    const auto i = static_cast<std::int64_t>(x);
    return i - (static_cast<double>(i) > x);
}

// Rounds to a nearest integer, for |x| below 2^45: 2^47 added makes the value positive, with
// 1/32 as its last bit, and truncation then rounds down. A value within 1/64 of a half may go
// either way, which a fixed-point position does not mind.
inline std::int64_t nearest(double x) {
    constexpr double kBias = 140737488355328.0;  // 2^47
    return static_cast<std::int64_t>(x + (kBias + 0.5)) - static_cast<std::int64_t>(kBias);
}

// One axis of the source (u across, v down) as the rows of the clip meet it: pixel x of row j
// samples the position start + rowStep * j + step * x (in texels, from the first texel's
// centre).
class Axis {
public:
    Axis(double start, double step, double rowStep, double size)
        : start_(start),
          rowStep_(rowStep),
          size_(size),
          fixedStart_(start * kOne + 0.5),
          fixedStep_(step * kOne),
          fixedRowStep_(rowStep * kOne) {
        // Along a row a step this small moves the position by less than 1/10000 of a texel:
        // the row is treated as one position, tested with a margin.
        constexpr double kFlat = 1e-9;
        flat_ = std::abs(step) < kFlat;
        if (flat_) return;
        // The pixels of row j whose position lies strictly inside (-1, size), within a texel of
        // the image, lie strictly between low_ + slope_ * j and high_ + slope_ * j: one
        // reciprocal a paint, no division a row.
        const double reciprocal = 1 / step;
        const double p = (-1 - start) * reciprocal;
        const double q = (size - start) * reciprocal;
        low_ = std::min(p, q);
        high_ = std::max(p, q);
        slope_ = -rowStep * reciprocal;
    }

    // Narrows (low, high) to the pixels of row j within a texel of the image; false when the
    // row has none of them.
    bool limit(int j, double& low, double& high) const {
        if (flat_) {
            constexpr double kMargin = 1e-4;
            const double p = start_ + rowStep_ * j;
            return p > -1 - kMargin && p < size_ + kMargin;
        }
        low = std::max(low, low_ + slope_ * j);
        high = std::min(high, high_ + slope_ * j);
        return true;
    }

    // The fixed-point position of pixel x of row j, which lies near the image.
    std::int64_t at(int j, int x) const {
        // Far enough out to be off the image by a wide margin, and inside what `nearest` takes.
        constexpr double kFar = static_cast<double>(std::int64_t{1} << 44);
        return nearest(std::clamp(fixedStart_ + fixedRowStep_ * j + fixedStep_ * x, -kFar, kFar));
    }

private:
    double start_;
    double rowStep_;
    double size_;
    double fixedStart_;
    double fixedStep_;
    double fixedRowStep_;
    bool flat_ = false;
    double low_ = 0;
    double high_ = 0;
    double slope_ = 0;
};

#if defined(__SSE2__)
// (a * (128 - w) + b * w) >> shift on 16-bit lanes, as ((a << 7) + (b - a) * w) >> shift:
// wrapping on the way, exact wherever the value itself fits 16 bits.
inline __m128i mixLanes(__m128i a, __m128i b, __m128i w, int shift) {
    const __m128i sum = _mm_add_epi16(_mm_slli_epi16(a, 7), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
    return _mm_srl_epi16(sum, _mm_cvtsi32_si128(shift));
}

// Four target pixels (at out) whose 2 x 2 texels all lie in the image, from position (fu, fv)
// on, which steps by (du, dv): 32-bit positions, wrapping.
inline void bilinear4(std::uint32_t* out, const Walk& walk, std::uint32_t fu, std::uint32_t fv, std::uint32_t du,
                      std::uint32_t dv) {
    auto at = [&](std::uint32_t u, std::uint32_t v) {
        return walk.pixels + static_cast<std::ptrdiff_t>(static_cast<std::int32_t>(v) >> kFraction) * walk.stride +
               (static_cast<std::int32_t>(u) >> kFraction);
    };
    // The upper and lower texel pairs of two pixels, as [left 0, left 1, right 0, right 1].
    auto pairs = [&](std::uint32_t u, std::uint32_t v, __m128i& upper, __m128i& lower) {
        const std::uint32_t* p0 = at(u, v);
        const std::uint32_t* p1 = at(u + du, v + dv);
        upper = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
        lower = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + walk.stride)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + walk.stride)));
    };
    __m128i upper01, lower01, upper23, lower23;
    pairs(fu, fv, upper01, lower01);
    pairs(fu + 2 * du, fv + 2 * dv, upper23, lower23);
    const __m128i any = _mm_or_si128(_mm_or_si128(upper01, lower01), _mm_or_si128(upper23, lower23));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, kZero)) == 0xFFFF) return;

    // Each pixel's weight spread over its four 16-bit channel lanes: pixels 0 and 1, 2 and 3.
    auto spread = [](std::uint32_t position, std::uint32_t step, __m128i& low, __m128i& high) {
        const __m128i positions =
            _mm_setr_epi32(static_cast<int>(position), static_cast<int>(position + step),
                           static_cast<int>(position + 2 * step), static_cast<int>(position + 3 * step));
        __m128i w = _mm_and_si128(_mm_srli_epi32(positions, 9), _mm_set1_epi32(0x7F));
        w = _mm_packs_epi32(w, w);
        w = _mm_unpacklo_epi16(w, w);
        low = _mm_unpacklo_epi32(w, w);
        high = _mm_unpackhi_epi32(w, w);
    };
    __m128i wx01, wx23, wy01, wy23;
    spread(fu, du, wx01, wx23);
    spread(fv, dv, wy01, wy23);

    auto filter = [&](__m128i upper, __m128i lower, __m128i wx, __m128i wy) {
        const __m128i left = mixLanes(_mm_unpacklo_epi8(upper, kZero), _mm_unpacklo_epi8(lower, kZero), wy, 6);
        const __m128i right = mixLanes(_mm_unpackhi_epi8(upper, kZero), _mm_unpackhi_epi8(lower, kZero), wy, 6);
        return mixLanes(left, right, wx, 8);
    };
    __m128i s01 = filter(upper01, lower01, wx01, wy01);
    __m128i s23 = filter(upper23, lower23, wx23, wy23);
    if (walk.opacity < 255) {
        const __m128i m = _mm_set1_epi16(static_cast<short>(walk.opacity));
        s01 = scaleLanes16(s01, m);
        s23 = scaleLanes16(s23, m);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(overLanes(s01, _mm_unpacklo_epi8(d, kZero)),
                                                                       overLanes(s23, _mm_unpackhi_epi8(d, kZero))));
}

// Narrows [from, to), a range of x known to hold every x at which `start + step * (x - from)`
// lies in [low, high), to exactly those x. Tests at the two ends; `start` is a wide fixed-point
// position, so nothing wraps.
void shrinkTo(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high, int& from, int& to) {
    const int origin = from;
    auto inside = [&](int x) {
        const std::int64_t p = start + step * (x - origin);
        return p >= low && p < high;
    };
    while (from < to && !inside(from)) ++from;
    while (to > from && !inside(to - 1)) --to;
}

// Where all four texels of each pixel lie in the image, four pixels at a time; pixel by pixel
// at the row's ends.
void paintRowSse2(std::uint32_t* out, int from, int to, std::int64_t fu, std::int64_t fv, const Walk& walk) {
    int inner = from;
    int innerEnd = to;
    shrinkTo(fu, walk.du, 0, static_cast<std::int64_t>(walk.width - 1) << kFraction, inner, innerEnd);
    shrinkTo(fv + walk.dv * (inner - from), walk.dv, 0, static_cast<std::int64_t>(walk.height - 1) << kFraction, inner,
             innerEnd);
    if (inner >= innerEnd) {
        paintRowPerPixel(out, from, to, fu, fv, walk);
        return;
    }
    paintRowPerPixel(out, from, inner, fu, fv, walk);
    const auto du = static_cast<std::uint32_t>(walk.du);
    const auto dv = static_cast<std::uint32_t>(walk.dv);
    auto u = static_cast<std::uint32_t>(fu + walk.du * (inner - from));
    auto v = static_cast<std::uint32_t>(fv + walk.dv * (inner - from));
    int x = inner;
    for (; x + 4 <= innerEnd; x += 4, u += 4 * du, v += 4 * dv) bilinear4(out + x, walk, u, v, du, dv);
    paintRowPerPixel(out, x, to, fu + walk.du * (x - from), fv + walk.dv * (x - from), walk);
}

void paintSse2(const Span* spans, int count, const Walk& walk) {
    for (const Span* s = spans; s < spans + count; ++s) paintRowSse2(s->out, s->from, s->to, s->fu, s->fv, walk);
}

// The wider kernels are compiled for their instruction sets whatever the build targets, and run
// only where the processor has them (Blit::fastestKernel).
#define TIRNA_AVX2 __attribute__((target("avx2")))

// The AVX2 kernel: eight pixels at a time, each of the four texels gathered under a mask that
// leaves out what lies outside the image, so that one loop paints the whole row with the same
// steps and roundings as above.

// Each pixel's weight (bits 9-15 of its position) over its four 16-bit channel lanes, for the
// pixels that unpacking bytes 0-7 (`high` false) or 8-15 of each half brings: 0, 1 (and 4, 5),
// or 2, 3 (and 6, 7).
TIRNA_AVX2 inline __m256i spreadWeights(__m256i positions, bool high) {
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(positions, 9), _mm256_set1_epi32(0x7F));
    const char a = high ? 8 : 0;
    const char b = high ? 12 : 4;
    const char z = -128;  // a zero byte
    return _mm256_shuffle_epi8(w, _mm256_setr_epi8(a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z, a, z, a, z, a, z, a,
                                                   z, b, z, b, z, b, z, b, z));
}

// The same pixels' weight pairs, 128 - w and w as bytes, over their four channels.
TIRNA_AVX2 inline __m256i spreadWeightPairs(__m256i positions, bool high) {
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(positions, 9), _mm256_set1_epi32(0x7F));
    // 255 * w + 128 = (w << 8) + (128 - w).
    const __m256i pairs = _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(w, 8), w), _mm256_set1_epi32(128));
    const char a = high ? 8 : 0;
    const char b = high ? 12 : 4;
    return _mm256_shuffle_epi8(
        pairs, _mm256_setr_epi8(a, a + 1, a, a + 1, a, a + 1, a, a + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, a,
                                a + 1, a, a + 1, a, a + 1, a, a + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1));
}

// Those pixels' columns from their upper and lower texels: (upper * (128 - w) + lower * w) >> 6
// a channel, by a multiply-add of interleaved bytes. It reads the weights as signed bytes, so
// that 128 (w = 0) counts as -128; that sum is then exactly the negative of the right one.
TIRNA_AVX2 inline __m256i mixColumns(__m256i upper, __m256i lower, __m256i pairs, bool high) {
    const __m256i texels = high ? _mm256_unpackhi_epi8(upper, lower) : _mm256_unpacklo_epi8(upper, lower);
    return _mm256_srli_epi16(_mm256_abs_epi16(_mm256_maddubs_epi16(texels, pairs)), 6);
}

// (a * (128 - w) + b * w) >> 8 on 16-bit lanes, as for SSE2.
TIRNA_AVX2 inline __m256i mixAcross(__m256i a, __m256i b, __m256i w) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(a, 7), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w)),
                             8);
}

// Those four of eight pixels filtered from their texels (t10 right of t00, t01 below it) at the
// positions u and v, in 16-bit lanes.
TIRNA_AVX2 inline __m256i filterHalf(__m256i t00, __m256i t10, __m256i t01, __m256i t11, __m256i u, __m256i v,
                                     bool high) {
    const __m256i pairs = spreadWeightPairs(v, high);
    return mixAcross(mixColumns(t00, t01, pairs, high), mixColumns(t10, t11, pairs, high), spreadWeights(u, high));
}

// The constants of the AVX2 blends, made once and hidden from the compiler, which would
// otherwise make them again inside the loops, with two instructions each, rather than keep them
// in a register or read them from the stack.
struct Avx2Constants {
    __m256i c128, c255, c257;
    // Each pixel's alpha over its four lanes.
    __m256i alphas;
};

TIRNA_AVX2 inline Avx2Constants makeAvx2Constants() {
    Avx2Constants k;
    k.c128 = _mm256_set1_epi16(128);
    k.c255 = _mm256_set1_epi16(255);
    k.c257 = _mm256_set1_epi16(257);
    k.alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6, 7, 14, 15,
                                14, 15, 14, 15, 14, 15);
    asm("" : "+x"(k.c128), "+x"(k.c255), "+x"(k.c257), "+x"(k.alphas));
    return k;
}

// s * m / 255, rounded, as for SSE2.
TIRNA_AVX2 inline __m256i scaleLanes16(__m256i s, __m256i m, const Avx2Constants& k) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(s, m), k.c128), k.c257);
}

TIRNA_AVX2 inline __m256i overLanes(__m256i s, __m256i d, const Avx2Constants& k) {
    const __m256i alpha = _mm256_shuffle_epi8(s, k.alphas);
    return _mm256_add_epi16(s, scaleLanes16(d, _mm256_sub_epi16(k.c255, alpha), k));
}

// What the AVX2 kernel keeps across a paint.
struct Avx2Walk {
    // Texel addresses as integers: the four texels of a pixel sit at the same index from these.
    std::uintptr_t t00, t10, t01, t11;
    __m256i stride;
    // Unsigned compares (is -1 below the width?) as signed ones, both sides moved by 2^31.
    __m256i bias, width, height;
    __m256i opacity;
    bool faded;
    Avx2Constants constants;
};

// The texels at `at` from `base`, where `mask` holds; zero elsewhere.
TIRNA_AVX2 inline __m256i gatherTexels(std::uintptr_t base, __m256i at, __m256i mask) {
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base), at, mask, 4);
}

// Eight pixels from out on, at positions u and v; with kTail, only the first `live` of them.
template <bool kTail>
TIRNA_AVX2 inline void paintGroupAvx2(std::uint32_t* out, int live, __m256i u, __m256i v, const Avx2Walk& k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i sx = _mm256_srai_epi32(u, kFraction);
    const __m256i sy = _mm256_srai_epi32(v, kFraction);
    const __m256i biasedX = _mm256_xor_si256(sx, k.bias);
    const __m256i biasedY = _mm256_xor_si256(sy, k.bias);
    const __m256i left = _mm256_cmpgt_epi32(k.width, biasedX);
    const __m256i right = _mm256_cmpgt_epi32(k.width, _mm256_add_epi32(biasedX, one));
    // Texels past the row's end may load; their pixels are not stored.
    const __m256i top = _mm256_cmpgt_epi32(k.height, biasedY);
    const __m256i bottom = _mm256_cmpgt_epi32(k.height, _mm256_add_epi32(biasedY, one));
    // sy * stride + sx, by a multiply-add of 16-bit halves: on the rows a paint reaches, sy and
    // the stride fit 16 bits as signed numbers, and the upper half of the stride's lane is zero.
    const __m256i at = _mm256_add_epi32(_mm256_madd_epi16(sy, k.stride), sx);
    const __m256i t00 = gatherTexels(k.t00, at, _mm256_and_si256(top, left));
    const __m256i t10 = gatherTexels(k.t10, at, _mm256_and_si256(top, right));
    const __m256i t01 = gatherTexels(k.t01, at, _mm256_and_si256(bottom, left));
    const __m256i t11 = gatherTexels(k.t11, at, _mm256_and_si256(bottom, right));
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t00, t10), _mm256_or_si256(t01, t11));
    if (_mm256_testz_si256(any, any)) return;

    __m256i low = filterHalf(t00, t10, t01, t11, u, v, false);
    __m256i high = filterHalf(t00, t10, t01, t11, u, v, true);
    if (k.faded) {
        low = scaleLanes16(low, k.opacity, k.constants);
        high = scaleLanes16(high, k.opacity, k.constants);
    }
    // A row's last group loads and stores only the pixels of the row.
    alignas(32) static const int kLive[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    const __m256i mask = kTail ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLive + 8 - live)) : zero;
    int* target = reinterpret_cast<int*>(out);
    const __m256i d = kTail ? _mm256_maskload_epi32(target, mask) : _mm256_loadu_si256(reinterpret_cast<__m256i*>(out));
    const __m256i result = _mm256_packus_epi16(overLanes(low, _mm256_unpacklo_epi8(d, zero), k.constants),
                                               overLanes(high, _mm256_unpackhi_epi8(d, zero), k.constants));
    if (kTail) {
        _mm256_maskstore_epi32(target, mask, result);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
    }
}

TIRNA_AVX2 inline Avx2Walk makeAvx2Walk(const Walk& walk) {
    const auto texels = reinterpret_cast<std::uintptr_t>(walk.pixels);
    const auto rowBytes = static_cast<std::uintptr_t>(walk.stride) * sizeof(std::uint32_t);
    Avx2Walk k;
    k.t00 = texels;
    k.t10 = texels + sizeof(std::uint32_t);
    k.t01 = texels + rowBytes;
    k.t11 = texels + rowBytes + sizeof(std::uint32_t);
    k.stride = _mm256_set1_epi32(walk.stride);
    k.bias = _mm256_set1_epi32(std::numeric_limits<int>::min());
    k.width = _mm256_xor_si256(_mm256_set1_epi32(walk.width), k.bias);
    k.height = _mm256_xor_si256(_mm256_set1_epi32(walk.height), k.bias);
    k.opacity = _mm256_set1_epi16(static_cast<short>(walk.opacity));
    k.faded = walk.opacity < 255;
    k.constants = makeAvx2Constants();
    return k;
}

TIRNA_AVX2 void paintAvx2(const Span* spans, int count, const Walk& walk) {
    const Avx2Walk k = makeAvx2Walk(walk);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(walk.du)));
    const __m256i stepsV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(walk.dv)));
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(walk.du) * 8));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(walk.dv) * 8));
    for (const Span* span = spans; span < spans + count; ++span) {
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(span->fu)), stepsU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(span->fv)), stepsV);
        int x = span->from;
        for (; x + 8 <= span->to; x += 8, u = _mm256_add_epi32(u, du8), v = _mm256_add_epi32(v, dv8)) {
            paintGroupAvx2<false>(span->out + x, 8, u, v, k);
        }
        if (x < span->to) paintGroupAvx2<true>(span->out + x, span->to - x, u, v, k);
    }
}

// Eight pixels at once, as over4 does four.
TIRNA_AVX2 inline void over8(std::uint32_t* out, const std::uint32_t* in, std::uint32_t opacity,
                             const Avx2Constants& k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i alphas = _mm256_srli_epi32(s, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) return;
    if (opacity == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(255))) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), s);
        return;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    __m256i low = _mm256_unpacklo_epi8(s, zero);
    __m256i high = _mm256_unpackhi_epi8(s, zero);
    if (opacity < 255) {
        const __m256i m = _mm256_set1_epi16(static_cast<short>(opacity));
        low = scaleLanes16(low, m, k);
        high = scaleLanes16(high, m, k);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_packus_epi16(overLanes(low, _mm256_unpacklo_epi8(d, zero), k),
                                            overLanes(high, _mm256_unpackhi_epi8(d, zero), k)));
}

TIRNA_AVX2 void blendRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t opacity) {
    const Avx2Constants k = makeAvx2Constants();
    int i = 0;
    for (; i + 8 <= n; i += 8) over8(out + i, in + i, opacity, k);
    blendRow(out + i, in + i, n - i, opacity);
}

#undef TIRNA_AVX2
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
    shifted(target, clip, source, dx, dy, alpha, fastestKernel());
}

void Blit::shifted(const PixelView& target, const Rect& clip, const PixelView& source, int dx, int dy, double alpha,
                   Kernel kernel) {
    RowBlend blend = blendRow;
#if defined(__SSE2__)
    if (std::min(kernel, fastestKernel()) == Kernel::kAvx2) blend = blendRowAvx2;
#else
    (void)kernel;
#endif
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
            blend(out, in, n, opacity);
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

Blit::Kernel Blit::fastestKernel() {
#if defined(__SSE2__)
    static const Kernel fastest = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? Kernel::kAvx2 : Kernel::kBaseline;
    }();
    return fastest;
#else
    return Kernel::kBaseline;
#endif
}

void Blit::transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                       double alpha) {
    transformed(target, clip, source, toTarget, alpha, fastestKernel());
}

void Blit::transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                       double alpha, Kernel kernel) {
    std::optional<Matrix> inverse = toTarget.invert();
    std::uint32_t opacity = opacityOf(alpha);
    int x0, y0, x1, y1;
    if (!inverse || opacity == 0 || source.width <= 0 || source.height <= 0 ||
        !clipArea(target, clip, x0, y0, x1, y1)) {
        return;
    }
    const Matrix& m = *inverse;
    // Steps of 2^24 texels a pixel leave the fixed-point arithmetic room to spare; a source 2^60
    // texels off lies beyond any target such steps reach. (NaN fails the tests too.)
    constexpr double kLargestStep = 1 << 24;
    constexpr double kFarthest = static_cast<double>(std::int64_t{1} << 60);
    if (!(std::abs(m.a) < kLargestStep && std::abs(m.b) < kLargestStep && std::abs(m.c) < kLargestStep &&
          std::abs(m.d) < kLargestStep && std::abs(m.tx) < kFarthest && std::abs(m.ty) < kFarthest)) {
        return;
    }
    const std::int64_t du = floorToInt(m.a * kOne + 0.5);
    const std::int64_t dv = floorToInt(m.b * kOne + 0.5);
    const Walk walk{source.pixels, source.width, source.height, source.stride, du, dv, opacity};
    SpanPainter paint = paintPerPixel;
#if defined(__SSE2__)
    // The SIMD kernels hold positions in 32 bits; the AVX2 one also those of the pixel or two past
    // a row's reach that it masks, and texel indices.
    constexpr double kSide = 1 << 15;
    const bool small = source.width < kSide && source.height < kSide;
    const bool near = source.width + 2 * std::abs(m.a) + 2 < kSide && source.height + 2 * std::abs(m.b) + 2 < kSide &&
                      source.stride < kSide;
    // Each kernel's processor has the instructions of those before it.
    const Kernel usable = std::min(kernel, fastestKernel());
    if (near && usable == Kernel::kAvx2) {
        paint = paintAvx2;
    } else if (small) {
        paint = paintSse2;
    }
#else
    (void)kernel;
#endif
    // Positions are measured from the first texel's centre; pixel centres sit at half-integers.
    const Axis across(m.a * (x0 + 0.5) + m.c * (y0 + 0.5) + m.tx - 0.5, m.a, m.c, source.width);
    const Axis down(m.b * (x0 + 0.5) + m.d * (y0 + 0.5) + m.ty - 0.5, m.b, m.d, source.height);
    // The spans of a batch of rows first, then their pixels: the arithmetic of the next row's
    // span does not wait behind the painting of this one.
    constexpr int kBatch = 32;
    Span spans[kBatch];
    int count = 0;
    const int width = x1 - x0;
    for (int j = 0; j < y1 - y0; ++j) {
        double low = -2;
        double high = width + 1;
        if (!across.limit(j, low, high) || !down.limit(j, low, high) || !(low < high)) continue;
        // Truncation is less than a pixel off the floor, and a pixel to spare at each end covers
        // rounding: those show nothing.
        const int from = std::max(0, static_cast<int>(low));
        const int to = std::min(width, static_cast<int>(high) + 2);
        if (from >= to) continue;
        spans[count++] = Span{target.pixels + static_cast<std::ptrdiff_t>(y0 + j) * target.stride + x0, from, to,
                              across.at(j, from), down.at(j, from)};
        if (count == kBatch) {
            paint(spans, count, walk);
            count = 0;
        }
    }
    if (count > 0) paint(spans, count, walk);
}

}  // namespace tirna
