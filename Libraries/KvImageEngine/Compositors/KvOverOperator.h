#pragma once

// The over operator of alpha compositing in the engine's 8-bit terms, shared by the layer and the
// light spill compositors: a painted colour at a coverage s lands on a background pixel of
// coverage ba; the coverages unite (AlphaChannelBlend) and each colour byte becomes
// (DivideBy255(ba) x (255 - s) x b + s x P) x Invert(united), truncated and limited to 255. It is
// computed in single precision with the float table entries, one rounding per operation and in
// this order: the rounding of those entries is part of the result.

#include "KvImageEngine/Compositors/KvBlendKernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image::blend {

// The tables of the over operator, fetched once on the calling thread.
struct OverTables
{
    const int* unite = nullptr;                 // AlphaChannelBlend: union of two coverages
    const unsigned char* premultiply = nullptr; // AlphaBlend: colour scaled by its alpha
    const float* divideBy255 = nullptr;
    const float* invert = nullptr;
    // DivideBy255(255) is exactly 1 and any coverage united with 255 is 255: over an opaque
    // background the operator needs no table but Invert(255).
    bool opaqueNeedsNoTables = false;
    // Checked on the tables' own float entries, so that whole groups can skip the arithmetic:
    // coverage 0 over an opaque pixel gives back every colour as it was, and full coverage gives
    // the painted colour exactly, with alpha 255, over any pixel.
    bool clearKeepsOpaque = false;
    bool fullCoverageCopies = false;
};

OverTables FetchOverTables(KvLookupTables& tables);

// 256 coverages: the integer part of alpha x factor, with the factor held to 0..1 (one that is not
// a number counts as 0), so a coverage can index a table whatever factor the caller passed.
void FillCoverageTable(double factor, unsigned char coverage[256]);

// One background pixel (colour bytes 0..2, alpha byte 3), given the non-zero union.
inline void PaintOver(unsigned char* background, int strength, int united, const unsigned char* painted,
                      const OverTables& tables)
{
    const float keep = tables.divideBy255[background[3]] * static_cast<float>(255 - strength);
    const float inverse = tables.invert[united];
    for (int c = 0; c < 3; ++c) {
        const float mixed = keep * static_cast<float>(background[c]) + static_cast<float>(strength * painted[c]);
        const int value = static_cast<int>(mixed * inverse);
        background[c] = static_cast<unsigned char>(value > 255 ? 255 : value);
    }
    background[3] = static_cast<unsigned char>(united);
}

// One pixel of a run: painted holds the colour to paint in bytes 0..2 and the alpha that gives its
// coverage in byte 3. Where both coverages are 0 the background stays, or with CopyClear takes the
// layer pixel as it is.
template <bool CopyClear>
inline void CompositeOverPixel(const unsigned char* painted, const unsigned char* layer, unsigned char* background,
                               const unsigned char* coverage, const OverTables& tables)
{
    const int strength = coverage[painted[3]];
    const int united = tables.unite[(background[3] << 8) | strength];
    if (united != 0)
        PaintOver(background, strength, united, painted, tables);
    else if constexpr (CopyClear)
        std::memcpy(background, layer, 4);
}

// A run of pixels, four at a time: the pixels of a group go through the operator side by side,
// lane by lane, with the per-pixel table entries gathered into vectors. Each lane rounds exactly
// as the scalar operation would, so the bytes equal CompositeOverPixel's.
template <bool CopyClear>
void CompositeOverRun(const unsigned char* painted, const unsigned char* layer, unsigned char* background,
                      std::size_t pixels, const unsigned char* coverage, const OverTables& tables)
{
    const float opaqueInverse = tables.invert[255];
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const unsigned char* paint = painted + 4 * p;
        unsigned char* target = background + 4 * p;
        const int s0 = coverage[paint[3]], s1 = coverage[paint[7]], s2 = coverage[paint[11]], s3 = coverage[paint[15]];
        const bool opaqueGroup = (target[3] & target[7] & target[11] & target[15]) == 255;
        if (tables.fullCoverageCopies && (s0 & s1 & s2 & s3) == 255) {
            U32x4 colour;
            std::memcpy(&colour, paint, 16);
            const U32x4 out = (colour & 0x00FFFFFFu) | 0xFF000000u;
            std::memcpy(target, &out, 16);
            continue;
        }
        if (tables.clearKeepsOpaque && opaqueGroup && (s0 | s1 | s2 | s3) == 0)
            continue;
        const I32x4 strength = {s0, s1, s2, s3};
        const I32x4 remaining = 255 - strength;
        I32x4 united;
        F32x4 keep;
        F32x4 inverse;
        if (tables.opaqueNeedsNoTables && opaqueGroup) {
            united = I32x4{255, 255, 255, 255};
            keep = __builtin_convertvector(remaining, F32x4);
            inverse = F32x4{opaqueInverse, opaqueInverse, opaqueInverse, opaqueInverse};
        } else {
            united = I32x4{tables.unite[(target[3] << 8) | strength[0]], tables.unite[(target[7] << 8) | strength[1]],
                           tables.unite[(target[11] << 8) | strength[2]], tables.unite[(target[15] << 8) | strength[3]]};
            if ((united[0] == 0) | (united[1] == 0) | (united[2] == 0) | (united[3] == 0)) {
                for (int i = 0; i < 4; ++i)
                    CompositeOverPixel<CopyClear>(paint + 4 * i, layer + 4 * (p + i), target + 4 * i, coverage, tables);
                continue;
            }
            const F32x4 backgroundShare = {tables.divideBy255[target[3]], tables.divideBy255[target[7]],
                                           tables.divideBy255[target[11]], tables.divideBy255[target[15]]};
            keep = backgroundShare * __builtin_convertvector(remaining, F32x4);
            inverse = F32x4{tables.invert[united[0]], tables.invert[united[1]], tables.invert[united[2]],
                            tables.invert[united[3]]};
        }
        U32x4 base, colour;
        std::memcpy(&base, target, 16);
        std::memcpy(&colour, paint, 16);
        const F32x4 strengthF = __builtin_convertvector(strength, F32x4);
        U32x4 out = __builtin_convertvector(united, U32x4) << 24;
#pragma GCC unroll 3
        for (int shift = 0; shift < 24; shift += 8) {
            const F32x4 b = __builtin_convertvector(ChannelOf(base, shift), F32x4);
            const F32x4 paintValue = __builtin_convertvector(ChannelOf(colour, shift), F32x4);
            // s x P is exact in single precision, so it equals the integer product converted.
            const I32x4 value = __builtin_convertvector((keep * b + strengthF * paintValue) * inverse, I32x4);
            const I32x4 limited = value > 255 ? I32x4{255, 255, 255, 255} : value;
            out |= U32x4(limited) << shift;
        }
        std::memcpy(target, &out, 16);
    }
    for (; p < pixels; ++p)
        CompositeOverPixel<CopyClear>(painted + 4 * p, layer + 4 * p, background + 4 * p, coverage, tables);
}

} // namespace kvn::image::blend
