#pragma once

// Inline pieces of the blend modes shared by BlendPixel and the compositors' pixel loops. The
// loops resolve the mode once per step and run a loop instantiated for its kind, so the inner work
// per channel is one lookup, one multiplication and one shift. Every piece also exists for four
// pixels side by side (one lane per pixel, one channel at a time), with the same integer results.

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Core/VectorLanes.h"

#include <cstdint>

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

using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using I32x4 = lanes::I32x4;
using F32x4 = float __attribute__((vector_size(16)));

// One byte of each of four pixels read as one 32-bit word each (shift 0 blue .. 24 alpha).
inline I32x4 ChannelOf(U32x4 pixels, int shift)
{
    return I32x4((pixels >> shift) & 0xFF);
}

// base + ((strength x (target - base)) >> 8); the arithmetic shift rounds toward minus infinity.
inline int Weighted(int base, int target, int strength)
{
    return base + ((strength * (target - base)) >> 8);
}

inline I32x4 Weighted(I32x4 base, I32x4 target, I32x4 strength)
{
    return base + ((strength * (target - base)) >> 8);
}

struct NormalBlend
{
    int operator()(int top, int) const { return top; }
    I32x4 operator()(I32x4 top, I32x4) const { return top; }
};

struct AddBlend
{
    int operator()(int top, int base) const
    {
        const int sum = top + base;
        return sum > 255 ? 255 : sum;
    }
    I32x4 operator()(I32x4 top, I32x4 base) const
    {
        const I32x4 sum = top + base;
        return sum > 255 ? I32x4{255, 255, 255, 255} : sum;
    }
};

struct TableBlend
{
    const unsigned char* table;
    int operator()(int top, int base) const { return table[(top << 8) | base]; }
    I32x4 operator()(I32x4 top, I32x4 base) const
    {
        const I32x4 index = (top << 8) | base;
        return I32x4{table[index[0]], table[index[1]], table[index[2]], table[index[3]]};
    }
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

} // namespace kvn::image::blend
