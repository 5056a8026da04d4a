/*
 * Renders the layers of a small scene through RenderProcessor::RenderLayer and checks the validity
 * flags and layer images left in the processor's state. The fixture builds a fresh scene with
 * foreground, background and overlay layers on an 8 x 8 canvas, and each test gives layers a solid
 * picture with Give before rendering. Flags are read one scale at a time, so the tests can show
 * that a render touches only the scale it was asked for. The cases cover which stages run from a
 * restart point, pass-through with empty lists, layers skipped as offline or disabled, error
 * codes, the matte view and masks.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MaskList.h"

#include "App/CompositeTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace compositetest;
using rendertest::AllZero;
using rendertest::PixelAt;
using rendertest::SizeOf;

// Eight pixels a side, so the quarter scale is 2 x 2.
QSize const kCanvas(8, 8);
// Alpha 180 is what the matte view turns into grey 180.
QColor const kForegroundColour(200, 40, 30, 180);
// Opaque, so its bytes come through unchanged.
QColor const kBackgroundColour(20, 60, 220);

class LayerStagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        scene = MakeScene(kCanvas, true);
        // ASSERT in SetUp ends the test when the scene has no processor.
        ASSERT_TRUE(scene.processor);
    }

    struct Flags {
        // Member order matches the brace lists in the tests: key, transform, filter, mask.
        bool key, transform, filter, mask;
        // The defaulted comparison lets EXPECT_EQ compare all four flags at once.
        bool operator==(Flags const&) const = default;
    };

    Flags FlagsOf(ImageLayer const& layer, kvn::image::KvDownsampleFactor factor) const
    {
        RenderProcessorImpl const& s = scene.State();
        // Key and mask are looked up by scale only, transform and filter by layer id and scale.
        return {s.IsValid(s.m_keyValid, factor), s.IsValid(s.m_transformValid, layer.Id(), factor),
                s.IsValid(s.m_filterValid, layer.Id(), factor), s.IsValid(s.m_maskValid, factor)};
    }

    Scene scene;
};

// Which stages a render runs, by layer type, the request and the flags that were set before.
TEST_F(LayerStagesTest, StagesRunFromTheRestartStageAndSetTheirFlags)
{
    struct Case {
        std::string name;
        int type;
        RenderLevel requested;
        std::vector<RenderLevel> setBefore;
        Flags after; // key, transform, filter, mask (the one flag of an overlay reads as transform)
    };
    // A foreground asked for filter with nothing valid runs filter and mask only. Once key is
    // marked valid, the same request restarts at key and sets all four, and a request above masks
    // behaves the same. Backgrounds run transform and filter, and an overlay asked for masks sets
    // just its one flag.
    std::vector<Case> const cases = {
        {"foreground all stale from key", 1, KeyLevel, {}, {true, true, true, true}},
        {"foreground all stale from filter", 1, FilterLevel, {}, {false, false, true, true}},
        {"foreground key valid restarts at key", 1, FilterLevel, {KeyLevel}, {true, true, true, true}},
        {"foreground level above masks", 1, RenderLevel(5), {KeyLevel}, {true, true, true, true}},
        {"foreground masks only", 1, MaskLevel, {}, {false, false, false, true}},
        {"background stale from transform", 0, TransformLevel, {}, {false, true, true, false}},
        {"background stale from filter", 0, FilterLevel, {}, {false, false, true, false}},
        {"background transform valid restarts", 0, FilterLevel, {TransformLevel}, {false, true, true, false}},
        {"overlay asked for masks", 2, MaskLevel, {}, {false, true, false, false}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene so each case starts with every flag clear.
        SetUp();
        std::shared_ptr<ImageLayer> const layer = c.type == 1 ? std::shared_ptr<ImageLayer>(scene.foreground)
            : c.type == 0                                      ? scene.background
                                                               : scene.overlay;
        // The same colour serves every layer type, since only flags are checked here.
        scene.Give(layer, Solid(kCanvas, kForegroundColour));
        for (RenderLevel stage : c.setBefore)
            scene.processor->SetCacheValid(layer, stage, kQuarter, true);
        ASSERT_EQ(scene.processor->RenderLayer(layer, c.requested, kQuarter), TSSuccess);
        // Key and mask flags belong to the foreground, so other types must leave them clear
        // whatever the table says.
        Flags const expected = c.type == 1 ? c.after : Flags {false, c.after.transform, c.after.filter, false};
        EXPECT_EQ(FlagsOf(*layer, kQuarter), expected);
        // Rendering at the quarter scale leaves the full-scale flags clear.
        EXPECT_EQ(FlagsOf(*layer, kFull), (Flags {false, false, false, false})) << "the other scale is untouched";
    }
}

// With empty lists every stage passes the picture on: the layer image is the picture, 1:1, at the
// window size of each scale.
TEST_F(LayerStagesTest, FullRunsBringThePictureIntoTheWindowImageAtBothScales)
{
    scene.Give(scene.foreground, Solid(kCanvas, kForegroundColour));
    scene.Give(scene.background, Solid(kCanvas, kBackgroundColour));
    for (auto factor : {kFull, kQuarter}) {
        // The foreground starts at KeyLevel and the background at TransformLevel, the first stage
        // each of them reads.
        ASSERT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, factor), TSSuccess);
        ASSERT_EQ(scene.processor->RenderLayer(scene.background, TransformLevel, factor), TSSuccess);
        RenderImagePtr const foreground = scene.LayerImage(*scene.foreground, factor);
        RenderImagePtr const background = scene.LayerImage(*scene.background, factor);
        // 8 x 8 at full scale and 2 x 2 at quarter scale; pixel (1,1) lies inside both.
        EXPECT_EQ(SizeOf(foreground), factor == kFull ? QSize(8, 8) : QSize(2, 2));
        // The solid colour comes through unchanged, alpha included.
        EXPECT_EQ(PixelAt(foreground, 1, 1), BytesOf(kForegroundColour));
        EXPECT_EQ(PixelAt(background, 1, 1), BytesOf(kBackgroundColour));
    }
}

TEST_F(LayerStagesTest, LayersThatAreNotDrawnAreLeftAlone)
{
    scene.Give(scene.foreground, Solid(kCanvas, kForegroundColour));
    scene.Give(scene.background, Solid(kCanvas, kBackgroundColour));
    scene.Give(scene.overlay, Solid(kCanvas, kBackgroundColour));
    // Renders at full scale from KeyLevel and expects success, no flags set and an all-zero layer
    // image.
    auto expectUntouched = [&](std::shared_ptr<ImageLayer> const& layer) {
        EXPECT_EQ(scene.processor->RenderLayer(layer, KeyLevel, kFull), TSSuccess);
        EXPECT_EQ(FlagsOf(*layer, kFull), (Flags {false, false, false, false}));
        EXPECT_TRUE(AllZero(scene.LayerImage(*layer, kFull)));
    };

    for (auto const& layer : {std::shared_ptr<ImageLayer>(scene.foreground), scene.background, scene.overlay}) {
        // Offline layers of all three types are skipped; the switch is put back so later checks
        // start from an online layer.
        layer->SetOffline(true);
        expectUntouched(layer);
        layer->SetOffline(false);
    }
    for (auto const& layer : {scene.background, scene.overlay}) {
        // Disabling a background or overlay layer skips it too.
        layer->SetEnabled(false);
        expectUntouched(layer);
        layer->SetEnabled(true);
    }
    // Disabling the whole foreground list skips the foreground.
    scene.manager->ForegroundLayerList()->SetEnabled(false);
    expectUntouched(scene.foreground);
    scene.manager->ForegroundLayerList()->SetEnabled(true);

    // The foreground's own switch is the batch list's business, not the renderer's.
    scene.foreground->SetEnabled(false);
    EXPECT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kFull), TSSuccess);
    // The disabled foreground is still drawn: its pixel carries the picture's colour.
    EXPECT_EQ(PixelAt(scene.LayerImage(*scene.foreground, kFull), 0, 0), BytesOf(kForegroundColour));
}

TEST_F(LayerStagesTest, BadTypesAndMissingPicturesAreReported)
{
    auto offlineStrange = std::make_shared<ImageLayer>(LayerType(7), QStringLiteral("x"), QString());
    offlineStrange->SetOffline(true);
    // Type 7 is not drawable, yet the offline check comes before the type check and returns
    // success.
    EXPECT_EQ(scene.processor->RenderLayer(offlineStrange, KeyLevel, kFull), TSSuccess) << "offline comes first";
    // Types 4 and -1 are refused with TSLayerTypeNotDrawn.
    for (int type : {4, -1})
        EXPECT_EQ(scene.processor->RenderLayer(std::make_shared<ImageLayer>(LayerType(type), QStringLiteral("x"), QString()),
                                               KeyLevel, kFull),
                  TSLayerTypeNotDrawn);

    // Never given a picture.
    EXPECT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kFull), TSOutOfMemory);
    // Without a picture every layer type reports TSOutOfMemory.
    EXPECT_EQ(scene.processor->RenderLayer(scene.background, TransformLevel, kFull), TSOutOfMemory);
    EXPECT_EQ(scene.processor->RenderLayer(scene.overlay, TransformLevel, kFull), TSOutOfMemory);
    // Scales without caches.
    scene.Give(scene.foreground, Solid(kCanvas, kForegroundColour));
    // Half scale has no caches, so it fails the same way.
    EXPECT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kvn::image::KvDownsampleHalf), TSOutOfMemory);
    // The intermediate caches are emptied while an export runs.
    scene.processor->RemoveCacheBeforeExport();
    // After RemoveCacheBeforeExport even the full scale reports TSOutOfMemory.
    EXPECT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kFull), TSOutOfMemory);
}

// Matte view: the foreground's alpha shown as grey over opaque alpha; the background is untouched.
TEST_F(LayerStagesTest, MatteViewShowsTheForegroundsAlpha)
{
    scene.Give(scene.foreground, Solid(kCanvas, kForegroundColour));
    scene.Give(scene.background, Solid(kCanvas, kBackgroundColour));
    // Switched on before either layer is rendered, and it applies at both scales.
    scene.processor->EnableMatteView(true);
    for (auto factor : {kFull, kQuarter}) {
        ASSERT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, factor), TSSuccess);
        ASSERT_EQ(scene.processor->RenderLayer(scene.background, TransformLevel, factor), TSSuccess);
        // The foreground's alpha 180 fills the three colour bytes, and alpha becomes 255.
        EXPECT_EQ(PixelAt(scene.LayerImage(*scene.foreground, factor), 1, 1), (Bytes {180, 180, 180, 255}));
        EXPECT_EQ(PixelAt(scene.LayerImage(*scene.background, factor), 1, 1), BytesOf(kBackgroundColour));
    }
}

// A closed remove mask over the left half takes the foreground's alpha away there, at both scales.
TEST_F(LayerStagesTest, MasksAreCombinedIntoTheLayerImage)
{
    // The handles below form a rectangle from x -1 to 4 over more than the full height, so every
    // column left of x 4 is covered; the corners lie outside the canvas so its edges are covered
    // too.
    auto mask = std::make_shared<Mask>(QStringLiteral("m"), true, false, true, true, 0, 1.0f, 1.0f);
    for (QPointF const point : {QPointF(-1, -1), QPointF(4, -1), QPointF(4, 9), QPointF(-1, 9)})
        ASSERT_EQ(mask->Add(std::make_shared<MaskHandle>(point)), TSSuccess);
    ASSERT_EQ(scene.Settings().Masks().Add(mask), TSSuccess);
    scene.Give(scene.foreground, Solid(kCanvas, kForegroundColour));

    ASSERT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kFull), TSSuccess);
    RenderImagePtr const full = scene.LayerImage(*scene.foreground, kFull);
    // Pixel (1,3) is inside the mask and loses all alpha; (6,3) is outside and keeps the picture.
    EXPECT_EQ(PixelAt(full, 1, 3)[3], 0);
    EXPECT_EQ(PixelAt(full, 6, 3), BytesOf(kForegroundColour));

    ASSERT_EQ(scene.processor->RenderLayer(scene.foreground, KeyLevel, kQuarter), TSSuccess);
    RenderImagePtr const quarter = scene.LayerImage(*scene.foreground, kQuarter);
    // Each quarter pixel spans four columns: (0,0) covers columns 0 to 3 inside the mask, and
    // (1,0) covers columns 4 to 7 outside it.
    EXPECT_EQ(PixelAt(quarter, 0, 0)[3], 0);
    EXPECT_EQ(PixelAt(quarter, 1, 0), BytesOf(kForegroundColour));
}

} // namespace
} // namespace tsr::app
