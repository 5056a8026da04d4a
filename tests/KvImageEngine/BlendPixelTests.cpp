#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Compositors/BlendPixel.h"

#include <gtest/gtest.h>

namespace {

using namespace kvn::image;
using enginetest::Tables;

struct BlendPixelCase
{
    int base;
    int top;
    int mode;
    int strength;
    int expected;
};

TEST(BlendPixel, WorkedValues)
{
    const BlendPixelCase cases[] = {
        // Normal: the shift floors, so 255 stops one short going up but not going down.
        {0, 255, BlendNormal, 256, 255},
        {0, 255, BlendNormal, 255, 254},
        {0, 255, BlendNormal, 128, 127},
        {0, 255, BlendNormal, 0, 0},
        {255, 0, BlendNormal, 1, 254},
        {255, 0, BlendNormal, 255, 0},
        // Add saturates before weighting.
        {200, 100, BlendAdd, 256, 255},
        {200, 100, BlendAdd, 128, 227},
        // Replace ignores the strength.
        {200, 100, BlendReplace, 0, 100},
        {200, 100, BlendReplace, 256, 100},
        // Unknown values, negative ones too, are Normal.
        {0, 255, 42, 255, 254},
        {0, 255, -1, 128, 127},
        // Multiply is read (top, base): (147, 85) is 48, one below the exact product.
        {85, 147, BlendMultiply, 256, 48},
        {147, 85, BlendMultiply, 256, 49},
    };
    for (const BlendPixelCase& c : cases)
        EXPECT_EQ(BlendPixel(c.base, c.top, static_cast<KvBlendMode>(c.mode), c.strength, Tables()), c.expected)
            << "base " << c.base << " top " << c.top << " mode " << c.mode << " strength " << c.strength;
}

// Each table mode reads its own table at (top, base) and moves the base toward it.
TEST(BlendPixel, TableModesReadTheirTableTopFirst)
{
    using Lookup = unsigned char (kvn::KvLookupTables::*)(unsigned char, unsigned char);
    const std::pair<KvBlendMode, Lookup> modes[] = {
        {BlendColorBurn, &kvn::KvLookupTables::ColorBurnBlend},   {BlendColorDodge, &kvn::KvLookupTables::ColorDodgeBlend},
        {BlendDarken, &kvn::KvLookupTables::DarkenBlend},         {BlendDifference, &kvn::KvLookupTables::DifferenceBlend},
        {BlendExclusion, &kvn::KvLookupTables::ExclusionBlend},   {BlendHardLight, &kvn::KvLookupTables::HardLightBlend},
        {BlendLighten, &kvn::KvLookupTables::LightenBlend},       {BlendMultiply, &kvn::KvLookupTables::MultiplyBlend},
        {BlendOverlay, &kvn::KvLookupTables::OverlayBlend},       {BlendScreen, &kvn::KvLookupTables::ScreenBlend},
        {BlendSoftLight, &kvn::KvLookupTables::SoftLightBlend},
    };
    for (const auto& [mode, lookup] : modes) {
        int mismatches = 0;
        for (int top = 0; top < 256; top += 3)
            for (int base = 0; base < 256; base += 5) {
                const int blended = (Tables().*lookup)(static_cast<unsigned char>(top), static_cast<unsigned char>(base));
                mismatches += BlendPixel(base, top, mode, 256, Tables()) != blended;
                mismatches += BlendPixel(base, top, mode, 100, Tables()) != base + ((100 * (blended - base)) >> 8);
            }
        EXPECT_EQ(mismatches, 0) << "mode " << mode;
    }
}

TEST(BlendPixel, ValuesOutsideAByteNeverIndexOutsideATable)
{
    // The exported call takes any int; a table mode reads its table at the nearest byte values.
    EXPECT_EQ(BlendPixel(-40, 300, BlendLighten, 256, Tables()), 255);
    EXPECT_EQ(BlendPixel(900, -7, BlendDarken, 256, Tables()), 0);
}

} // namespace
