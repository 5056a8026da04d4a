#pragma once

// Pixels side by side, one lane each (four 32-bit lanes or eight 16-bit ones), for the per-pixel
// filters. GCC and Clang vector types keep the code portable: on x86-64 they become SSE2
// instructions (a few through their intrinsics, where the compiler would not find them),
// elsewhere whatever the target has. Every helper gives exactly the integer or double result of
// the scalar expression it stands for, so a vector loop writes the same bytes as the formulas it
// replaces.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvn::image::lanes {

using I32x4 = std::int32_t __attribute__((vector_size(16)));
using I32x2 = std::int32_t __attribute__((vector_size(8)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U32x8 = std::uint32_t __attribute__((vector_size(32)));
using F64x2 = double __attribute__((vector_size(16)));

inline F64x2 Splat(double value)
{
    return F64x2{value, value};
}

// Four pixels as four words (byte k of a pixel is bits 8k..8k+7 of its lane).
inline I32x4 LoadPixels(const unsigned char* pixels)
{
    I32x4 words;
    std::memcpy(&words, pixels, sizeof words);
    return words;
}

inline void StorePixels(unsigned char* pixels, I32x4 words)
{
    std::memcpy(pixels, &words, sizeof words);
}

// The byte at offset (0..3) of each pixel, and bytes (0..255) placed at an offset.
inline I32x4 ByteOf(I32x4 words, int offset)
{
    return (words >> (8 * offset)) & 0xFF;
}

inline I32x4 PlaceByte(I32x4 bytes, int offset)
{
    return bytes << (8 * offset);
}

// Eight 32-bit lanes of -32768..32767 as 16-bit lanes.
inline I16x8 Narrow(I32x4 low, I32x4 high)
{
#if defined(__SSE2__)
    return I16x8(_mm_packs_epi32(__m128i(low), __m128i(high)));
#else
    return __builtin_shufflevector(I16x8(low), I16x8(high), 0, 2, 4, 6, 8, 10, 12, 14);
#endif
}

// Eight pixels as their four bytes, each byte in the 16-bit lanes of one vector, by offset in
// the pixel (0..255 in every lane).
struct EightPixels
{
    I16x8 bytes[4];
};

inline EightPixels LoadEightPixels(const unsigned char* pixels)
{
    const I32x4 low = LoadPixels(pixels), high = LoadPixels(pixels + 16);
    EightPixels eight;
    for (int offset = 0; offset < 4; ++offset)
        eight.bytes[offset] = Narrow(ByteOf(low, offset), ByteOf(high, offset));
    return eight;
}

inline void StoreEightPixels(unsigned char* pixels, const EightPixels& eight)
{
    const I16x8 low = eight.bytes[0] | (eight.bytes[1] << 8), high = eight.bytes[2] | (eight.bytes[3] << 8);
#if defined(__SSE2__)
    const I32x4 first = I32x4(_mm_unpacklo_epi16(__m128i(low), __m128i(high)));
    const I32x4 second = I32x4(_mm_unpackhi_epi16(__m128i(low), __m128i(high)));
#else
    const I32x4 first = I32x4(__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11));
    const I32x4 second = I32x4(__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15));
#endif
    StorePixels(pixels, first);
    StorePixels(pixels + 16, second);
}

// 16-bit lanes of 0..65535 as two sets of four 32-bit lanes.
inline I32x4 WidenLow(U16x8 lanes)
{
#if defined(__SSE2__)
    return I32x4(_mm_unpacklo_epi16(__m128i(lanes), __m128i(U16x8{})));
#else
    return __builtin_convertvector(__builtin_shufflevector(lanes, lanes, 0, 1, 2, 3), I32x4);
#endif
}

inline I32x4 WidenHigh(U16x8 lanes)
{
#if defined(__SSE2__)
    return I32x4(_mm_unpackhi_epi16(__m128i(lanes), __m128i(U16x8{})));
#else
    return __builtin_convertvector(__builtin_shufflevector(lanes, lanes, 4, 5, 6, 7), I32x4);
#endif
}

