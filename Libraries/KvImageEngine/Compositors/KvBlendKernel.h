#pragma once

// Inline pieces of the blend modes shared by BlendPixel and the compositors' pixel loops. The
// loops resolve the mode once per step and run a loop instantiated for its kind, so the inner work
// per channel is one lookup, one multiplication and one shift.

#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image::blend {

enum class BlendKind { Replace, Normal, Add, Table };

struct ResolvedBlend
{
    BlendKind kind = BlendKind::Normal;
    const unsigned char* table = nullptr; // (top, base) table of a table mode
};

// Picks the kind of a mode and, for the table modes, its table (which gets built if needed).
// Values above BlendReplace, negative ones included, are BlendNormal.
ResolvedBlend ResolveBlendMode(KvBlendMode mode, KvLookupTables& tables);

// base + ((strength x (target - base)) >> 8); the arithmetic shift rounds toward minus infinity.
inline int Weighted(int base, int target, int strength)
{
    return base + ((strength * (target - base)) >> 8);
}

struct NormalBlend
{
    int operator()(int top, int) const { return top; }
};

struct AddBlend
{
    int operator()(int top, int base) const
    {
        const int sum = top + base;
        return sum > 255 ? 255 : sum;
    }
};

struct TableBlend
{
    const unsigned char* table;
    int operator()(int top, int base) const { return table[(top << 8) | base]; }
};

// Calls body with the blend functor of a resolved kind; Replace is the caller's business and is
// handed on as BlendNormal.
template <class Body>
void WithBlend(const ResolvedBlend& blend, Body&& body)
{
    switch (blend.kind) {
    case BlendKind::Add:
        body(AddBlend{});
        break;
    case BlendKind::Table:
        body(TableBlend{blend.table});
        break;
    case BlendKind::Replace:
    case BlendKind::Normal:
        body(NormalBlend{});
        break;
    }
}

// The tables of the over operator, fetched once on the calling thread.
struct OverTables
{
    const int* unite = nullptr;               // AlphaChannelBlend: union of two coverages
    const unsigned char* premultiply = nullptr; // AlphaBlend: colour scaled by its alpha
    const float* divideBy255 = nullptr;
    const float* invert = nullptr;
};

OverTables FetchOverTables(KvLookupTables& tables);

// Writes the over operator's result into one background pixel (colour bytes 0..2, alpha byte 3)
// for a painted colour at coverage strength over the background's own coverage, given their
// non-zero union. Single precision with the float table entries, one rounding per operation and
// in this order: the rounding of those entries is part of the result.
inline void PaintOver(unsigned char* background, int strength, int united, const int painted[3],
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

// 256 coverages: the integer part of alpha x factor, with the factor held to 0..1 (one that is not
// a number counts as 0), so a coverage can index a table whatever factor the caller passed.
void FillCoverageTable(double factor, unsigned char coverage[256]);

} // namespace kvn::image::blend
