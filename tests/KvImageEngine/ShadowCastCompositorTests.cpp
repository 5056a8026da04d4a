/*
 * Tests the shadow-cast compositor. It warps a layer's alpha from a rectangle onto a
 * quadrilateral, may blur it, and paints the shadow colour over the background with a blend mode,
 * an opacity and an alpha rule. Shadow bundles every argument of AddShadowCastLayer. Queue turns a
 * Shadow into a queue step for compositortest::RunCompositor. WarpedAlpha builds the operation
 * directly, runs its Setup against a cleared background and returns the coverage produced. The
 * cases cover sampling, worked pixels, blend modes, warp placement, perspective, blur, degenerate
 * shapes, blur scaling, worker counts and a background of another depth.
 */
#include "KvImageEngine/BlurReference.h"
#include "KvImageEngine/CompositorTestSupport.h"

#include "KvImageEngine/Compositors/ShadowCastCompositor.h"
#include "KvMaths/KvQuad.h"
#include "KvMaths/KvRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using compositortest::RunCompositor;
using enginetest::Bytes;
using enginetest::MakeFilledImage;
using enginetest::MakeImage;
using enginetest::MakeNoiseImage;
using kvn::maths::KvPoint2;
using kvn::maths::KvQuad;
using kvn::maths::KvRect;

KvQuad QuadOf(const KvRect& rect)
{
    // Corners go top-left, top-right, bottom-right, bottom-left, the same order the rectangle
    // uses, so a rect and its own QuadOf give an identity warp.
    return KvQuad(rect.TopLeft(), rect.TopRight(), rect.BottomRight(), rect.BottomLeft());
}

struct Shadow
{
    KvRect rect;
    KvQuad quad;
    unsigned int blur = 0;
    double opacity = 1.0;
    KvPixel8_RGB colour{0, 0, 0};
    KvBlendMode mode = BlendNormal;
    bool keepAlpha = false;
    // 0 samples bilinearly; previews take the nearest pixel.
    KvDownsampleFactor sampling = KvDownsampleQuarter;
};

compositortest::QueueFunction Queue(const std::shared_ptr<KvImage8>& layer, const Shadow& s)
{
    // Copies layer and s into the closure, so it can run after the caller's Shadow is gone.
    return [layer, s](KvImageCompositor& compositor) {
        return compositor.AddShadowCastLayer(layer, s.rect, s.quad, s.blur, s.opacity, s.colour, s.mode, s.keepAlpha,
                                             s.sampling);
    };
}

// The shadow's coverage of a background of this size, straight from the operation's Setup.
Bytes WarpedAlpha(const std::shared_ptr<KvImage8>& layer, const Shadow& s, unsigned int width, unsigned int height,
                  int workers = 3)
{
    // The forced worker count holds until this function returns, which covers Setup, so coverage
    // can be compared across counts.
    enginetest::ScopedWorkerCount forced(workers);
    auto background = std::make_shared<KvImage8>(width, height, KvChannelOrderBGRA, true);
    ShadowCastCompositor shadow(layer.get(), s.rect, s.quad, s.blur, s.opacity, s.colour, s.mode, s.keepAlpha,
                                s.sampling, enginetest::Tables(), kvtl::CPUExtensions{});
    shadow.Setup(background.get());
    // A null coverage pointer, as for a shape without area, comes back as an empty vector.
    if (!shadow.WarpedAlpha())
        return {};
    // One coverage byte per background pixel, width × height in all.
    return Bytes(shadow.WarpedAlpha(), shadow.WarpedAlpha() + std::size_t(width) * height);
}

