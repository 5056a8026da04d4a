/*
 * Checks how FitOverlayToTransform and FitLayerToTransform set the overlay layer's first
 * transformation item so the overlay covers a target: the canvas, the background or the current
 * foreground. A canvas fit zeroes offset and rotation and scales each axis by canvas size over
 * overlay size. A layer fit copies that layer's offset and rotation and scales to its displayed
 * size, taking the signs of its scales. A target or overlay with no size leaves scale 1, and a
 * call that changes nothing returns false.
 */
#include "Modules/App/Render/Steps/FitLayerTransforms.h"

#include "App/RenderStepTestSupport.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;

class FitLayerTransformsTest : public ::testing::Test {
protected:
    // The canvas and background sizes are set here; each test sets the overlay's own size before
    // fitting.
    void SetUp() override
    {
        project = MakeStepProject();
        manager = project->GetLayerManager();
        overlay = manager->GetOverlay();
        background = manager->GetBackground();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(background, nullptr);
        project->GetCanvas()->SetDimensions(3000, 2000);
        background->SetDimensions(QSize(4000, 3000));
        background->SetIsValid(true);
        overlayItem = FirstTransformation(manager->GetLayerSettings(LayerTypeOverlay)->Transforms());
        backgroundItem = FirstTransformation(manager->GetLayerSettings(LayerTypeBackground)->Transforms());
        // The foreground gets its own item with offset 0.3, 0.4, scale 0.25 by -0.5 and rotation
        // -15.
        foregroundItem = std::make_shared<TransformationTransformItem>(0.3, 0.4, 0.25, -0.5, -15.0);
        ForegroundSettingsOf(*project)->Transforms().Add(foregroundItem);
        ASSERT_NE(overlayItem, nullptr);
        ASSERT_NE(backgroundItem, nullptr);
    }

    // Exact double comparisons hold because each expected value is either copied unchanged or an
    // exact ratio, such as 3000 / 1500 = 2.
    void ExpectOverlay(double translateX, double translateY, double scaleX, double scaleY, double rotation)
    {
        EXPECT_EQ(overlayItem->TranslateX(), translateX);
        EXPECT_EQ(overlayItem->TranslateY(), translateY);
        EXPECT_EQ(overlayItem->ScaleX(), scaleX);
        EXPECT_EQ(overlayItem->ScaleY(), scaleY);
        EXPECT_EQ(overlayItem->Rotation(), rotation);
    }

    std::shared_ptr<Project> project;
    std::shared_ptr<LayerManager> manager;
    std::shared_ptr<ImageLayer> overlay;
    std::shared_ptr<ImageLayer> background;
    std::shared_ptr<TransformationTransformItem> overlayItem;
    std::shared_ptr<TransformationTransformItem> backgroundItem;
    std::shared_ptr<TransformationTransformItem> foregroundItem;
};

TEST_F(FitLayerTransformsTest, CanvasStretchesTheLayerOverTheWholeCanvas)
{
    // A canvas fit must reset this offset and rotation to zero; 3000 / 1500 and 2000 / 1000 both
    // give scale 2.
    overlayItem->SetTranslateX(0.5);
    overlayItem->SetRotation(12.0);
    overlay->SetDimensions(QSize(1500, 1000));
    EXPECT_TRUE(FitOverlayToTransform(project, FitToCanvas));
    ExpectOverlay(0.0, 0.0, 2.0, 2.0, 0.0);
    EXPECT_FALSE(FitOverlayToTransform(project, FitToCanvas)) << "nothing left to change";

    overlay->SetDimensions(QSize(1000, 1000));
    EXPECT_TRUE(FitOverlayToTransform(project, FitToCanvas));
    ExpectOverlay(0.0, 0.0, 3.0, 2.0, 0.0); // the aspect ratio is not kept
}

TEST_F(FitLayerTransformsTest, BackgroundGivesItsOffsetRotationFlipsAndDisplayedSize)
{
    // The displayed background is 4000 x 0.5 by 3000 x 0.5 = 2000 x 1500; over 1000 x 750 that
    // gives 2, with X negative from the background's -0.5.
    backgroundItem->SetScaleX(-0.5);
    backgroundItem->SetScaleY(0.5);
    backgroundItem->SetTranslateX(0.1);
    backgroundItem->SetTranslateY(-0.2);
    backgroundItem->SetRotation(30.0);
    overlay->SetDimensions(QSize(1000, 750));
    EXPECT_TRUE(FitOverlayToTransform(project, FitToBackground));
    ExpectOverlay(0.1, -0.2, -2.0, 2.0, 30.0);

    background->SetDimensions(QSize(4001, 3000)); // 2000.5 displayed pixels truncate to 2000
    // 2000 / 1000 is still 2, so the item is unchanged.
    EXPECT_FALSE(FitOverlayToTransform(project, FitToBackground));
}

