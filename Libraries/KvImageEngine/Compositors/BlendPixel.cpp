/*
 * Blends one channel of a top layer over a base value: the mode is resolved to a kind and, for
 * table modes, a 65536-entry lookup table from the shared tables, and then the base is weighted
 * toward the blended value with the shared kernel.
 */
#include "KvImageEngine/Compositors/BlendPixel.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"

namespace kvn::image {

namespace blend {

ResolvedBlend ResolveBlendMode(KvBlendMode mode, KvLookupTables& tables)
{
    // Casting to unsigned makes a negative mode compare as a large value, so it reaches the
    // default branch.
    switch (static_cast<unsigned int>(mode)) {
    case BlendReplace:
        return {BlendKind::Replace, nullptr};
    case BlendAdd:
        return {BlendKind::Add, nullptr};
    case BlendColorBurn:
        return {BlendKind::Table, tables.ColorBurnBlendTable()};
    case BlendColorDodge:
        return {BlendKind::Table, tables.ColorDodgeBlendTable()};
    case BlendDarken:
        return {BlendKind::Table, tables.DarkenBlendTable()};
    case BlendDifference:
        return {BlendKind::Table, tables.DifferenceBlendTable()};
    case BlendExclusion:
        return {BlendKind::Table, tables.ExclusionBlendTable()};
    case BlendHardLight:
        return {BlendKind::Table, tables.HardLightBlendTable()};
    case BlendLighten:
        return {BlendKind::Table, tables.LightenBlendTable()};
    case BlendMultiply:
        return {BlendKind::Table, tables.MultiplyBlendTable()};
    case BlendOverlay:
        return {BlendKind::Table, tables.OverlayBlendTable()};
    case BlendScreen:
        return {BlendKind::Table, tables.ScreenBlendTable()};
    case BlendSoftLight:
        return {BlendKind::Table, tables.SoftLightBlendTable()};
    default:
        return {BlendKind::Normal, nullptr};
    }
}

} // namespace blend

int BlendPixel(int base, int top, KvBlendMode mode, int strength, KvLookupTables& tables)
{
    const blend::ResolvedBlend resolved = blend::ResolveBlendMode(mode, tables);
    if (resolved.kind == blend::BlendKind::Replace)
        return top;
    if (resolved.kind == blend::BlendKind::Table) {
        // An exported call can be handed any int: only 8-bit values may index a table.
        const int row = top < 0 ? 0 : top > 255 ? 255 : top;
        const int column = base < 0 ? 0 : base > 255 ? 255 : base;
        // Only the table indices are clamped, and base enters Weighted unclamped. For example,
        // base 100, table value 200 and strength 128 give 100 + ((128 x 100) >> 8) = 150.
        return blend::Weighted(base, blend::TableBlend{resolved.table}(row, column), strength);
    }
    int result = base;
    // Only Normal and Add reach this line, and WithBlend calls the lambda for both, so result is
    // always overwritten. For example, Add with top 200 and base 100 sums to 300 and clamps to
    // 255; at strength 256 that gives 100 + ((256 x 155) >> 8) = 255.
    blend::WithBlend(resolved, [&](auto blendOf) { result = blend::Weighted(base, blendOf(top, base), strength); });
    return result;
}

} // namespace kvn::image
