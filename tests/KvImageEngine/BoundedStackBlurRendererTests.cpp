/*
 * Tests a rectangle-bounded stack blur by running it through the image processor into a
 * destination pre-filled with a marker byte, then comparing the whole buffer against an
 * independently built expectation. Expected clamps the rectangle to the image, derives row and
 * column insets from the render scale, and hands the resulting outer area and sampling band to the
 * reference blur. Because the comparison covers every byte, any write outside the rectangle shows
 * up as a lost marker. The remaining tests cover empty rectangles, sampling limited to the band,
 * radius zero, scaling by the downsample factor, odd render scales and non-eight-bit sources.
 */
#include "BlurReference.h"
#include "EngineTestSupport.h"

#include "KvImageEngine/Blurs/BoundedStackBlurRenderer.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvMaths/KvRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace enginetest;
using namespace kvn::image;
using kvn::maths::KvPoint2;
using kvn::maths::KvRect;

namespace {

// The destination fill: every byte the renderer must leave alone is expected to still hold this
// value.
constexpr unsigned char kUntouched = 0x5A;

// Pre-filling the destination lets the expected buffer start as all kUntouched and differ only
// where the blur writes.
RunOptions FreshDestination(KvDownsampleFactor factor = KvDownsampleNone)
{
    RunOptions options;
    options.factor = factor;
    options.destinationFill = kUntouched;
    return options;
}

RenderResult BoundedBlur(const KvImage8& source, unsigned int radius, const KvRect& bounds, double renderScale,
                         const RunOptions& options = FreshDestination())
{
    return RunProcessor(source, [&](KvImageProcessor& engine) {
        // Both direction flags are set; the test with both cleared expects the call to be refused.
        return engine.SetBoundedStackBlur(radius, true, true, KvChannelsColour, bounds, renderScale);
    }, options);
}

// The expected result written out independently: clamp the corners to the last pixel, the inset
// of each pass from its table, the middle pixel when the band is empty.
Bytes Expected(const KvImage8& source, unsigned int radius, const KvRect& bounds, double scale)
{
    const int w = int(source.Width()), h = int(source.Height());
    // Corners are clamped to the last pixel, e.g. Rect(-8, -3, 40, 30) on a 23 x 17 image becomes
    // (0, 0)-(22, 16).
    const int x1 = std::clamp(bounds.TopLeft().X(), 0, w - 1), x2 = std::clamp(bounds.BottomRight().X(), 0, w - 1);
    const int y1 = std::clamp(bounds.TopLeft().Y(), 0, h - 1), y2 = std::clamp(bounds.BottomRight().Y(), 0, h - 1);
    const Bytes untouched(source.BufferSize(), kUntouched);
    // A zero-width, zero-height or inverted rectangle after clamping expects no byte written at
    // all.
    if (x1 >= x2 || y1 >= y2)
        return untouched;
    // Rows need scale above 0.5 and columns above 0.3: at 1.0 the row inset is int(1.5) + 1 = 2;
    // at 0.4 rows get 0 and columns int(0.9) + 1 = 1.
    const int rowInset = scale > 0.5 ? int(scale + 0.5) + 1 : 0;
    const int columnInset = scale > 0.3 ? int(scale + 0.5) + 1 : 0;
    // The band lies one pixel inside each inset, e.g. Rect(2, 3, 18, 12) at scale 1 samples x
    // 5..15 and y 6..9.
    blurtest::BlurArea area{x1, y1, x2, y2, x1 + rowInset + 1, x2 - rowInset - 1, y1 + columnInset + 1,
                            y2 - columnInset - 1};
    // Rect(4, 3, 9, 8) at scale 1 gives sx1 7 > sx2 6, so both collapse to (4 + 9) / 2 = 6.
    if (area.sx1 > area.sx2)
        area.sx1 = area.sx2 = (x1 + x2) / 2;
    if (area.sy1 > area.sy2)
        area.sy1 = area.sy2 = (y1 + y2) / 2;
    // The radius is capped at the larger side: 60 on 23 x 17 becomes 23.
    const int r = int(std::min<unsigned int>(radius, unsigned(std::max(w, h))));
    return blurtest::ReferenceStackBlur(Pixels(source), w, h, r, 0, 4, area, untouched);
}

KvRect Rect(int x1, int y1, int x2, int y2)
{
    return KvRect(KvPoint2(x1, y1), KvPoint2(x2, y2));
}

struct BoundedCase
{
    const char* name;
    KvRect bounds;
    unsigned int radius;
    double scale;
};

} // namespace

