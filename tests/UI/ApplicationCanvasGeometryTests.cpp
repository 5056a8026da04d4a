/*
 * Checks how Application places the canvas, sizes it for card printing and decides which layers to
 * redraw when the canvas geometry changes. CanvasGeometryTest names layers for RefreshRecorder, so
 * each redraw request reads as a short string such as "ov 2 0". Each test drives the application
 * through its setters and then reads the canvas, the recorded requests, the protocol log and the
 * render processor's transform-valid flags for each layer and factor. A test sets a flag to valid
 * by hand before a call, so a call that redraws the layer shows up as the flag cleared.
 */
#include "Modules/UI/Application/Application.h"

#include "UI/ApplicationTestSupport.h"
#include "UI/UiTestSupport.h"

#include "App/RenderProcessorInspector.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::ui {
namespace {

using namespace shelltest;
using app::RenderProcessorInspector;
using kvn::image::KvDownsampleFactor;

// These are the two downsample factors the tests use. In the recorded requests kFull shows as a
// trailing 0 and kQuarter as a trailing 3.
constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

class CanvasGeometryTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        project = CurrentProject();
        manager = project->GetLayerManager();
        recorder.names[manager->GetOverlay()->Id()] = "ov";
    }

    // An extra layer with a 16 x 12 picture size, fitted by `fit`.
    void AddExtraLayer(app::FitTo fit)
    {
        // The layer is built empty, then given a size and marked valid by hand, so fitting can run
        // on it without any picture being loaded.
        extra = std::make_shared<app::ImageLayer>(app::LayerTypeImage, QStringLiteral("extra"), QString());
        ASSERT_EQ(manager->AddLayer(extra), app::TSSuccess);
        recorder.names[extra->Id()] = "ex";
        extra->SetDimensions(QSize(16, 12));
        extra->SetIsValid(true);
        FitItemOf(manager->GetLayerSettings(extra->Id()))->SetFit(fit);
    }

    // Looks up the fit transform in a layer's settings. It returns null when the settings are
    // missing, when no fit item is found, or when the item found is not a FitTransformItem.
    static std::shared_ptr<app::FitTransformItem> FitItemOf(std::shared_ptr<app::ImageLayerSettings> const& settings)
    {
        std::shared_ptr<app::AbstractTransformItem> item;
        if (!settings || settings->Transforms().GetFilterByType(app::TransformItemFit, item) != app::TSSuccess)
            return nullptr;
        return std::dynamic_pointer_cast<app::FitTransformItem>(item);
    }

    // Reads the render processor's flag for the extra layer at one factor. Through value(), a
    // layer or factor with no entry reads as false.
    bool ExtraTransformValid(KvDownsampleFactor factor)
    {
        auto& state = RenderProcessorInspector::State(*ApplicationInspector::Processor(app));
        return state.m_transformValid.value(extra->Id()).value(factor);
    }
    // Creates the entries as needed, so a later call that redraws the layer shows up as this flag
    // cleared.
    void SetExtraTransformValid(KvDownsampleFactor factor)
    {
        RenderProcessorInspector::State(*ApplicationInspector::Processor(app)).m_transformValid[extra->Id()][factor] = true;
    }

    RefreshRecorder recorder;
    // Bound to the recorder's list. The recorder is declared above, so it already exists when this
    // reference is set.
    std::vector<std::string>& requests = recorder.requests;
    std::shared_ptr<app::Project> project;
    std::shared_ptr<app::LayerManager> manager;
    std::shared_ptr<app::ImageLayer> extra;
};

