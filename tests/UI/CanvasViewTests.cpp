/*
 * Tests how CanvasView rebuilds its handles when the model announces a section, layer, zoom or
 * project change, and how it handles the wheel, keys and centring. The view under test is a
 * subclass whose handle operations only append their names to a list, so each test compares the
 * exact order of calls. The fixture attaches the view and its scene to the application and to the
 * model's project, interface and canvas data, then registers the recorder after it; the view is
 * never shown. Each section or layer announcement starts with the five calls in kRemoved, and
 * Expect appends what the case adds.
 */
#include "UI/CanvasTestSupport.h"

#include "Modules/UI/Canvas/CanvasScene.h"
#include "Modules/UI/Canvas/CanvasView.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::ui {
namespace {

// Records the handle operations the view asks for.
class HandleRecordingView : public CanvasView {
public:
    // Each override records its name without calling the base, so no real handle item is created.
    void RemoveLayerQuad() override { calls.push_back("RemoveLayerQuad"); }
    void LoadLayerQuad(QUuid const& id) override
    {
        calls.push_back("LoadLayerQuad");
        // Kept so tests can check which layer's frame was loaded.
        layerId = id;
    }
    void SetLayerQuadVisible(bool visible) override { calls.push_back(visible ? "ShowLayerQuad" : "HideLayerQuad"); }
    void TransformLayerQuad() override { calls.push_back("TransformLayerQuad"); }
    void RemoveShadowQuad() override { calls.push_back("RemoveShadowQuad"); }
    void LoadShadowQuad() override { calls.push_back("LoadShadowQuad"); }
    void SetShadowQuadEnabled(bool enabled) override { calls.push_back(enabled ? "ShadowOn" : "ShadowOff"); }
    void TransformShadowQuad() override { calls.push_back("TransformShadowQuad"); }
    void RemoveCropItem() override { calls.push_back("RemoveCropItem"); }
    void LoadCropItem() override { calls.push_back("LoadCropItem"); }
    void TransformCropItem() override { calls.push_back("TransformCropItem"); }
    void RemoveMask() override { calls.push_back("RemoveMask"); }
    void TransformMask() override { calls.push_back("TransformMask"); }
    void ChangeMaskMode(app::MaskMode) override { calls.push_back("ChangeMaskMode"); }
    void RefreshTextItems() override { calls.push_back("RefreshTextItems"); }
    void ClearTextItems() override { calls.push_back("ClearTextItems"); }
    void SetTextItemActive(QUuid const&, bool active) override { calls.push_back(active ? "TextActive" : "TextInactive"); }
    void SetTextItemsVisible(bool visible) override { calls.push_back(visible ? "ShowTexts" : "HideTexts"); }
    void TransformAllTextItems() override { calls.push_back("TransformAllTextItems"); }
    std::vector<std::string> calls;
    QUuid layerId;
};

class CanvasViewTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override
    {
        canvastest::CanvasFixture::SetUp();
        view = std::make_unique<HandleRecordingView>();
        // The scene is a child of the view, so resetting the view deletes it as well.
        scene = new CanvasScene(view.get());
        view->setScene(scene);
        app.SetCanvas(view.get());
        view->SetModel(model, {DataProject, DataInterface, DataCanvas});
        Listen();
    }
    void TearDown() override
    {
        view.reset();
        canvastest::CanvasFixture::TearDown();
    }
    void Wheel(int delta)
    {
        // A vertical angle delta at viewport point 50, 50, with no buttons or modifiers; 120 is
        // one wheel notch.
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to the viewport, which receives the scroll area's wheel input, with no
        // need to show the window.
        QApplication::sendEvent(view->viewport(), &event);
    }
    // Every rebuild on a section or layer change starts with these five calls in this order,
    // ending with RefreshTextItems.
    std::vector<std::string> const kRemoved = {"RemoveLayerQuad", "RemoveMask", "RemoveCropItem", "RemoveShadowQuad",
                                               "RefreshTextItems"};
    std::vector<std::string> Expect(std::vector<std::string> const& tail) const
    {
        std::vector<std::string> all = kRemoved;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    }

    std::unique_ptr<HandleRecordingView> view;
    CanvasScene* scene = nullptr;
};

