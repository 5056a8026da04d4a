#pragma once

// Vector helpers of the blur passes (internal to the blurs): 32-bit running sums four to a
// vector, written with the compiler's vector extensions so that -O2 code is vector code, and the
// conversions to and from bytes, which the extensions compile poorly, spelled out for SSE2.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvn::image::blurlanes {

typedef std::int32_t IntLanes __attribute__((vector_size(16)));
typedef float FloatLanes __attribute__((vector_size(16)));

// Largest divisor for which single precision divides exactly (see Divide).
constexpr int kLargestFloatDivisor = 91 * 91;

// 16 bytes into four vectors of 32-bit lanes.
inline void Widen16(const unsigned char* p, IntLanes* lanes)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    lanes[0] = (IntLanes)_mm_unpacklo_epi16(low, zero);
    lanes[1] = (IntLanes)_mm_unpackhi_epi16(low, zero);
    lanes[2] = (IntLanes)_mm_unpacklo_epi16(high, zero);
    lanes[3] = (IntLanes)_mm_unpackhi_epi16(high, zero);
#else
    for (int i = 0; i < 16; ++i)
        lanes[i / 4][i % 4] = p[i];
#endif
}

// Four vectors of lanes holding 0..255 into 16 bytes.
inline void Narrow16(const IntLanes* lanes, unsigned char* p)
{
#if defined(__SSE2__)
    const __m128i low = _mm_packs_epi32((__m128i)lanes[0], (__m128i)lanes[1]);
    const __m128i high = _mm_packs_epi32((__m128i)lanes[2], (__m128i)lanes[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
#else
    for (int i = 0; i < 16; ++i)
        p[i] = static_cast<unsigned char>(lanes[i / 4][i % 4]);
#endif
}

// floor(sum / divisor) for 0 <= sum <= 255 x divisor, as (sum + 0.5) x (1 / divisor) truncated:
// the half keeps the rounded product on the right side of every integer. In single precision the
// rounding error stays below half of 1 / divisor up to kLargestFloatDivisor (checked exhaustively
// near that bound); in double precision for every divisor up to 2^32.
template <typename Real, typename Acc>
inline unsigned char Divide(Acc sum, Real inverse)
{
    return static_cast<unsigned char>(static_cast<int>((static_cast<Real>(sum) + Real(0.5)) * inverse));
}

inline IntLanes DivideLanes(IntLanes sum, float inverse)
{
    const FloatLanes quotient = (__builtin_convertvector(sum, FloatLanes) + 0.5f) * inverse;
    return __builtin_convertvector(quotient, IntLanes);
}

inline IntLanes DivideLanes(IntLanes sum, double inverse)
{
#if defined(__SSE2__)
    const __m128i s = (__m128i)sum;
    const __m128d half = _mm_set1_pd(0.5), scale = _mm_set1_pd(inverse);
    const __m128d low = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(s), half), scale);
    const __m128d high = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(s, 0x0E)), half), scale);
    return (IntLanes)_mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
#else
    IntLanes result;
    for (int i = 0; i < 4; ++i)
        result[i] = Divide(sum[i], inverse);
    return result;
#endif
}

} // namespace kvn::image::blurlanes
