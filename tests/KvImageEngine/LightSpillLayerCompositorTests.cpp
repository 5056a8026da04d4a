/*
 * Tests the light spill layer against a pixel-by-pixel reference. The reference cuts the layer's
 * shape out of the background, blurs the cut-out with two naive triangle passes, blends the
 * blurred light onto the layer's colour, and composites the result over the background with the
 * layer's alpha scaled by strength. MakeScene builds a layer with a clear border, a 140-alpha rim
 * and an opaque core. RunLightSpill queues one AddLightSpillLayer through RunCompositor. Other
 * tests check single pixels, how strength is limited, how the radius follows the compositor's
 * scale, the order of argument checks, and clear or deep images.
 */
#include "KvImageEngine/CompositorTestSupport.h"

#include "KvImageEngine/Compositors/LightSpillLayerCompositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace kvn::image;
using compositortest::CompositeRun;
using compositortest::RunCompositor;
using enginetest::Bytes;
using enginetest::Tables;

// Triangle-weighted mean along one direction, edge samples repeating, truncated.
Bytes NaiveStackBlurPass(const Bytes& pixels, int width, int height, int radius, bool alongRows)
{
    // The weights run 1, 2, ..., radius + 1, ..., 2, 1 and sum to (radius + 1)²; radius 2 gives 1,
    // 2, 3, 2, 1 over 9.
    Bytes out(pixels.size());
    const int divisor = (radius + 1) * (radius + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) {
                    // Clamping the sample position repeats the edge pixel for taps outside the
                    // picture.
                    const int sx = alongRows ? std::clamp(x + i, 0, width - 1) : x;
                    const int sy = alongRows ? y : std::clamp(y + i, 0, height - 1);
                    sum += (radius + 1 - std::abs(i)) * pixels[4 * (sy * width + sx) + c];
                }
                // Integer division truncates; for example, a sum of 2294 over 9 gives 254.
                out[4 * (y * width + x) + c] = static_cast<unsigned char>(sum / divisor);
            }
    return out;
}

// The light spill written out pixel by pixel: cut the layer out of the background, blur that,
// paint the blurred light onto the layer by its alpha, composite over the background.
Bytes ReferenceLightSpill(const KvImage8& layer, const KvImage8& background, int radius, double strength,
                          KvBlendMode mode)
{
    const int width = int(background.Width()), height = int(background.Height());
    // The mask keeps the background's colour. Its alpha becomes the layer's clear share (255 minus
    // the layer alpha) times DivideBy255 of the background alpha, truncated, so light comes only
    // from background lying outside the subject.
    Bytes mask = enginetest::Pixels(background);
    for (std::size_t p = 0; p < mask.size(); p += 4)
        mask[p + 3] = static_cast<unsigned char>(static_cast<float>(255 - layer.Buffer()[p + 3])
                                                 * Tables().DivideBy255(mask[p + 3]));
    // Rows are blurred first, then columns, each pass truncating on its own.
    const Bytes light = NaiveStackBlurPass(NaiveStackBlurPass(mask, width, height, radius, true), width, height,
                                           radius, false);
    Bytes out = enginetest::Pixels(background);
    for (std::size_t p = 0; p < out.size(); p += 4) {
        const unsigned char* l = layer.Buffer() + p;
        // Layer alpha times strength held to 0..1, truncated; alpha 255 at strength 0.8 gives 204.
        const int s = static_cast<int>(l[3] * std::clamp(strength, 0.0, 1.0));
        const int united = Tables().AlphaChannelBlend(out[p + 3], static_cast<unsigned char>(s));
        // Where the united alpha is 0 the background pixel is left exactly as it was.
        if (united == 0)
            continue;
        int painted[3];
        for (int c = 0; c < 3; ++c)
            painted[c] = BlendPixel(l[c], light[p + c], mode, light[p + 3], Tables());
        compositortest::ReferenceOver(out.data() + p, s, united, painted);
    }
    return out;
}

// A 15 x 11 picture: an opaque subject with a soft edge in the middle, clear around it, over an
// opaque background whose colours change across the picture.
struct Scene
{
    std::shared_ptr<KvImage8> layer;
    std::shared_ptr<KvImage8> background;
};

// With the default 15 x 11, the subject covers x 3..11 and y 2..8. Its outer ring has alpha 140,
// its core 255 and everything outside it 0. The background's alpha is set to backgroundAlpha
// everywhere.
Scene MakeScene(unsigned char backgroundAlpha = 255, unsigned int width = 15, unsigned int height = 11)
{
    Scene scene;
    scene.layer = enginetest::MakeNoiseImage(width, height, 5);
    scene.background = enginetest::MakeNoiseImage(width, height, 9);
    const unsigned int left = width / 5, right = width - 1 - width / 4, top = height / 5, bottom = height - 1 - height / 5;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* l = scene.layer->Buffer() + 4 * (std::size_t(y) * width + x);
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            const bool edge = inside && (x == left || x == right || y == top || y == bottom);
            l[3] = inside ? (edge ? 140 : 255) : 0;
            scene.background->Buffer()[4 * (std::size_t(y) * width + x) + 3] = backgroundAlpha;
        }
    return scene;
}