TEST_F(CanvasViewTest, CentresTheCanvasInTheAreaTheBarsLeaveFree)
{
    app.SetToolsetWidth(196);
    app.SetZoomHeight(26);
    app.SetNavigationHeight(36);
    view->resize(1000, 800);
    struct Case {
        app::ToolsetPositionID side;
        int x, y;
    };
    // A 200-wide toolset leaves 200..1000 free on the left, centre 600, or 0..800 on the right,
    // centre 400; y is 30 + (800 - 30 - 40) / 2 = 395.
    for (Case const c : {Case{app::ToolsetLeft, 600, 395}, Case{app::ToolsetRight, 400, 395}}) {
        CurrentProject()->SetToolsetPosition(c.side);
        view->UpdateCanvasCenter();
        EXPECT_EQ(CurrentProject()->GetCanvas()->CentreX(), c.x);
        EXPECT_EQ(CurrentProject()->GetCanvas()->CentreY(), c.y);
        // Centring also stores the view's size in the project.
        EXPECT_EQ(CurrentProject()->WindowWidth(), 1000u);
        EXPECT_EQ(CurrentProject()->WindowHeight(), 800u);
    }
}

TEST_F(CanvasViewTest, TheWheelZoomsByAStepPerNotchWithinItsLimitsAndRedrawsAtFullSize)
{
    struct Case {
        float from;
        int delta;
        float to;
    };
    // One notch is a step of 0.05, clamped to 0.01..4: 0.02 - 0.05 stops at 0.01, 3.98 + 0.05
    // stops at 4, and -240 is two notches, 0.5 to 0.4.
    Case const cases[] = {{1.0f, 120, 1.05f}, {0.02f, -120, 0.01f}, {3.98f, 120, 4.0f}, {0.5f, -240, 0.4f}};
    app::Canvas& canvas = *CurrentProject()->GetCanvas();
    for (Case const& c : cases) {
        canvas.SetScale(c.from);
        canvas.SetPosition(3, 4);
        int const before = recorder->Count(DataCanvas, FieldCanvasZoom);
        Wheel(c.delta);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.to) << c.from;
        // The wheel zooms without moving the canvas position, announces the zoom once per event,
        // even for two notches, and leaves a full redraw pending.
        EXPECT_EQ(canvas.PositionX(), 3);
        EXPECT_EQ(recorder->Count(DataCanvas, FieldCanvasZoom), before + 1);
        EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawAll);
    }
}

TEST_F(CanvasViewTest, AnyKeyReleaseEndsTheSpaceBarState)
{
    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(view.get(), &spaceDown);
    EXPECT_TRUE(view->IsSpacebarKeyPressed());
    // The release of A, not of the space bar, still clears the state.
    QKeyEvent otherUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(view.get(), &otherUp);
    EXPECT_FALSE(view->IsSpacebarKeyPressed());
}

TEST_F(CanvasViewTest, EachSectionGetsItsHandles)
{
    struct Case {
        app::ToolsetSections section;
        std::vector<std::string> tail;
    };
    // Only the key and masks sections add handles of their own; the text section marks text items
    // active and every other section marks them inactive.
    Case const cases[] = {
        {app::CanvasToolset, {"TextInactive"}},
        {app::KeyToolset, {"TextInactive", "LoadCropItem"}},
        {app::MasksToolset, {"TextInactive", "ChangeMaskMode"}},
        {app::TextToolset, {"TextActive"}},
        // No foreground picture: no layer frame.
        {app::PositionToolset, {"TextInactive"}},
    };
    for (Case const& c : cases) {
        CurrentProject()->SetCurrentToolset(c.section);
        view->calls.clear();
        Announce(DataInterface, FieldToolsetSection);
        // The text state comes right after the removal calls and before any section handle.
        EXPECT_EQ(view->calls, Expect(c.tail)) << c.section;
    }
}

TEST_F(CanvasViewTest, ThePositionSectionFramesABackgroundWithAPictureShownOnlyWhileItIsEnabled)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // An 8 x 6 PNG in a temporary folder gives the background a real, valid picture.
    QString const path = shelltest::WritePicture(dir, QStringLiteral("bg.png"), picture, "PNG");
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, path, QUuid()));
    std::shared_ptr<app::ImageLayer> const background = CurrentProject()->GetLayerManager()->GetBackground();
    ASSERT_TRUE(background && background->IsValid());

    CurrentProject()->SetCurrentToolset(app::PositionToolset);
    CurrentProject()->SetCurrentLayerType(app::LayerTypeBackground);
    for (bool enabled : {true, false}) {
        // The enabled flag decides only whether the frame is shown; it is loaded and transformed
        // either way.
        background->SetEnabled(enabled);
        view->calls.clear();
        Announce(DataInterface, FieldCurrentLayerType);
        EXPECT_EQ(view->calls, Expect({"TextInactive", "LoadLayerQuad", enabled ? "ShowLayerQuad" : "HideLayerQuad",
                                       "TransformLayerQuad"}));
        EXPECT_EQ(view->layerId, background->Id());
    }
}

