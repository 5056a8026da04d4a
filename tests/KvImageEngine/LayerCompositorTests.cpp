/*
 * Tests the layer compositor against one-pixel worked results, then exhaustively with an opaque
 * layer over every colour and background alpha, then on noise against ReferenceLayerPixel for
 * every blend mode and composite type. Mode and type go in as plain ints and are cast, so
 * out-of-range values (mode -1, type 5 or 7) are exercised too. RunCompositor runs a queued
 * AddLayer on a copy of the background and returns its status and pixels.
 */
#include "KvImageEngine/CompositorTestSupport.h"

#include "KvImageEngine/Compositors/LayerCompositor.h"

#include <gtest/gtest.h>

namespace {

using namespace kvn::image;
using compositortest::RunCompositor;
using enginetest::Bytes;
using enginetest::MakeImage;

// Composites a one-pixel layer over a one-pixel background and returns the background pixel.
Bytes CompositeOnePixel(const Bytes& layerPixel, const Bytes& backgroundPixel, double opacity, int mode, int type)
{
    // Both images are 1 x 1, so the returned pixels are the single composited background pixel.
    auto layer = MakeImage(1, 1, layerPixel);
    auto background = MakeImage(1, 1, backgroundPixel);
    return RunCompositor(*background, [&](KvImageCompositor& compositor) {
               return compositor.AddLayer(layer, opacity, static_cast<KvBlendMode>(mode),
                                          static_cast<KvCompositeType>(type));
           })
        .pixels;
}

// One worked case; what labels the failure message, and mode and type stay ints so that unlisted
// values can be given.
struct OnePixelCase
{
    const char* what;
    Bytes layer;
    Bytes background;
    double opacity;
    int mode;
    int type;
    Bytes expected;
};

TEST(LayerCompositor, WorkedPixels)
{
    // Type 0 keeps the background's alpha in every case (77, 9 and 5 come back unchanged). Type 7
    // gives the same bytes as type 2 for the same inputs, the "both clear" pair.
    const OnePixelCase cases[] = {
        {"colour only stops one short going up", {255, 255, 255, 255}, {0, 0, 0, 77}, 1.0, BlendNormal, 0, {254, 254, 254, 77}},
        {"colour only, transparent layer", {255, 255, 255, 0}, {10, 20, 30, 77}, 1.0, BlendNormal, 0, {10, 20, 30, 77}},
        {"colour only, opacity weights", {255, 255, 255, 255}, {0, 0, 0, 9}, 0.5, BlendNormal, 0, {126, 126, 126, 9}},
        {"colour only replace, transparent layer", {1, 2, 3, 0}, {10, 20, 30, 77}, 0.0, BlendReplace, 0, {1, 2, 3, 77}},
        {"colour only add", {100, 100, 100, 255}, {200, 10, 0, 5}, 1.0, BlendAdd, 0, {254, 109, 99, 5}},
        {"over, opaque layer", {7, 99, 201, 255}, {250, 3, 128, 41}, 1.0, BlendNormal, 1, {7, 99, 201, 255}},
        {"over, replace acts as normal", {7, 99, 201, 128}, {0, 0, 0, 0}, 1.0, BlendReplace, 2, {7, 99, 201, 128}},
        {"over, transparent layer, opaque background", {9, 9, 9, 0}, {10, 20, 30, 255}, 1.0, BlendNormal, 1, {10, 20, 30, 255}},
        {"over, transparent layer, alpha 200", {9, 9, 9, 0}, {10, 20, 30, 200}, 1.0, BlendNormal, 2, {10, 20, 30, 200}},
        // 41 x the float nearest 1/41 rounds to just below 1.
        {"over, transparent layer, alpha 41", {9, 9, 9, 0}, {1, 20, 30, 41}, 1.0, BlendNormal, 1, {0, 20, 29, 41}},
        {"over a transparent background", {200, 200, 200, 128}, {50, 60, 70, 0}, 1.0, BlendNormal, 2, {200, 200, 200, 128}},
        {"over copy, both clear", {1, 2, 3, 0}, {50, 60, 70, 0}, 1.0, BlendNormal, 1, {1, 2, 3, 0}},
        {"over, both clear", {1, 2, 3, 0}, {50, 60, 70, 0}, 1.0, BlendNormal, 2, {50, 60, 70, 0}},
        {"over copy keeps the layer's own alpha", {1, 2, 3, 1}, {50, 60, 70, 0}, 0.5, BlendNormal, 1, {1, 2, 3, 1}},
        {"unknown type is over", {1, 2, 3, 0}, {50, 60, 70, 0}, 1.0, BlendNormal, 7, {50, 60, 70, 0}},
        {"multiply sees a black base over transparency", {200, 100, 50, 255}, {255, 255, 255, 0}, 1.0, BlendMultiply, 1, {0, 0, 0, 255}},
        {"screen gives the layer over transparency", {200, 100, 50, 255}, {255, 255, 255, 0}, 1.0, BlendScreen, 1, {200, 100, 50, 255}},
    };
    for (const OnePixelCase& c : cases)
        EXPECT_EQ(CompositeOnePixel(c.layer, c.background, c.opacity, c.mode, c.type), c.expected) << c.what;
}

// An opaque layer at full opacity replaces the colour exactly, whatever lies underneath.
TEST(LayerCompositor, OpaqueLayerReplacesEveryColourOverEveryAlpha)
{
    // Pixel index is colour * 256 + alpha, so the 65,536 pixels pair every layer colour with every
    // background alpha, and the layer is always opaque.
    Bytes layerBytes, backgroundBytes;
    for (int colour = 0; colour < 256; ++colour)
        for (int alpha = 0; alpha < 256; ++alpha) {
            layerBytes.insert(layerBytes.end(), {static_cast<unsigned char>(colour), static_cast<unsigned char>(255 - colour),
                                                 static_cast<unsigned char>(colour), 255});
            backgroundBytes.insert(backgroundBytes.end(), {static_cast<unsigned char>(alpha), 17,
                                                           static_cast<unsigned char>(255 - alpha), static_cast<unsigned char>(alpha)});
        }
    auto layer = MakeImage(256, 256, layerBytes);
    auto background = MakeImage(256, 256, backgroundBytes);
    for (int type : {CompositeOverCopy, CompositeOver}) {
        // Three workers split the 65,536 pixels into unequal shares, 21846, 21846 and 21844.
        enginetest::ScopedWorkerCount workers(3);
        // A fresh copy for each type, so the second type does not composite over the first one's
        // result.
        auto target = compositortest::CopyOf(*background);
        KvImageCompositor onTarget(target.get(), 1.0, enginetest::Tables(), KvDownsampleNone);
        ASSERT_EQ(onTarget.AddLayer(layer, 1.0, BlendNormal, static_cast<KvCompositeType>(type)), 0);
        ASSERT_EQ(onTarget.Render(), 0);
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing two 262,144-byte
        // vectors.
        EXPECT_TRUE(enginetest::Pixels(*target) == layerBytes) << "type " << type;
    }
}

// Every mode and composite type on noise, against the rules written out pixel by pixel; odd sizes,
// a 5 x 1 strip included, give short and empty worker ranges.
TEST(LayerCompositor, EveryModeAndTypeFollowsThePixelRules)
{
    struct Size
    {
        unsigned int width, height;
    };
    // 13 x 7 gives 91 pixels; 5 x 1 gives 5, fewer than some worker counts need.
    for (const Size size : {Size{13, 7}, Size{5, 1}}) {
        auto layer = enginetest::MakeNoiseImage(size.width, size.height, 11);
        auto background = enginetest::MakeNoiseImage(size.width, size.height, 29);
        // Some clear and opaque pixels, so the special alphas are met; the first row an opaque
        // layer and the second a clear one over an opaque background, where whole groups of
        // pixels take the operator's shortcuts.
        const unsigned int pixels = size.width * size.height;
        // Every third pixel gets a special alpha: layer clear at odd i and opaque at even i,
        // background opaque only where i is a multiple of 4. So i = 0 is opaque over opaque, i = 3
        // clear over clear, and i = 6 opaque over clear.
        for (unsigned int i = 0; i < pixels; i += 3) {
            layer->Buffer()[4 * i + 3] = i % 2 ? 0 : 255;
            background->Buffer()[4 * i + 3] = i % 4 ? 0 : 255;
        }
        // For the 5 x 1 strip the i < pixels bound stops after the first row, so only the
        // opaque-layer row is set.
        for (unsigned int i = 0; i < 2 * size.width && i < pixels; ++i) {
            layer->Buffer()[4 * i + 3] = i < size.width ? 255 : 0;
            background->Buffer()[4 * i + 3] = 255;
        }
        // Type 5 and modes -1 and 14 lie among values no case above names.
        for (int type : {0, 1, 2, 5})
            for (int mode = -1; mode <= 14; ++mode)
                for (const double opacity : {0.7, 1.0}) {
                    const auto run = RunCompositor(*background, [&](KvImageCompositor& compositor) {
                        return compositor.AddLayer(layer, opacity, static_cast<KvBlendMode>(mode),
                                                   static_cast<KvCompositeType>(type));
                    });
                    // The expectation starts from the untouched background and applies the
                    // per-pixel rule in place, pixel by pixel.
                    Bytes expected = enginetest::Pixels(*background);
                    for (std::size_t p = 0; p < expected.size(); p += 4)
                        compositortest::ReferenceLayerPixel(layer->Buffer() + p, expected.data() + p, opacity,
                                                            static_cast<KvBlendMode>(mode), type);
                    EXPECT_EQ(run.status, 0);
                    EXPECT_TRUE(run.pixels == expected) << size.width << " x " << size.height << " type " << type
                                                        << " mode " << mode << " opacity " << opacity;
                }
    }
}

// Only statuses are checked: adding a layer to and rendering a compositor built on
// DeepImageStandIn images both return 0.
TEST(LayerCompositor, OtherBitDepthsPaintNothing)
{
    enginetest::DeepImageStandIn background(3, 3), layer(3, 3);
    KvImageCompositor compositor(&background, 0.5, enginetest::Tables(), KvDownsampleNone);
    ASSERT_EQ(compositor.AddLayer(&layer, 1.0, BlendNormal, CompositeOver), 0);
    EXPECT_EQ(compositor.Render(), 0);
}

} // namespace