TEST(ShadowCastCompositor, BilinearSampling)
{
    // A 3 x 2 layer with alphas 10, 20, 30 in the top row and 40, 50, 60 in the bottom row; only
    // byte 3 of each pixel matters here.
    const Bytes pixels{0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0, 60};
    struct Case
    {
        double u, v;
        int expected;
    };
    // Coordinates two or more pixels out, a huge v and NaN must all give 0.
    const Case cases[] = {
        {0, 0, 10}, {2, 0, 30}, {0, 1, 40}, {2, 1, 60}, {1, 1, 50}, // exact at whole pixels, edges included
        {0.5, 0, 15}, {0.5, 0.5, 30},                                // (45 + 15) / 2
        {-0.5, 0, 5}, {2.5, 1, 30}, {1, 1.5, 25},                   // half a pixel beyond: outside counts as 0
        {-2.5, 0, 0}, {5.0, 0, 0},  {1, 1e300, 0}, {std::nan(""), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BilinearInterpolateAlphaChannel(pixels.data(), c.u, c.v, 3, 2), c.expected) << c.u << ", " << c.v;
    const Bytes edge{0, 0, 0, 200};
    // A 1 x 1 layer: half a pixel to the left of alpha 200 gives (0 + 200)/2 = 100.
    EXPECT_EQ(BilinearInterpolateAlphaChannel(edge.data(), -0.5, 0, 1, 1), 100);
}

// A layer of one alpha everywhere cast onto itself (nearest sampling, identity corners): inside, the
// coverage is that alpha, and the pixel (4, 3) shows what the blend makes of a background pixel.
Bytes ShadowPixel(int layerAlpha, const Bytes& background, const Shadow& base)
{
    auto layer = MakeFilledImage(9, 7, {1, 2, 3, static_cast<unsigned char>(layerAlpha)});
    auto target = MakeFilledImage(9, 7, {background[0], background[1], background[2], background[3]});
    // Only rect and quad are overridden; the other fields come from the caller's Shadow.
    Shadow s = base;
    s.rect = KvRect(KvPoint2(0, 0), KvPoint2(8, 6));
    s.quad = QuadOf(s.rect);
    const Bytes out = RunCompositor(*target, Queue(layer, s)).pixels;
    // Offset 4·(3·9 + 4) is pixel (4, 3) in rows of 9 pixels; the slice holds its four bytes.
    return Bytes(out.begin() + 4 * (3 * 9 + 4), out.begin() + 4 * (3 * 9 + 5));
}

TEST(ShadowCastCompositor, WorkedPixels)
{
    Shadow black;
    Shadow kept = black;
    kept.keepAlpha = true;
    Shadow coloured = black;
    // The colour is given as red, green, blue. The BGRA output therefore lists it reversed, as 30,
    // 20, 10.
    coloured.colour = KvPixel8_RGB{10, 20, 30};
    Shadow half = black;
    half.opacity = 0.5;
    struct Case
    {
        const char* what;
        int layerAlpha;
        Bytes background;
        Shadow shadow;
        Bytes expected;
    };
    // Worked numbers: half coverage leaves 200·(255 − 128)/255 ≈ 99.6, stored as 99. On background
    // alpha 128, the alphas unite to 128 + 128 − 128·128/255 ≈ 192. Opacity 0.5 gives strength 127
    // and leaves 200·128/255 ≈ 100.
    const Case cases[] = {
        {"full shadow on an opaque background", 255, {200, 100, 50, 255}, black, {0, 0, 0, 255}},
        {"half coverage", 128, {200, 200, 200, 255}, black, {99, 99, 99, 255}},
        {"half coverage keeps alpha 255 anyway", 128, {200, 200, 200, 255}, kept, {99, 99, 99, 255}},
        {"alphas unite", 128, {200, 200, 200, 128}, black, {66, 66, 66, 192}},
        {"alphas unite, alpha kept", 128, {200, 200, 200, 128}, kept, {66, 66, 66, 128}},
        {"transparent background takes the colour", 128, {50, 60, 70, 0}, coloured, {30, 20, 10, 128}},
        {"opacity scales the coverage: 127", 255, {200, 200, 200, 255}, half, {100, 100, 100, 255}},
        {"no coverage, no background alpha", 0, {50, 60, 70, 0}, black, {50, 60, 70, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowPixel(c.layerAlpha, c.background, c.shadow), c.expected) << c.what;
}

// The painted colour blends the shadow colour with the background premultiplied by its alpha;
// modes without a rule of their own paint the colour itself.
TEST(ShadowCastCompositor, BlendModes)
{
    auto& tables = enginetest::Tables();
    const Bytes background{90, 160, 230, 200};
    const int colour[3] = {40, 120, 250}; // blue, green, red
    for (int mode = 0; mode <= 14; ++mode) {
        Shadow s;
        s.colour = KvPixel8_RGB{250, 120, 40};
        s.mode = static_cast<KvBlendMode>(mode);
        int painted[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned char top = static_cast<unsigned char>(colour[c]);
            const unsigned char base = tables.AlphaBlend(background[c], background[3]);
            switch (mode) {
            // Add is clipped at 255.
            case BlendAdd: painted[c] = std::min(255, top + base); break;
            case BlendDarken: painted[c] = tables.DarkenBlend(top, base); break;
            case BlendMultiply: painted[c] = tables.MultiplyBlend(top, base); break;
            case BlendOverlay: painted[c] = tables.OverlayBlend(top, base); break;
            case BlendScreen: painted[c] = tables.ScreenBlend(top, base); break;
            case BlendSoftLight: painted[c] = tables.SoftLightBlend(top, base); break;
            default: painted[c] = top; break;
            }
        }
        Bytes expected = background;
        // A layer alpha of 150 at full opacity gives coverage 150. AlphaChannelBlend(200, 150)
        // supplies the united alpha that ReferenceOver writes.
        const int strength = 150;
        compositortest::ReferenceOver(expected.data(), strength, tables.AlphaChannelBlend(200, strength), painted);
        EXPECT_EQ(ShadowPixel(strength, background, s), expected) << "mode " << mode;
    }
}

// The corners of the rectangle land on the same-named corners of the quadrilateral.
TEST(ShadowCastCompositor, WarpCarriesTheLayerOntoTheQuadrilateral)
{
    Bytes pixels(6 * 6 * 4, 0);
    pixels[(3 * 6 + 2) * 4 + 3] = 255; // the layer's alpha sits at (2, 3)
    auto layer = MakeImage(6, 6, pixels);
    Shadow s;
    s.rect = KvRect(KvPoint2(0, 0), KvPoint2(5, 5));

    // The rectangle is moved by (7, 2), so the alpha at (2, 3) lands at (9, 5), index 5·16 + 9.
    s.quad = QuadOf(KvRect(KvPoint2(7, 2), KvPoint2(12, 7)));
    Bytes expected(16 * 12, 0);
    expected[5 * 16 + 9] = 255;
    EXPECT_EQ(WarpedAlpha(layer, s, 16, 12), expected) << "moved by (7, 2)";

    // Top-left and top-right are swapped, so column x goes to 5 − x and (2, 3) lands at (3, 3).
    s.quad = KvQuad(KvPoint2(5, 0), KvPoint2(0, 0), KvPoint2(0, 5), KvPoint2(5, 5));
    expected.assign(6 * 6, 0);
    expected[3 * 6 + 3] = 255;
    EXPECT_EQ(WarpedAlpha(layer, s, 6, 6), expected) << "left and right exchanged";
}

// An opaque layer cast into a trapezoid: full coverage well inside it, none well outside.
TEST(ShadowCastCompositor, PerspectiveQuadrilateral)
{
    auto layer = MakeFilledImage(20, 10, {0, 0, 0, 255});
    Shadow s;
    s.rect = KvRect(KvPoint2(0, 0), KvPoint2(19, 9));
    // The top edge runs from x = 10 to 20 at y = 2, and the bottom edge from 2 to 28 at y = 12.
    // Both samplings must agree at these probe points.
    s.quad = KvQuad(KvPoint2(10, 2), KvPoint2(20, 2), KvPoint2(28, 12), KvPoint2(2, 12));
    for (KvDownsampleFactor sampling : {KvDownsampleNone, KvDownsampleQuarter}) {
        s.sampling = sampling;
        const Bytes alpha = WarpedAlpha(layer, s, 40, 20);
        ASSERT_EQ(alpha.size(), 40u * 20u);
        auto at = [&](int x, int y) { return int(alpha[y * 40 + x]); };
        EXPECT_EQ(at(15, 4), 255);
        EXPECT_EQ(at(15, 10), 255);
        EXPECT_EQ(at(5, 10), 255);
        EXPECT_EQ(at(25, 10), 255);
        EXPECT_EQ(at(15, 0), 0);
        EXPECT_EQ(at(2, 3), 0);
        EXPECT_EQ(at(38, 18), 0) << "beyond the layer's sampling bounds";
    }
}

TEST(ShadowCastCompositor, BlurSoftensTheWarpedAlpha)
{
    auto layer = MakeNoiseImage(9, 8, 21);
    Shadow s;
    s.rect = KvRect(KvPoint2(1, 1), KvPoint2(7, 6));
    s.quad = KvQuad(KvPoint2(3, 2), KvPoint2(12, 1), KvPoint2(13, 10), KvPoint2(2, 9));
    s.sampling = KvDownsampleNone;
    const Bytes hard = WarpedAlpha(layer, s, 15, 13);
    s.blur = 3;
    const Bytes soft = WarpedAlpha(layer, s, 15, 13);
    // The reference blurs byte 3 of four-byte pixels.
    Bytes wide(hard.size() * 4, 0);
    for (std::size_t i = 0; i < hard.size(); ++i)
        wide[4 * i + 3] = hard[i];
    // Blurring the hard coverage with the reference must reproduce the compositor's soft coverage
    // byte for byte.
    const Bytes blurred = blurtest::ReferenceStackBlur(wide, 15, 13, 3, 3, 1, blurtest::WholeArea(15, 13), wide);
    Bytes expected(hard.size());
    for (std::size_t i = 0; i < hard.size(); ++i)
        expected[i] = blurred[4 * i + 3];
    EXPECT_EQ(soft, expected);
    // Makes sure the blur changed something, so that equality above cannot come from a blur that
    // did nothing.
    EXPECT_NE(soft, hard);
}

// No area, no shadow: the background stays exactly as it was and no coverage is made.
TEST(ShadowCastCompositor, DegenerateShapesCastNoShadow)
{
    auto layer = MakeFilledImage(6, 6, {0, 0, 0, 255});
    auto background = MakeNoiseImage(7, 5, 4);
    const KvRect rect(KvPoint2(0, 0), KvPoint2(5, 5));
    struct Case
    {
        const char* what;
        KvRect rect;
        KvQuad quad;
    };
    // Each shape has no area: corners collapsed to a point, corners on a line, three corners in a
    // row, or a rect of zero width or height.
    const Case cases[] = {
        {"quadrilateral on one point", rect, KvQuad(KvPoint2(2, 2), KvPoint2(2, 2), KvPoint2(2, 2), KvPoint2(2, 2))},
        {"quadrilateral on a line", rect, KvQuad(KvPoint2(0, 1), KvPoint2(6, 1), KvPoint2(6, 1), KvPoint2(0, 1))},
        {"three corners in a row", rect, KvQuad(KvPoint2(0, 0), KvPoint2(3, 0), KvPoint2(6, 0), KvPoint2(3, 4))},
        {"rectangle without width", KvRect(KvPoint2(2, 0), KvPoint2(2, 5)), QuadOf(rect)},
        {"rectangle without height", KvRect(KvPoint2(0, 3), KvPoint2(5, 3)), QuadOf(rect)},
    };
    for (const Case& c : cases) {
        Shadow s;
        s.rect = c.rect;
        s.quad = c.quad;
        // A nonzero blur is requested too, and the no-shadow result must still hold.
        s.blur = 2;
        s.sampling = KvDownsampleNone;
        EXPECT_TRUE(WarpedAlpha(layer, s, 7, 5).empty()) << c.what;
        const auto run = RunCompositor(*background, Queue(layer, s));
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.pixels, enginetest::Pixels(*background)) << c.what;
    }
}

// The compositor's own scale sets the blur (10 at factor 3 is 2); the factor passed in only chooses
// the sampling. Any layer size is accepted.
TEST(ShadowCastCompositor, QueueingScalesTheBlur)
{
    auto layer = MakeNoiseImage(11, 9, 5);
    auto background = MakeNoiseImage(23, 17, 6);
    Shadow s;
    s.rect = KvRect(KvPoint2(1, 1), KvPoint2(9, 8));
    s.quad = KvQuad(KvPoint2(4, 2), KvPoint2(20, 3), KvPoint2(18, 15), KvPoint2(1, 12));
    s.opacity = 0.8;
    s.colour = KvPixel8_RGB{20, 40, 60};
    s.sampling = KvDownsampleNone;
    s.blur = 10;
    // s.sampling stays KvDownsampleNone in both runs, so only the compositor's factor and the blur
    // value differ between them.
    const auto preview = RunCompositor(*background, Queue(layer, s), KvDownsampleQuarter);
    s.blur = 2;
    const auto full = RunCompositor(*background, Queue(layer, s), KvDownsampleNone);
    EXPECT_EQ(preview.status, 0);
    EXPECT_EQ(preview.pixels, full.pixels);
    s.blur = 3;
    // Blur 3 at full size must change the output, showing that the blur value reaches the pixels.
    EXPECT_NE(RunCompositor(*background, Queue(layer, s), KvDownsampleNone).pixels, full.pixels);
}

// Odd sizes, a projective quadrilateral, a blur and both samplings: the same bytes with any
// number of workers (RunCompositor compares 1, 2, 3 and 7).
TEST(ShadowCastCompositor, ResultDoesNotDependOnWorkers)
{
    auto layer = MakeNoiseImage(13, 11, 8);
    auto background = MakeNoiseImage(29, 19, 9);
    Shadow s;
    s.rect = KvRect(KvPoint2(0, 0), KvPoint2(12, 10));
    s.quad = KvQuad(KvPoint2(6, 1), KvPoint2(25, 4), KvPoint2(28, 18), KvPoint2(0, 15));
    s.blur = 3;
    s.mode = BlendMultiply;
    s.keepAlpha = true;
    for (KvDownsampleFactor sampling : {KvDownsampleNone, KvDownsampleQuarter}) {
        s.sampling = sampling;
        const auto run = RunCompositor(*background, Queue(layer, s));
        EXPECT_EQ(run.status, 0);
        // The shadow must visibly change the background, so the comparison of coverage below is
        // not between two empty results.
        EXPECT_NE(run.pixels, enginetest::Pixels(*background));
        const Bytes one = WarpedAlpha(layer, s, 29, 19, 1);
        // Eight workers, beyond the counts RunCompositor compares, must give the coverage of one
        // worker.
        EXPECT_EQ(WarpedAlpha(layer, s, 29, 19, 8), one);
    }
}

TEST(ShadowCastCompositor, BackgroundOfAnotherDepthIsLeftAlone)
{
    auto layer = MakeFilledImage(4, 4, {0, 0, 0, 255});
    enginetest::DeepImageStandIn background(4, 4);
    // A compositor over a background of another depth: queueing and rendering must both still
    // return 0.
    KvImageCompositor compositor(&background, 1.0, enginetest::Tables(), KvDownsampleNone);
    const KvRect rect(KvPoint2(0, 0), KvPoint2(3, 3));
    EXPECT_EQ(compositor.AddShadowCastLayer(layer, rect, QuadOf(rect), 2, 1.0, KvPixel8_RGB{}, BlendNormal, false,
                                            KvDownsampleNone),
              0);
    EXPECT_EQ(compositor.Render(), 0);
}

} // namespace