TEST_F(CanvasGeometryTest, CanvasCentreLiesInTheWindowAreaTheFurnitureLeavesFree)
{
    struct Case {
        unsigned width, height;
        app::ToolsetPositionID side;
        int x, y;
    };
    // Toolset 300 wide, tool bar 30 high, no navigation bar.
    Case const cases[] = {
        {1000, 700, app::ToolsetLeft, 650, 365},
        {1000, 700, app::ToolsetRight, 350, 365},
        {1001, 701, app::ToolsetLeft, 650, 365},  // halves truncated
        {199, 100, app::ToolsetRight, -50, 65},   // a negative free width, truncated toward zero
        {199, 100, app::ToolsetLeft, 249, 65},
    };
    // With the toolset and tool bar at the sizes the comment above gives, the centre is the
    // midpoint of the free span, truncated toward zero. Left toolset, 1000 x 700: x = (300 + 1000)
    // / 2 = 650 and y = (30 + 700) / 2 = 365. Right toolset, 199 wide: x = (0 + 199 - 300) / 2 =
    // -101 / 2 = -50. Left toolset, 199 wide: x = (300 + 199) / 2 = 249.
    app.SetToolsetWidth(296);
    app.SetZoomHeight(26);
    app.SetNavigationHeight(-4);
    for (Case const& c : cases) {
        project->SetWindowWidth(c.width);
        project->SetWindowHeight(c.height);
        project->SetToolsetPosition(c.side);
        app.UpdateCanvasOrigin();
        EXPECT_EQ(project->GetCanvas()->CentreX(), c.x) << c.width << " side " << c.side;
        EXPECT_EQ(project->GetCanvas()->CentreY(), c.y) << c.height;
    }
    app.SetZoomHeight(-4);
}