TEST_F(CanvasViewTest, TheForegroundGetsItsShadowQuadAndFrameOnlyWhileItsTabIsCurrent)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QString const path = shelltest::WritePicture(dir, QStringLiteral("fg.png"), picture, "PNG");
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, path, QUuid()));
    std::shared_ptr<app::LayerManager> const manager = CurrentProject()->GetLayerManager();
    ASSERT_FALSE(manager->CurrentForegroundId().isNull());
    auto const shadow = std::make_shared<app::ShadowCastFilterItem>();
    // A disabled shadow-cast filter on the foreground makes the shadow quad load in its off state.
    shadow->SetEnabled(false);
    manager->GetForegroundSettings()->Filters().Add(shadow);
    std::string const shadowState = "ShadowOff";

    struct Case {
        app::ToolsetSections section;
        app::LayerType type;
        std::vector<std::string> tail;
    };
    // The shadow quad appears in the filters section only with the foreground current; the
    // position section frames the foreground instead.
    Case const cases[] = {
        {app::FiltersToolset, app::LayerTypeForeground, {"TextInactive", "LoadShadowQuad", shadowState}},
        {app::FiltersToolset, app::LayerTypeBackground, {"TextInactive"}},
        {app::PositionToolset, app::LayerTypeForeground,
         {"TextInactive", "LoadLayerQuad", "ShowLayerQuad", "TransformLayerQuad"}},
    };
    for (Case const& c : cases) {
        CurrentProject()->SetCurrentToolset(c.section);
        CurrentProject()->SetCurrentLayerType(c.type);
        view->calls.clear();
        Announce(DataInterface, FieldToolsetSection);
        EXPECT_EQ(view->calls, Expect(c.tail)) << c.section << " " << c.type;
    }
    // The foreground's frame belongs to the foreground slot, not to the picture's own layer.
    EXPECT_EQ(view->layerId, manager->LayerList()->StaticForegroundId());
}

TEST_F(CanvasViewTest, TheOverlayFrameShowsOnlyWhenTheOverlayIsNotFittedAutomatically)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QString const path = shelltest::WritePicture(dir, QStringLiteral("ov.png"), picture, "PNG");
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeOverlay, path, QUuid()));
    std::shared_ptr<app::LayerManager> const manager = CurrentProject()->GetLayerManager();
    std::shared_ptr<app::ImageLayerSettings> const settings = manager->GetLayerSettings(app::LayerTypeOverlay);
    ASSERT_TRUE(settings);
    std::shared_ptr<app::AbstractTransformItem> item;
    // The fit mode lives on the overlay's fit transform, looked up by type in its transform list.
    ASSERT_EQ(settings->Transforms().GetFilterByType(app::TransformItemFit, item), app::TSSuccess);
    auto* const fit = dynamic_cast<app::FitTransformItem*>(item.get());
    ASSERT_NE(fit, nullptr);

    CurrentProject()->SetCurrentToolset(app::OverlayToolset);
    // Fitted to the canvas, the overlay frame is loaded but hidden; with no fit it is shown.
    for (auto [mode, shown] : {std::pair{app::FitToCanvas, false}, std::pair{app::FitNone, true}}) {
        fit->SetFit(mode);
        view->calls.clear();
        Announce(DataInterface, FieldToolsetSection);
        EXPECT_EQ(view->calls, Expect({"TextInactive", "LoadLayerQuad", shown ? "ShowLayerQuad" : "HideLayerQuad",
                                       "TransformLayerQuad"}));
        // Here the frame uses the overlay layer's own id.
        EXPECT_EQ(view->layerId, manager->GetOverlay()->Id());
    }
}

TEST_F(CanvasViewTest, ZoomMovesTheHandlesAndAProjectLoadRebuildsThem)
{
    // A zoom change moves every kind of handle in this order, without removing or loading any.
    Announce(DataCanvas, FieldZoomControl);
    std::vector<std::string> const moved = {"TransformLayerQuad", "TransformMask", "TransformAllTextItems",
                                            "TransformCropItem", "TransformShadowQuad"};
    EXPECT_EQ(view->calls, moved);

    view->calls.clear();
    // Before a project loads, text items are cleared rather than refreshed, and a full rebuild for
    // the current section follows.
    Announce(DataProject, FieldProjectAboutToLoad);
    std::vector<std::string> expected = {"RemoveLayerQuad", "RemoveMask", "RemoveCropItem", "RemoveShadowQuad",
                                         "ClearTextItems"};
    std::vector<std::string> const rebuilt = Expect({"TextInactive"});
    expected.insert(expected.end(), rebuilt.begin(), rebuilt.end());
    EXPECT_EQ(view->calls, expected);

    view->calls.clear();
    // Turning matte view on only hides the text items.
    view->EnableMatteView(true);
    EXPECT_TRUE(view->IsMatteView());
    EXPECT_EQ(view->calls, std::vector<std::string>{"HideTexts"});
}

} // namespace
} // namespace tsr::ui