// Each case checks the full buffer, so the same comparison covers the blurred area and the
// untouched surroundings.
TEST(BoundedStackBlurRendererTest, MatchesReferenceInsideAndNeverWritesOutside)
{
    const auto source = MakeNoiseImage(23, 17, 4);
    const BoundedCase cases[] = {
        {"whole image at full scale", Rect(0, 0, 23, 17), 3, 1.0},
        {"whole image at a quarter", Rect(0, 0, 23, 17), 2, 0.25},
        {"columns inset only", Rect(2, 1, 20, 15), 4, 0.4},
        {"exactly one half", Rect(2, 1, 20, 15), 1, 0.5},
        {"scale two", Rect(1, 2, 21, 16), 5, 2.0},
        {"reaching beyond the image", Rect(-8, -3, 40, 30), 3, 1.0},
        {"radius zero", Rect(3, 3, 19, 13), 0, 1.0},
        {"radius larger than the image", Rect(1, 1, 21, 15), 60, 1.0},
        {"two columns wide", Rect(5, 2, 6, 14), 2, 1.0},
        {"narrower than its margins", Rect(4, 3, 9, 8), 3, 1.0},
        {"band of a single pixel", Rect(4, 3, 10, 9), 3, 1.0},
        {"one row high", Rect(2, 7, 20, 8), 3, 0.25},
    };
    for (const BoundedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderResult result = BoundedBlur(*source, c.radius, c.bounds, c.scale);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.pixels, Expected(*source, c.radius, c.bounds, c.scale));
    }
}

// On 9 x 7, Rect(20, 20, 30, 30) clamps to (8, 6)-(8, 6) and Rect(-9, -9, -1, -1) to (0, 0)-(0,
// 0); both are empty, like the zero-width and inverted ones.
TEST(BoundedStackBlurRendererTest, EmptyOrInvertedRectanglesWriteNothing)
{
    const auto source = MakeNoiseImage(9, 7);
    const Bytes untouched(source->BufferSize(), kUntouched);
    for (const KvRect& bounds : {Rect(3, 1, 3, 6), Rect(1, 4, 8, 4), Rect(7, 1, 2, 6), Rect(20, 20, 30, 30),
                                 Rect(-9, -9, -1, -1), KvRect()}) {
        EXPECT_EQ(BoundedBlur(*source, 2, bounds, 1.0).pixels, untouched);
    }
    // A zero-width image must only succeed.
    const auto empty = MakeNoiseImage(0, 5);
    EXPECT_EQ(BoundedBlur(*empty, 2, Rect(0, 0, 5, 5), 1.0).status, 0);
}

// Whatever lies outside the sampling band (the margins and everything beyond the rectangle) does
// not reach the result.
TEST(BoundedStackBlurRendererTest, NothingOutsideTheBandIsSampled)
{
    const int w = 21, h = 15;
    const auto source = MakeNoiseImage(w, h, 8);
    auto changed = MakeNoiseImage(w, h, 8);
    const KvRect bounds = Rect(2, 3, 18, 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // This is the scale-1 band for these bounds: inset 2 plus one pixel on each side.
            const bool inBand = x >= 2 + 3 && x <= 18 - 3 && y >= 3 + 3 && y <= 12 - 3;
            if (!inBand)
                for (int c = 0; c < 4; ++c)
                    changed->Buffer()[(y * w + x) * 4 + c] ^= 0xFF;
        }
    // Inverting every byte outside the band must leave the result unchanged.
    EXPECT_EQ(BoundedBlur(*changed, 4, bounds, 1.0).pixels, BoundedBlur(*source, 4, bounds, 1.0).pixels);
}

