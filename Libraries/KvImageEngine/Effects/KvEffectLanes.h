#pragma once

// Vector pieces of the lens effects' pixel loops (the compiler's vector extensions, so that -O2
// code is vector code). Every lane computes exactly what the scalar expression would: the same
// IEEE operations in the same order, and integer arithmetic as in blend::Weighted.

#include "KvImageEngine/Compositors/KvBlendKernel.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvn::image::effects {

using F64x2 = double __attribute__((vector_size(16)));

// Correctly rounded in both forms, so the lanes equal std::sqrt.
inline F64x2 SquareRoot(F64x2 value)
{
#if defined(__SSE2__)
    return F64x2(_mm_sqrt_pd(__m128d(value)));
#else
    return F64x2{std::sqrt(value[0]), std::sqrt(value[1])};
#endif
}

// destination = source + floor(weight x (target - source) / 256) for all four bytes of each pixel,
// one weight per pixel. destination may be source.
inline void MixTowardByWeight(const unsigned char* source, const unsigned char* target, unsigned char* destination,
                              const unsigned char* weights, std::size_t pixels)
{
    using blend::I32x4;
    using blend::U32x4;
    const bool inPlace = source == destination;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const I32x4 weight = {weights[p], weights[p + 1], weights[p + 2], weights[p + 3]};
        if ((weight[0] | weight[1] | weight[2] | weight[3]) == 0) {
            if (!inPlace)
                std::memcpy(destination + 4 * p, source + 4 * p, 16);
            continue;
        }
        U32x4 from, toward;
        std::memcpy(&from, source + 4 * p, 16);
        std::memcpy(&toward, target + 4 * p, 16);
        U32x4 out = {0, 0, 0, 0};
#pragma GCC unroll 4
        for (int shift = 0; shift < 32; shift += 8)
            out |= U32x4(blend::Weighted(blend::ChannelOf(from, shift), blend::ChannelOf(toward, shift), weight))
                   << shift;
        std::memcpy(destination + 4 * p, &out, 16);
    }
    for (; p < pixels; ++p)
        for (int c = 0; c < 4; ++c)
            destination[4 * p + c] = static_cast<unsigned char>(
                blend::Weighted(source[4 * p + c], target[4 * p + c], weights[p]));
}

} // namespace kvn::image::effects
