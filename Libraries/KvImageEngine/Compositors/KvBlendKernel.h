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

} // namespace kvn::image::blend