TEST(BoundedStackBlurRendererTest, RadiusZeroKeepsTheBandAndFillsTheMarginFromIt)
{
    // A ramp along x: at a quarter scale the outermost column of each side repeats the band's edge,
    // at full scale the outer three do.
    Bytes bytes;
    // Only the first byte, blue in this order, carries the ramp 10 x.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            bytes.insert(bytes.end(), {static_cast<unsigned char>(10 * x), 0, 0, 255});
    const auto source = MakeImage(10, 3, bytes);
    // At 0.25 the row inset is 0, so the band is x 1..8 and only columns 0 and 9 repeat its edges,
    // 10 and 80; row 1 is read.
    const Bytes result = BoundedBlur(*source, 0, Rect(0, 0, 9, 2), 0.25).pixels;
    const int expectedBlue[10] = {10, 10, 20, 30, 40, 50, 60, 70, 80, 80};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(int(result[(10 + x) * 4]), expectedBlue[x]) << x;
    const Bytes fullScale = BoundedBlur(*source, 0, Rect(0, 0, 9, 2), 1.0).pixels;
    // At 1.0 the row inset is 2, so the band is x 3..6 and three columns on each side repeat 30
    // and 60.
    const int expectedFull[10] = {30, 30, 30, 30, 40, 50, 60, 60, 60, 60};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(int(fullScale[(10 + x) * 4]), expectedFull[x]) << x;
}

TEST(BoundedStackBlurRendererTest, SetCallScalesRadiusAndRectangleAndRefusesNoDirection)
{
    auto image = MakeNoiseImage(4, 4);
    KvImageProcessor processor(image.get(), image.get(), Tables(), KvDownsampleNone);
    const KvRect bounds = Rect(10, 20, 110, 220);
    // With neither direction requested the call is refused and nothing is queued.
    EXPECT_EQ(processor.SetBoundedStackBlur(3, false, false, KvChannelsAll, bounds, 1.0), kvn::KvInvalidArgument);
    EXPECT_EQ(processor.RenderQueueCount(), 0);

    // At a quarter: radius 10 becomes 2, (4, 6)-(90, 70) becomes (1, 1)-(22, 17).
    const auto source = MakeNoiseImage(29, 21, 6);
    const KvRect full = Rect(4, 6, 90, 70);
    const RenderResult quarter = RunProcessor(*source, [&](KvImageProcessor& engine) {
        return engine.SetBoundedStackBlur(10, true, false, KvChannelsAll, full, 0.6);
    }, FreshDestination(KvDownsampleQuarter));
    // The render scale 0.6 is not divided by the factor; only radius and rectangle are.
    EXPECT_EQ(quarter.pixels, Expected(*source, 2, Rect(1, 1, 22, 17), 0.6));
    // The caller's rectangle is unchanged by the call.
    EXPECT_EQ(full, Rect(4, 6, 90, 70));
}

TEST(BoundedStackBlurRendererTest, RenderScalesOutsideTheTableStaySafe)
{
    EXPECT_EQ(BoundedStackBlurRenderer::RowMargin(0.5), 0);
    EXPECT_EQ(BoundedStackBlurRenderer::ColumnMargin(0.5), 2);
    EXPECT_EQ(BoundedStackBlurRenderer::ColumnMargin(0.31), 1);
    EXPECT_EQ(BoundedStackBlurRenderer::RowMargin(1.49), 2);
    EXPECT_EQ(BoundedStackBlurRenderer::RowMargin(1.5), 3);
    // NaN fails the scale > 0.5 comparison, so it gets no margin.
    EXPECT_EQ(BoundedStackBlurRenderer::RowMargin(std::numeric_limits<double>::quiet_NaN()), 0);

    const auto source = MakeNoiseImage(13, 11, 2);
    const KvRect bounds = Rect(1, 1, 11, 9);
    for (double scale : {std::numeric_limits<double>::quiet_NaN(), 1e300, std::numeric_limits<double>::infinity(),
                         -5.0}) {
        SCOPED_TRACE(scale);
        // NaN and negative scales act like 0, no inset; huge or infinite ones like 100, whose
        // insets exceed these bounds so the band collapses to the middle pixel either way.
        const double tableScale = std::isnan(scale) || scale < 0 ? 0.0 : 100.0;
        EXPECT_EQ(BoundedBlur(*source, 2, bounds, scale).pixels, Expected(*source, 2, bounds, tableScale));
    }
}

TEST(BoundedStackBlurRendererTest, RefusesImagesThatAreNotEightBit)
{
    DeepImageStandIn deep(4, 4);
    auto destination = MakeFilledImage(4, 4, {1, 2, 3, 4});
    BoundedStackBlurRenderer renderer(2, true, true, KvChannelsAll, Rect(0, 0, 4, 4), 1.0);
    EXPECT_EQ(renderer.Type(), 1);
    // Setup and Render are called directly with a deep source; the destination must keep its fill.
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    EXPECT_EQ(Pixels(*destination), Pixels(*MakeFilledImage(4, 4, {1, 2, 3, 4})));
}