// compositorFactor goes to the compositor, passedFactor only to the AddLightSpillLayer call, so
// the two can be tested apart.
CompositeRun RunLightSpill(const Scene& scene, int radius, double strength, KvBlendMode mode,
                           KvDownsampleFactor compositorFactor = KvDownsampleNone,
                           KvDownsampleFactor passedFactor = KvDownsampleNone)
{
    return RunCompositor(
        *scene.background,
        [&](KvImageCompositor& compositor) {
            return compositor.AddLightSpillLayer(scene.layer, radius, strength, mode, passedFactor);
        },
        compositorFactor);
}

TEST(LightSpillLayerCompositor, WrapsTheBlurredBackgroundRoundTheSubject)
{
    struct Case
    {
        int radius;
        double strength;
        int mode;
        unsigned char backgroundAlpha;
    };
    // Mode 42 is outside the named modes, and radius 40 exceeds the picture.
    const Case cases[] = {
        {2, 1.0, BlendNormal, 255}, {3, 0.6, BlendScreen, 255},  {2, 1.0, BlendMultiply, 200},
        {1, 0.8, BlendAdd, 255},    {2, 1.0, BlendReplace, 90}, {0, 1.0, BlendNormal, 255},
        {4, 0.0, BlendNormal, 120}, {2, 1.0, 42, 255},          {40, 1.0, BlendSoftLight, 255},
    };
    for (const Case& c : cases) {
        const Scene scene = MakeScene(c.backgroundAlpha);
        const auto run = RunLightSpill(scene, c.radius, c.strength, static_cast<KvBlendMode>(c.mode));
        EXPECT_EQ(run.status, 0);
        // A radius beyond the picture blurs as one of the picture's larger side does.
        const int radius = std::min(c.radius, 15);
        EXPECT_TRUE(run.pixels == ReferenceLightSpill(*scene.layer, *scene.background, radius, c.strength,
                                                      static_cast<KvBlendMode>(c.mode)))
            << "radius " << c.radius << " strength " << c.strength << " mode " << c.mode;
    }
}

// Big enough for the light to live in huge pages.
TEST(LightSpillLayerCompositor, LargePictureFollowsThePixelRules)
{
    // 1001 x 601 keeps odd sizes while making the picture large.
    const Scene scene = MakeScene(255, 1001, 601);
    const auto run = RunLightSpill(scene, 3, 1.0, BlendScreen);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.pixels == ReferenceLightSpill(*scene.layer, *scene.background, 3, 1.0, BlendScreen));
}

TEST(LightSpillLayerCompositor, LightReachesOnlyTheSubjectsEdges)
{
    const Scene scene = MakeScene();
    const auto normal = RunLightSpill(scene, 2, 1.0, BlendNormal);
    const KvImage8& layer = *scene.layer;
    const KvImage8& background = *scene.background;
    // The lookups hard-code the default width 15 used by MakeScene().
    auto pixelAt = [](const Bytes& pixels, unsigned int x, unsigned int y) {
        return Bytes(pixels.begin() + 4 * (y * 15 + x), pixels.begin() + 4 * (y * 15 + x) + 4);
    };
    auto layerAt = [&](unsigned int x, unsigned int y) { return enginetest::Pixel(layer, y * 15 + x); };
    // Deep inside (more than the radius from any clear pixel) the layer lands as it is.
    Bytes expected = layerAt(7, 5);
    EXPECT_EQ(pixelAt(normal.pixels, 7, 5), expected);
    // Around the subject the background stays.
    EXPECT_EQ(pixelAt(normal.pixels, 0, 0), enginetest::Pixel(background, 0));
    EXPECT_EQ(pixelAt(normal.pixels, 14, 10), enginetest::Pixel(background, 10 * 15 + 14));
    // Just inside the edge the colour is no longer the layer's.
    EXPECT_NE(pixelAt(normal.pixels, 4, 5), layerAt(4, 5));
    EXPECT_EQ(pixelAt(normal.pixels, 4, 5)[3], 255);
}

TEST(LightSpillLayerCompositor, ScreenLightensAMidGreyEdge)
{
    Scene scene = MakeScene();
    // Only colour bytes are filled: layer grey 128, background 240, alphas as MakeScene left them.
    for (std::size_t p = 0; p < scene.layer->BufferSize(); p += 4) {
        std::fill(scene.layer->Buffer() + p, scene.layer->Buffer() + p + 3, 128);
        std::fill(scene.background->Buffer() + p, scene.background->Buffer() + p + 3, 240);
    }
    const auto run = RunLightSpill(scene, 2, 1.0, BlendScreen);
    // Byte offset of pixel (4, 5), next to the rim.
    const std::size_t edge = 4 * (5 * 15 + 4);
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(run.pixels[edge + c], 128);
}

