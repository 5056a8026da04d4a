/*
 * Checks UpdateLayerTransform and UpdateOverlayTransform, which rewrite a layer's transformation
 * item so the layer covers whatever its fit item names: the canvas, the background or the
 * foreground. Each case rebuilds the fixture, changes the scene, fits the layer for a 3000 x 2000
 * export and compares translation, scale and rotation; where nothing is to be fitted the kStart
 * values must stay.
 */
#include "Modules/App/Render/ExportLayerFitting.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"

#include "App/CompositeTestSupport.h"
#include "App/RenderStepTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace compositetest;

struct Placement {
    double translateX, translateY, scaleX, scaleY, rotation;
};

Placement const kStart {0.3, 0.4, 0.7, 0.8, 5.0}; // what "unchanged" looks like

void Store(TransformationTransformItem& item, Placement const& p)
{
    item.SetTranslateX(p.translateX);
    item.SetTranslateY(p.translateY);
    item.SetScaleX(p.scaleX);
    item.SetScaleY(p.scaleY);
    item.SetRotation(p.rotation);
}

// EXPECT_DOUBLE_EQ allows a few units of rounding in the last place, so computed scales such as
// 2.0 still match.
void ExpectPlacement(TransformationTransformItem const& item, Placement const& p)
{
    EXPECT_DOUBLE_EQ(item.TranslateX(), p.translateX);
    EXPECT_DOUBLE_EQ(item.TranslateY(), p.translateY);
    EXPECT_DOUBLE_EQ(item.ScaleX(), p.scaleX);
    EXPECT_DOUBLE_EQ(item.ScaleY(), p.scaleY);
    EXPECT_DOUBLE_EQ(item.Rotation(), p.rotation);
}

class ExportLayerFittingTest : public testing::Test {
protected:
    // Builds a scene with an extra 1500 x 500 layer whose transforms hold only a transformation
    // item at kStart and a fit-to-canvas item, and keeps handles on the background's and
    // foreground's first transformation items.
    void SetUp() override
    {
        scene = MakeScene(QSize(10, 10), true);
        layer = scene.AddExtra(1);
        layer->SetDimensions(QSize(1500, 500));
        TransformList& transforms = scene.LayerSettings(*layer).Transforms();
        transforms.Clear();
        placement = std::make_shared<TransformationTransformItem>();
        Store(*placement, kStart);
        fit = std::make_shared<FitTransformItem>(FitToCanvas);
        transforms.Add(placement);
        transforms.Add(fit);

        background = steptest::FirstTransformation(scene.LayerSettings(*scene.background).Transforms());
        foreground = steptest::FirstTransformation(scene.Settings().Transforms());
    }

    Scene scene;
    std::shared_ptr<ImageLayer> layer;
    std::shared_ptr<TransformationTransformItem> placement;
    std::shared_ptr<FitTransformItem> fit;
    std::shared_ptr<TransformationTransformItem> background;
    std::shared_ptr<TransformationTransformItem> foreground;
};