// Runs a step that reads eight pixels and writes eight over a span of pixels of any length: the
// last one to seven go through an eight-pixel buffer. The step may be given the same pointer twice.
template <class Step>
inline void ForEachEightPixels(const unsigned char* from, unsigned char* to, std::size_t byteCount, const Step& step)
{
    std::size_t i = 0;
    for (; i + 32 <= byteCount; i += 32)
        step(from + i, to + i);
    if (i < byteCount) {
        unsigned char eight[32] = {};
        std::memcpy(eight, from + i, byteCount - i);
        step(eight, eight);
        std::memcpy(to + i, eight, byteCount - i);
    }
}

// The high 16 bits of the 32-bit products, lane by lane: with a fitting multiplier and shift,
// an exact division by a constant.
inline U16x8 MultiplyHigh(U16x8 a, U16x8 b)
{
#if defined(__SSE2__)
    return U16x8(_mm_mulhi_epu16(__m128i(a), __m128i(b)));
#else
    return __builtin_convertvector((__builtin_convertvector(a, U32x8) * __builtin_convertvector(b, U32x8)) >> 16,
                                   U16x8);
#endif
}

// Table reads at the eight indices of a vector (x86-64 has no gather before AVX2). The indices
// leave the vector unit in two 64-bit moves and, for 16-bit entries, each entry goes from memory
// straight into its lane: moving them lane by lane would queue on the shuffle unit, of which a
// core has only one or two.
#if defined(__SSE2__) && defined(__x86_64__)
#define KV_LANES_X86_64 1
inline void IndexHalves(U16x8 index, std::uint64_t& low, std::uint64_t& high)
{
    const __m128i indices = __m128i(index);
    low = std::uint64_t(_mm_cvtsi128_si64(indices));
    high = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(indices, indices)));
}
#endif

inline I16x8 Gather16(const std::uint16_t* table, U16x8 index)
{
#if defined(KV_LANES_X86_64)
    std::uint64_t low, high;
    IndexHalves(index, low, high);
    __m128i entries = _mm_cvtsi32_si128(table[low & 0xFFFF]);
    entries = _mm_insert_epi16(entries, table[(low >> 16) & 0xFFFF], 1);
    entries = _mm_insert_epi16(entries, table[(low >> 32) & 0xFFFF], 2);
    entries = _mm_insert_epi16(entries, table[low >> 48], 3);
    entries = _mm_insert_epi16(entries, table[high & 0xFFFF], 4);
    entries = _mm_insert_epi16(entries, table[(high >> 16) & 0xFFFF], 5);
    entries = _mm_insert_epi16(entries, table[(high >> 32) & 0xFFFF], 6);
    entries = _mm_insert_epi16(entries, table[high >> 48], 7);
    return I16x8(entries);
#else
    return I16x8{std::int16_t(table[index[0]]), std::int16_t(table[index[1]]), std::int16_t(table[index[2]]),
                 std::int16_t(table[index[3]]), std::int16_t(table[index[4]]), std::int16_t(table[index[5]]),
                 std::int16_t(table[index[6]]), std::int16_t(table[index[7]])};
#endif
}

inline I16x8 Gather16(const std::int16_t* table, U16x8 index)
{
    return Gather16(reinterpret_cast<const std::uint16_t*>(table), index);
}