TEST_F(FitLayerTransformsTest, TargetsWithoutASizeKeepTheScaleButGiveOffsetAndRotation)
{
    backgroundItem->SetScaleX(0.5);
    backgroundItem->SetTranslateX(0.1);
    backgroundItem->SetRotation(30.0);
    overlayItem->SetScaleX(5.0);
    overlay->SetDimensions(QSize(1000, 750));

    // An invalid background counts as having no size: the scale resets from 5 to 1, while offset
    // 0.1, 0 and rotation 30 are still copied.
    background->SetIsValid(false);
    EXPECT_TRUE(FitOverlayToTransform(project, FitToBackground));
    ExpectOverlay(0.1, 0.0, 1.0, 1.0, 30.0);
}

TEST_F(FitLayerTransformsTest, ForegroundUsesTheCurrentForegroundsSizeWithoutAValidityTest)
{
    auto const foreground = manager->GetForeground(kForegroundId);
    ASSERT_NE(foreground, nullptr);
    // The foreground's validity is not checked: 4000 x 0.25 by 2000 x 0.5 = 1000 x 1000, over 500
    // x 500 gives 2, with Y negative from -0.5.
    foreground->SetDimensions(QSize(4000, 2000));
    foreground->SetIsValid(false);
    overlay->SetDimensions(QSize(500, 500));
    EXPECT_TRUE(FitOverlayToTransform(project, FitToForeground));
    ExpectOverlay(0.3, 0.4, 2.0, -2.0, -15.0);

    manager->SetCurrentForegroundId(QUuid()); // no current foreground: 0 x 0
    EXPECT_TRUE(FitOverlayToTransform(project, FitToForeground));
    ExpectOverlay(0.3, 0.4, 1.0, 1.0, -15.0);

    manager->SetCurrentForegroundId(StepId(99)); // an id that names no foreground
    EXPECT_FALSE(FitOverlayToTransform(project, FitToForeground));
}

TEST_F(FitLayerTransformsTest, LayerWithoutSizeKeepsScaleOne)
{
    overlay->SetDimensions(QSize(0, 0));
    overlayItem->SetScaleX(4.0);
    EXPECT_TRUE(FitOverlayToTransform(project, FitToCanvas));
    ExpectOverlay(0.0, 0.0, 1.0, 1.0, 0.0);
}

TEST_F(FitLayerTransformsTest, NoFitNoOverlayOrNoItemWritesNothing)
{
    overlay->SetDimensions(QSize(1500, 1000));
    overlayItem->SetScaleX(7.0);
    EXPECT_FALSE(FitOverlayToTransform(project, FitNone));
    EXPECT_EQ(overlayItem->ScaleX(), 7.0);
    EXPECT_FALSE(FitOverlayToTransform(nullptr, FitToCanvas));

    // With no transformation item in the overlay's settings, the fit has nothing to write.
    manager->GetLayerSettings(LayerTypeOverlay)->Transforms().Clear();
    EXPECT_FALSE(FitOverlayToTransform(project, FitToCanvas));

    manager->Clear(LayerTypeOverlay);
    EXPECT_FALSE(FitOverlayToTransform(project, FitToCanvas));
}

TEST_F(FitLayerTransformsTest, LayerFitsByItsOwnFitItem)
{
    overlay->SetDimensions(QSize(1500, 1000));
    EXPECT_TRUE(FitLayerToTransform(project, overlay)); // the overlay's fit item says canvas
    ExpectOverlay(0.0, 0.0, 2.0, 2.0, 0.0);

    // The background's settings hold no fit item.
    backgroundItem->SetScaleX(9.0);
    EXPECT_FALSE(FitLayerToTransform(project, background));
    EXPECT_EQ(backgroundItem->ScaleX(), 9.0);
    EXPECT_FALSE(FitLayerToTransform(project, nullptr));
}

} // namespace
} // namespace tsr::app
