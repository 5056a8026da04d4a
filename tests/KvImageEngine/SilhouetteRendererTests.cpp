/*
 * Checks that the silhouette step gives every pixel the chosen RGB colour and keeps its alpha,
 * that a fully transparent pixel stays transparent, and that a renderer handed an ARGB-ordered
 * image stops with a "Not implemented" message.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/SilhouetteRenderer.h"

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

TEST(SilhouetteRenderer, EveryPixelTakesTheColourAndKeepsItsAlpha)
{
    auto noise = enginetest::MakeNoiseImage(9, 5, 17);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    // Black, a mid colour, and a colour using both byte extremes.
    const KvPixel8_RGB colours[] = {{0, 0, 0}, {10, 20, 30}, {255, 128, 1}};
    for (const KvPixel8_RGB& colour : colours) {
        const auto result = colourtest::AllPixels(
            colourtest::Run(*noise, [colour](KvImageProcessor& p) { return p.SetSilhouette(colour); }));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(result[i], (Rgba{colour.red, colour.green, colour.blue, pixels[i].alpha})) << i;
    }
}

TEST(SilhouetteRenderer, TransparentPixelsStayTransparent)
{
    const auto result = colourtest::Filter({{200, 100, 50, 0}},
                                           [](KvImageProcessor& p) { return p.SetSilhouette(KvPixel8_RGB{}); });
    EXPECT_EQ(result[0], (Rgba{0, 0, 0, 0}));
}

TEST(SilhouetteRendererDeathTest, OnlyChannelOrderOne)
{
    auto argb = enginetest::MakeNoiseImage(2, 2, 3, KvChannelOrderARGB);
    SilhouetteRenderer renderer(KvPixel8_RGB{});
    // The death test expects the process to end with output containing that text.
    EXPECT_DEATH(renderer.Render(argb.get(), argb.get(), 0, 1), "Not implemented");
}