// The strength is the layer's opacity; values beyond 0..1 are held to it, so a coverage stays a
// byte whatever the caller passes.
TEST(LightSpillLayerCompositor, StrengthOutsideItsRangeIsLimited)
{
    // A background alpha of 180 makes coverage matter, so a wrongly limited strength would change
    // bytes.
    const Scene scene = MakeScene(180);
    const auto full = RunLightSpill(scene, 2, 1.0, BlendNormal);
    const auto none = RunLightSpill(scene, 2, 0.0, BlendNormal);
    EXPECT_TRUE(RunLightSpill(scene, 2, 2.0, BlendNormal).pixels == full.pixels);
    EXPECT_TRUE(RunLightSpill(scene, 2, 1e300, BlendNormal).pixels == full.pixels);
    EXPECT_TRUE(RunLightSpill(scene, 2, -1.0, BlendNormal).pixels == none.pixels);
    EXPECT_TRUE(RunLightSpill(scene, 2, std::nan(""), BlendNormal).pixels == none.pixels);
}

TEST(LightSpillLayerCompositor, RadiusFollowsTheCompositorsScaleOnly)
{
    const Scene scene = MakeScene();
    // 10 at a quarter is 2.5, truncated to 2; the factor passed to the call changes nothing.
    const auto quarter = RunLightSpill(scene, 10, 1.0, BlendNormal, KvDownsampleQuarter, KvDownsampleNone);
    EXPECT_TRUE(quarter.pixels == RunLightSpill(scene, 2, 1.0, BlendNormal).pixels);
    EXPECT_FALSE(quarter.pixels == RunLightSpill(scene, 3, 1.0, BlendNormal).pixels);
    EXPECT_TRUE(RunLightSpill(scene, 2, 1.0, BlendNormal, KvDownsampleNone, KvDownsampleQuarter).pixels
                == RunLightSpill(scene, 2, 1.0, BlendNormal).pixels);
}

// The narrower layer and the null layer return 1000 even with radius -1, while a matching layer
// with radius -1 returns 7, so size is checked before radius. Neither failure queues anything.
TEST(LightSpillLayerCompositor, AddChecksSizeThenRadius)
{
    auto background = enginetest::MakeFilledImage(5, 3, {1, 2, 3, 255});
    auto layer = enginetest::MakeFilledImage(5, 3, {1, 2, 3, 255});
    auto narrower = enginetest::MakeFilledImage(4, 3, {1, 2, 3, 255});
    KvImageCompositor compositor(background, 1.0, Tables(), KvDownsampleNone);
    EXPECT_EQ(compositor.AddLightSpillLayer(narrower, 4, 1.0, BlendNormal, KvDownsampleNone), 1000);
    EXPECT_EQ(compositor.AddLightSpillLayer(narrower, -1, 1.0, BlendNormal, KvDownsampleNone), 1000);
    EXPECT_EQ(compositor.AddLightSpillLayer(nullptr, 4, 1.0, BlendNormal, KvDownsampleNone), 1000);
    EXPECT_EQ(compositor.AddLightSpillLayer(layer, -1, 1.0, BlendNormal, KvDownsampleNone), 7);
    EXPECT_EQ(compositor.RenderQueueCount(), 0);
    EXPECT_EQ(compositor.AddLightSpillLayer(layer, 0, 1.0, BlendNormal, KvDownsampleNone), 0);
    // The raw-pointer form is accepted as well, with a radius far beyond the 5 x 3 picture.
    EXPECT_EQ(compositor.AddLightSpillLayer(layer.get(), 1000000, 1.0, BlendNormal, KvDownsampleNone), 0);
    EXPECT_EQ(compositor.RenderQueueCount(), 2);
    EXPECT_EQ(compositor.Render(), 0);
}

// Every alpha is 0 in both images, so the result must equal the background byte for byte, colours
// included.
TEST(LightSpillLayerCompositor, ClearLayerOverClearBackgroundIsUntouched)
{
    auto background = enginetest::MakeNoiseImage(7, 5, 3);
    auto layer = enginetest::MakeNoiseImage(7, 5, 4);
    for (std::size_t p = 0; p < background->BufferSize(); p += 4) {
        background->Buffer()[p + 3] = 0;
        layer->Buffer()[p + 3] = 0;
    }
    const auto run = RunCompositor(*background, [&](KvImageCompositor& compositor) {
        return compositor.AddLightSpillLayer(layer, 3, 1.0, BlendScreen, KvDownsampleNone);
    });
    EXPECT_TRUE(run.pixels == enginetest::Pixels(*background));
}

// Only statuses are checked: on DeepImageStandIn images, adding and rendering both return 0.
TEST(LightSpillLayerCompositor, OtherBitDepthsPaintNothing)
{
    enginetest::DeepImageStandIn background(3, 3), layer(3, 3);
    KvImageCompositor compositor(&background, 1.0, Tables(), KvDownsampleNone);
    ASSERT_EQ(compositor.AddLightSpillLayer(&layer, 2, 1.0, BlendNormal, KvDownsampleNone), 0);
    EXPECT_EQ(compositor.Render(), 0);
}

} // namespace