// As Gather16 for 32-bit entries: lanes 0..3 of the index in low, 4..7 in high.
inline void Gather32(const std::uint32_t* table, U16x8 index, I32x4& low, I32x4& high)
{
#if defined(KV_LANES_X86_64)
    std::uint64_t first, second;
    IndexHalves(index, first, second);
    auto pair = [table](std::uint64_t at) {
        return _mm_cvtsi64_si128(
            std::int64_t(std::uint64_t(table[at & 0xFFFF]) | std::uint64_t(table[(at >> 16) & 0xFFFF]) << 32));
    };
    low = I32x4(_mm_unpacklo_epi64(pair(first), pair(first >> 32)));
    high = I32x4(_mm_unpacklo_epi64(pair(second), pair(second >> 32)));
#else
    low = I32x4{std::int32_t(table[index[0]]), std::int32_t(table[index[1]]), std::int32_t(table[index[2]]),
                std::int32_t(table[index[3]])};
    high = I32x4{std::int32_t(table[index[4]]), std::int32_t(table[index[5]]), std::int32_t(table[index[6]]),
                 std::int32_t(table[index[7]])};
#endif
}

// Four doubles of a table at the four 32-bit indices: lanes 0 and 1 in low, 2 and 3 in high.
inline void GatherDoubles(const double* table, I32x4 index, F64x2& low, F64x2& high)
{
#if defined(KV_LANES_X86_64)
    const __m128i indices = __m128i(index);
    const std::uint64_t first = std::uint64_t(_mm_cvtsi128_si64(indices));
    const std::uint64_t second = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(indices, indices)));
    low = F64x2{table[first & 0xFFFFFFFF], table[first >> 32]};
    high = F64x2{table[second & 0xFFFFFFFF], table[second >> 32]};
#else
    low = F64x2{table[index[0]], table[index[1]]};
    high = F64x2{table[index[2]], table[index[3]]};
#endif
}

// Eight bytes of a table at 32-bit indices (lanes 0..3 of low, then of high), into 16-bit lanes.
inline I16x8 GatherBytes(const unsigned char* table, I32x4 low, I32x4 high)
{
#if defined(KV_LANES_X86_64)
    std::uint64_t at[4];
    at[0] = std::uint64_t(_mm_cvtsi128_si64(__m128i(low)));
    at[1] = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(__m128i(low), __m128i(low))));
    at[2] = std::uint64_t(_mm_cvtsi128_si64(__m128i(high)));
    at[3] = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(__m128i(high), __m128i(high))));
    // Two entries at a time into one 32-bit lane pair.
    auto two = [table](std::uint64_t indices) {
        return int(table[indices & 0xFFFFFFFF]) | int(table[indices >> 32]) << 16;
    };
    return I16x8(I32x4{two(at[0]), two(at[1]), two(at[2]), two(at[3])});
#else
    return I16x8{table[low[0]], table[low[1]], table[low[2]], table[low[3]],
                 table[high[0]], table[high[1]], table[high[2]], table[high[3]]};
#endif
}


inline I16x8 Max(I16x8 a, I16x8 b)
{
    return a > b ? a : b;
}

inline I16x8 Min(I16x8 a, I16x8 b)
{
    return a < b ? a : b;
}

// Lanes 0 and 1, or 2 and 3, as doubles (exact).
inline F64x2 LowToDouble(I32x4 lanes)
{
#if defined(__SSE2__)
    return F64x2(_mm_cvtepi32_pd(__m128i(lanes)));
#else
    return __builtin_convertvector(__builtin_shufflevector(lanes, lanes, 0, 1), F64x2);
#endif
}

inline F64x2 HighToDouble(I32x4 lanes)
{
#if defined(__SSE2__)
    return F64x2(_mm_cvtepi32_pd(_mm_unpackhi_epi64(__m128i(lanes), __m128i(lanes))));
#else
    return __builtin_convertvector(__builtin_shufflevector(lanes, lanes, 2, 3), F64x2);
#endif
}

// Two pairs of doubles truncated into four 32-bit lanes (each value must lie within the int
// range).
inline I32x4 Truncate(F64x2 low, F64x2 high)
{
    return __builtin_shufflevector(__builtin_convertvector(low, I32x2), __builtin_convertvector(high, I32x2), 0, 1,
                                   2, 3);
}

} // namespace kvn::image::lanes