TEST_F(ExportLayerFittingTest, LayersFollowWhatTheirFitItemNames)
{
    struct Case {
        std::string name;
        std::function<void()> arrange;
        bool withForeground;
        Placement expected;
    };
    // To the canvas, 3000 / 1500 = 2 and 2000 / 500 = 4 with translation and rotation cleared; a 0
    // x 0 layer gets scale 1.
    std::vector<Case> const cases = {
        {"canvas stretches each axis", [] {}, true, {0, 0, 2.0, 4.0, 0}},
        {"canvas with a layer of no size", [&] { layer->SetDimensions(QSize(0, 0)); }, true, {0, 0, 1, 1, 0}},
        {"no fit", [&] { fit->SetFit(FitNone); }, true, kStart},
        {"an unknown fit", [&] { fit->SetFit(FitTo(7)); }, true, kStart},
        {"background, mirrored, width truncated",
         [&] {
             // The 1001 x 600 background at scales -0.5 and 1.0 covers -500.5, truncated to -500,
             // by 600; over the 250 x 300 layer that gives -2.0 and 2.0, with its translation and
             // rotation copied.
             fit->SetFit(FitToBackground);
             Store(*background, {0.1, -0.2, -0.5, 1.0, 30});
             scene.background->SetDimensions(QSize(1001, 600));
             scene.background->SetIsValid(true);
             layer->SetDimensions(QSize(250, 300));
         },
         true,
         {0.1, -0.2, -2.0, 2.0, 30}},
        {"background without a picture keeps its placement but no size",
         [&] {
             // Without SetIsValid the background still passes on its translation and rotation, but
             // the scale stays 1.
             fit->SetFit(FitToBackground);
             Store(*background, {0.1, -0.2, -0.5, 1.0, 30});
             scene.background->SetDimensions(QSize(1001, 600));
         },
         true,
         {0.1, -0.2, 1.0, 1.0, 30}},
        {"foreground without one", [&] { fit->SetFit(FitToForeground); }, false, {0, 0, 1, 1, 0}},
        {"foreground by its stored size, picture or not",
         [&] {
             // The 400 x 300 foreground at 1.5 and -0.5 covers 600 by -150, which over a 300 x 300
             // layer is 2.0 and -0.5; the foreground is never marked valid.
             fit->SetFit(FitToForeground);
             Store(*foreground, {-0.3, 0.25, 1.5, -0.5, -10});
             scene.foreground->SetDimensions(QSize(400, 300));
             layer->SetDimensions(QSize(300, 300));
         },
         true,
         {-0.3, 0.25, 2.0, -0.5, -10}},
        {"a fit item without a transformation item",
         [&] { scene.LayerSettings(*layer).Transforms().Remove(placement->Id()); }, true, kStart},
        {"no fit item", [&] { scene.LayerSettings(*layer).Transforms().Remove(fit->Id()); }, true, kStart},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene so each case starts from the fixture's state, not from the previous
        // case's changes.
        SetUp();
        c.arrange();
        // A case without a foreground passes null in its place.
        UpdateLayerTransform(scene.project, layer, c.withForeground ? scene.foreground : nullptr, 3000, 2000);
        ExpectPlacement(*placement, c.expected);
    }
}

// Only the fit to the canvas reads the export size.
TEST_F(ExportLayerFittingTest, TheExportSizeMattersOnlyForTheCanvas)
{
    fit->SetFit(FitToBackground);
    // A 750 x 250 background at scale 2 covers 1500 x 500, exactly the layer, so the scale is 1
    // for either export size.
    Store(*background, {0, 0, 2.0, 2.0, 0});
    scene.background->SetDimensions(QSize(750, 250));
    scene.background->SetIsValid(true);
    for (int width : {10, 3000}) {
        Store(*placement, kStart);
        UpdateLayerTransform(scene.project, layer, scene.foreground, width, width);
        ExpectPlacement(*placement, {0, 0, 1.0, 1.0, 0});
    }
}

// The overlay goes by its own fit item, with the settings it has for the exported foreground.
TEST_F(ExportLayerFittingTest, TheOverlayIsFittedByItsOwnItem)
{
    scene.overlay->SetDimensions(QSize(100, 50));
    auto const overlay = steptest::FirstTransformation(scene.LayerSettings(*scene.overlay).Transforms());
    ASSERT_TRUE(overlay);
    Store(*overlay, kStart);
    UpdateOverlayTransform(scene.project, scene.foreground, 300, 200);
    // 300 / 100 = 3 and 200 / 50 = 4.
    ExpectPlacement(*overlay, {0, 0, 3.0, 4.0, 0});

    // These two calls carry no expectation; the test only needs them to return.
    UpdateOverlayTransform(nullptr, scene.foreground, 300, 200); // nothing to fit
    UpdateLayerTransform(scene.project, nullptr, scene.foreground, 300, 200);
}

} // namespace
} // namespace tsr::app