TEST_F(CanvasGeometryTest, CurrentForegroundFileAndNameAreNullWithoutACurrentForeground)
{
    EXPECT_TRUE(app.GetCurrentForegroundFilename().isNull());
    EXPECT_TRUE(app.GetCurrentForegroundName().isNull());
    // A current id that matches no foreground layer still gives null strings.
    manager->SetCurrentForegroundId(QUuid::createUuid());
    EXPECT_TRUE(app.GetCurrentForegroundFilename().isNull());
    EXPECT_TRUE(app.GetCurrentForegroundName().isNull());

    auto foreground = std::make_shared<app::ForegroundImageLayer>(QStringLiteral("Portrait"), QStringLiteral("/p/a.jpg"));
    ASSERT_EQ(manager->AddForegroundLayer(foreground), app::TSSuccess);
    manager->SetCurrentForegroundId(foreground->Id());
    EXPECT_EQ(app.GetCurrentForegroundFilename(), QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(app.GetCurrentForegroundName(), QStringLiteral("Portrait"));
}

TEST_F(CanvasGeometryTest, ACardIsThePageTurnedWithOneSideHalved)
{
    struct Case {
        bool card;
        app::CanvasDimensionType type;
        app::CanvasOrientation orientation;
        int width, height;
        unsigned compositionWidth, compositionHeight;
    };
    // For a card, the composition is the page turned with its long side halved and truncated.
    // Portrait 1200 x 1800 gives width 1800 / 2 = 900 and height 1200. Landscape 1801 x 1201 gives
    // width 1201 and height 1801 / 2 = 900. The background and foreground dimension types, and a
    // page not printed as a card, keep the size as given.
    Case const cases[] = {
        {true, app::CanvasDimensionPreset, app::CanvasPortrait, 1200, 1800, 900, 1200},
        {true, app::CanvasDimensionPreset, app::CanvasLandscape, 1800, 1200, 1200, 900},
        {true, app::CanvasDimensionCustom, app::CanvasPortrait, 1201, 1801, 900, 1201},
        {true, app::CanvasDimensionCustom, app::CanvasLandscape, 1801, 1201, 1201, 900},
        {true, app::CanvasDimensionBackground, app::CanvasPortrait, 1200, 1800, 1200, 1800},
        {true, app::CanvasDimensionForeground, app::CanvasLandscape, 1800, 1200, 1800, 1200},
        {false, app::CanvasDimensionPreset, app::CanvasPortrait, 1200, 1800, 1200, 1800},
    };
    app::Canvas& canvas = *project->GetCanvas();
    for (Case const& c : cases) {
        canvas.SetPrintAsCard(c.card);
        canvas.SetDimensionType(c.type);
        canvas.SetOrientation(c.orientation);
        app.SetProjectCanvasDimensions(c.width, c.height);
        EXPECT_EQ(canvas.ActualWidth(), unsigned(c.width));
        EXPECT_EQ(canvas.ActualHeight(), unsigned(c.height));
        EXPECT_EQ(canvas.Width(), c.compositionWidth) << c.width << "x" << c.height << " type " << c.type;
        EXPECT_EQ(canvas.Height(), c.compositionHeight) << c.width << "x" << c.height << " type " << c.type;
    }
}

TEST_F(CanvasGeometryTest, NewCanvasDimensionsRefitTheOverlayThenEveryExtraLayerAtFullSize)
{
    // Only the overlay is named, so the single request and the single protocol event show that the
    // overlay alone is refitted, at full size and at transform level.
    app.SetProjectCanvasDimensions(1000, 800);
    EXPECT_EQ(requests, (std::vector<std::string>{"ov 2 0"}));
    EXPECT_EQ(test::ProtocolLog(), (std::vector<test::ProtocolEvent>{
                                       {test::ProtocolEvent::Invalidate, 0, kFull, app::LayerTypeOverlay, app::TransformLevel}}));

    requests.clear();
    // The extra layer has fit FitNone and is flagged as already valid at full size. A new canvas
    // size still adds a request for every layer and clears its flag.
    AddExtraLayer(app::FitNone);
    SetExtraTransformValid(kFull);
    app.SetProjectCanvasDimensions(1000, 800);
    EXPECT_EQ(requests, (std::vector<std::string>{"ov 2 0", "all 0"}));
    EXPECT_FALSE(ExtraTransformValid(kFull)) << "at full size every extra layer is drawn again";
}

TEST_F(CanvasGeometryTest, ExtraLayersAreRedrawnWhenTheirFitChangedOrAtFullSize)
{
    AddExtraLayer(app::FitToCanvas);
    // Returns true when the update cleared the flag set just before it, meaning the extra layer is
    // redrawn.
    auto const run = [&](KvDownsampleFactor factor, bool render) {
        requests.clear();
        SetExtraTransformValid(factor);
        app.UpdateAllLayerTransforms(factor, render);
        return !ExtraTransformValid(factor);
    };

    // Without a render, nothing is requested and the flag stays, even at full size. At quarter
    // size with the fit unchanged, nothing is redrawn. At full size with a render, the layer is
    // redrawn whatever its fit.
    EXPECT_FALSE(run(kFull, false)) << "fitting without a render";
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(run(kQuarter, true)) << "already fitted: nothing changed";
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(run(kFull, true)) << "full size: always";
    EXPECT_EQ(requests, (std::vector<std::string>{"all 0"}));

    // A new canvas size changes what FitToCanvas yields, so even at quarter size the layer is
    // redrawn and the request carries the quarter factor.
    project->GetCanvas()->SetDimensions(300, 200);
    EXPECT_TRUE(run(kQuarter, true)) << "the canvas changed, so did the fit";
    EXPECT_EQ(requests, (std::vector<std::string>{"all 3"}));
}

TEST_F(CanvasGeometryTest, TheOverlayIsRefittedOnlyByAFitItemThatFitsIt)
{
    std::shared_ptr<app::FitTransformItem> const fit = FitItemOf(manager->GetLayerSettings(app::LayerTypeOverlay));
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(fit->Fit(), app::FitToCanvas);
    manager->GetOverlay()->SetDimensions(QSize(16, 12));

    // The first call fits the overlay without rendering. The quarter call after it therefore finds
    // nothing changed and records no request and no protocol event.
    app.UpdateOverlayTransforms(kFull, false);
    app.UpdateOverlayTransforms(kQuarter, true); // fitted already: nothing changed
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(test::ProtocolLog().empty());

    app.UpdateOverlayTransforms(kFull, true);
    EXPECT_EQ(requests, (std::vector<std::string>{"ov 2 0"}));
    ASSERT_EQ(test::ProtocolLog().size(), 1u);
    EXPECT_EQ(test::ProtocolLog()[0].layerType, app::LayerTypeOverlay);

    requests.clear();
    // With FitNone the overlay no longer follows the canvas, so a new canvas size leaves it alone
    // even at full size with a render.
    fit->SetFit(app::FitNone);
    project->GetCanvas()->SetDimensions(300, 200);
    app.UpdateOverlayTransforms(kFull, true);
    EXPECT_TRUE(requests.empty());
}

} // namespace
} // namespace tsr::ui
