/*
 * Tests the canvas scene drawn in a real, shown view. SetUp registers the bar sizes and a flat
 * canvas colour. Build then creates the view and its scene, attaches both to the model, registers
 * the recorder after them, shows the view at 400 x 300 and waits until the scene allows drawing.
 * Tests read grabbed viewport pixels, the canvas scale and position after a fit, the pending
 * redraw mode and the announcements the recorder heard. A fit takes the smaller of free width over
 * canvas width and free height over canvas height. The free area is the view minus 100 across and
 * 110 down.
 */
#include "UI/CanvasTestSupport.h"

#include "Modules/UI/Canvas/CanvasOutlineGraphicsItem.h"
#include "Modules/UI/Canvas/CanvasScene.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/Canvas/CanvasWorkspaceRect.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace tsr::ui {
namespace {

// A shown canvas view of 400 x 300 over its scene, registered as the main window registers them,
// with a toolset 60 wide, a zoom bar 30 high and a navigation bar 40 high (margins included).
class CanvasSceneTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override
    {
        canvastest::CanvasFixture::SetUp();
        // The class comment's 60, 30 and 40 are these values plus 4.
        app.SetToolsetWidth(56);
        app.SetZoomHeight(26);
        app.SetNavigationHeight(36);
        app::Canvas& canvas = *CurrentProject()->GetCanvas();
        canvas.SetUseCanvasColor(true);
        canvas.SetCanvasColor(CanvasColour);
    }
    void TearDown() override
    {
        view.reset();
        canvastest::CanvasFixture::TearDown();
    }
    void Build()
    {
        view = std::make_unique<CanvasView>();
        // The scene is a child of the view, so resetting the view deletes it too and the raw
        // pointer is never freed on its own.
        scene = new CanvasScene(view.get());
        view->setScene(scene);
        app.SetCanvas(view.get());
        scene->SetModel(model, {DataProject, DataInterface, DataCanvas});
        view->SetModel(model, {DataProject, DataInterface, DataCanvas});
        // Listen follows both SetModel calls, so the recorder hears each announcement after the
        // scene and view have handled it.
        Listen();
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // A resize keeps drawing off until the delayed fit has run, so Build waits for it before
        // any test reads the scene.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene->IsDrawingEnabled(); }, 3000));
    }
    // Grabbing the viewport paints the scene, which is what returns the pending redraw mode to
    // RedrawCached.
    QImage Grab() { return view->viewport()->grab().toImage(); }

    QColor const CanvasColour = QColor(200, 40, 60);
    std::unique_ptr<CanvasView> view;
    CanvasScene* scene = nullptr;
};

TEST_F(CanvasSceneTest, ShowsTheCanvasColourInsideADarkenedWorkspaceWithTheOnePixelFrame)
{
    Build();
    // 1200 x 1800 in the free 300 x 190: the height decides.
    EXPECT_FLOAT_EQ(CurrentProject()->GetCanvas()->Scale(), 190.0f / 1800.0f);
    QRect const ws = CanvasWorkspaceRect();
    ASSERT_FALSE(ws.isEmpty());
    QImage const picture = Grab();
    QPoint const centre = ws.center();
    EXPECT_EQ(picture.pixelColor(centre), CanvasColour);
    EXPECT_EQ(picture.pixelColor(ws.left() + 5, ws.top() + 5), CanvasColour);
    // The canvas edge column and row hold the one-pixel frame in grey 77.
    EXPECT_EQ(picture.pixelColor(ws.left(), centre.y()), QColor(77, 77, 77));
    EXPECT_EQ(picture.pixelColor(centre.x(), ws.top()), QColor(77, 77, 77));
    // Outside the canvas the picture is shaded almost black (black at alpha 220 over it).
    for (QPoint const p : {QPoint(ws.left() - 10, centre.y()), QPoint(5, 5), QPoint(centre.x(), ws.bottom() + 10)}) {
        QColor const shaded = picture.pixelColor(p);
        // Black at alpha 220 leaves 35 / 255 of each channel: red 200 gives 27, green 40 gives 5,
        // blue 60 gives 8, each within 2.
        EXPECT_NEAR(shaded.red(), CanvasColour.red() * 35 / 255, 2);
        EXPECT_NEAR(shaded.green(), CanvasColour.green() * 35 / 255, 2);
        EXPECT_NEAR(shaded.blue(), CanvasColour.blue() * 35 / 255, 2);
    }
}

TEST_F(CanvasSceneTest, FitsTheCanvas250MillisecondsAfterTheLastResizeAndKeepsTheAreaBlackMeanwhile)
{
    Build();
    CurrentProject()->GetCanvas()->SetPosition(5, 7);
    recorder->heard.clear();
    QElapsedTimer clock;
    QElapsedTimer firstResize;
    firstResize.start();
    view->resize(500, 300);
    EXPECT_FALSE(scene->IsDrawingEnabled());
    QTest::qWait(120);
    // On a loaded machine a wait can overrun the debounce; the checks in between only hold when
    // the timing they rely on really happened.
    bool const resizedAgainInTime = firstResize.elapsed() < 240;
    // If the first wait overran, the first fit may already have been announced, so only the second
    // resize's fit is counted.
    if (!resizedAgainInTime)
        recorder->heard.clear();
    clock.start();
    // The second resize restarts the wait, so no fit is due until it has fully elapsed again.
    view->resize(520, 320);
    EXPECT_FALSE(scene->IsDrawingEnabled());
    QImage const during = Grab();
    // While drawing is off the workspace shows black, not the canvas colour.
    EXPECT_EQ(during.pixelColor(CanvasWorkspaceRect().center()), QColor(0, 0, 0));
    QTest::qWait(150);
    if (resizedAgainInTime && clock.elapsed() < 240) {
        EXPECT_FALSE(scene->IsDrawingEnabled());
        EXPECT_EQ(recorder->Count(DataCanvas, FieldCanvasZoom), 0);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->IsDrawingEnabled(); }, 3000));
    EXPECT_GE(clock.elapsed(), 240);
    // Two resizes close together end in a single fit, which leaves a full redraw pending until the
    // next paint.
    EXPECT_EQ(recorder->Count(DataCanvas, FieldCanvasZoom), 1);
    EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawAll);
    app::Canvas const& canvas = *CurrentProject()->GetCanvas();
    // 520 x 320 leaves 420 x 210 free: 420 / 1200 = 0.35 against 210 / 1800, about 0.117, so the
    // height decides; the fit also resets the position to 0, 0.
    EXPECT_FLOAT_EQ(canvas.Scale(), float(320 - 30 - 40 - 40) / 1800.0f);
    EXPECT_EQ(canvas.PositionX(), 0);
    EXPECT_EQ(canvas.PositionY(), 0);
    Grab();
    EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawCached);
}

TEST_F(CanvasSceneTest, FitsTheTighterSideAndLeavesATooSmallWindowAlone)
{
    Build();
    struct Case {
        unsigned width, height;
        QRectF rect;
        float scale; // 0: unchanged
    };
    // Free area = rect - (60 + 40) across and - (30 + 40 + 40) down.
    Case const cases[] = {
        {400, 200, QRectF(0, 0, 300, 310), 0.5f},      // 2:1 in a square: the width decides
        {400, 200, QRectF(0, 0, 500, 310), 1.0f},      // equal ratios: the width decides, 400 / 400
        {200, 400, QRectF(0, 0, 500, 310), 0.5f},      // 200 / 400
        {1000, 100, QRectF(0, 0, 600, 310), 0.5f},     // 500 / 1000
        {400, 200, QRectF(0, 0, 90, 310), 0.0f},       // no room across
        {400, 200, QRectF(0, 0, 300, 100), 0.0f},      // no room down
    };
    for (Case const& c : cases) {
        app::Canvas& canvas = *CurrentProject()->GetCanvas();
        canvas.SetDimensions(c.width, c.height);
        canvas.SetScale(3.0f);
        canvas.SetPosition(4, 4);
        recorder->heard.clear();
        // Setting the scene rectangle and calling FocusCanvas fits at once, without the resize
        // delay.
        scene->setSceneRect(c.rect);
        scene->FocusCanvas();
        if (c.scale > 0) {
            EXPECT_FLOAT_EQ(canvas.Scale(), c.scale) << c.width << "x" << c.height;
            EXPECT_EQ(canvas.PositionX(), 0);
            EXPECT_EQ(recorder->Count(DataCanvas, FieldCanvasZoom), 1);
            EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawAll);
        } else {
            // With 90 across or 100 down the free side is -10, so the canvas keeps scale 3 and
            // position 4, and no zoom is announced.
            EXPECT_FLOAT_EQ(canvas.Scale(), 3.0f);
            EXPECT_EQ(canvas.PositionX(), 4);
            EXPECT_EQ(recorder->Count(DataCanvas, FieldCanvasZoom), 0);
        }
    }
}

TEST_F(CanvasSceneTest, ALaterRefreshRequestReplacesAnUnpaintedOneAndAPaintClearsIt)
{
    Build();
    Grab();
    ASSERT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawCached);
    // A refresh of all layers asks for a full redraw, even at quarter size.
    app.UpdateAllTransformRenderEngineLayers(kvn::image::KvDownsampleQuarter);
    EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawAll);
    QUuid const foreground = CurrentProject()->GetLayerManager()->LayerList()->StaticForegroundId();
    // A later single-layer refresh replaces the pending full redraw with RedrawLayer, although no
    // paint happened in between.
    app.UpdateRenderEngineLayer(foreground, app::TransformLevel, kvn::image::KvDownsampleNone);
    EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawLayer);
    Grab();
    EXPECT_EQ(scene->PendingRedrawMode(), CanvasScene::RedrawCached);
    EXPECT_FALSE(scene->CanvasImage().isNull());
    // A focus request is a fit too.
    CurrentProject()->GetCanvas()->SetScale(2.0f);
    Announce(DataCanvas, FieldFocusCanvas);
    // The focus announcement brings scale 2 back to the fitted 190 / 1800.
    EXPECT_FLOAT_EQ(CurrentProject()->GetCanvas()->Scale(), 190.0f / 1800.0f);
}

TEST_F(CanvasSceneTest, TheUniqueFrameLeavesTheTop31PixelsFreeAndAProjectLoadHidesIt)
{
    Build();
    view->SetUniqueRectVisible(true);
    EXPECT_TRUE(scene->IsUniqueRectVisible());
    QImage picture = Grab();
    QColor const yellow(253, 248, 39);
    bool frameTop = false;
    // The frame's top edge is looked for in rows 29 to 33 of the middle column, and no row above
    // 29 may be yellow.
    for (int y = 29; y <= 33; ++y)
        frameTop = frameTop || picture.pixelColor(200, y) == yellow;
    EXPECT_TRUE(frameTop);
    for (int y = 0; y < 29; ++y)
        EXPECT_NE(picture.pixelColor(200, y), yellow) << y;
    EXPECT_EQ(picture.pixelColor(0, 150), yellow);

    // A project load hides the frame and drops the cached canvas image.
    Announce(DataProject, FieldProjectLoaded);
    EXPECT_FALSE(scene->IsUniqueRectVisible());
    EXPECT_TRUE(scene->CanvasImage().isNull());
    picture = Grab();
    EXPECT_NE(picture.pixelColor(0, 150), yellow);
}

TEST_F(CanvasSceneTest, TheOutlineDrawsTheBackOfACardBesideTheCanvasOnlyForPageSizedCards)
{
    Build();
    CanvasOutlineGraphicsItem* const outline = scene->Outline();
    // The outline reports the first custom item type, sits at z 102 and covers the whole window
    // cache rectangle.
    EXPECT_EQ(outline->type(), QGraphicsItem::UserType + 1);
    EXPECT_EQ(outline->zValue(), 102.0);
    EXPECT_EQ(outline->boundingRect(), QRectF(app.WindowCacheRect()));
    // No composite picture under the outline: only the outline's own lines are grey.
    Grab();
    Announce(DataProject, FieldProjectLoaded);

    struct Case {
        app::CanvasDimensionType type;
        app::CanvasOrientation orientation;
        bool back;
    };
    Case const cases[] = {
        {app::CanvasDimensionPreset, app::CanvasPortrait, true},
        {app::CanvasDimensionCustom, app::CanvasLandscape, true},
        {app::CanvasDimensionBackground, app::CanvasPortrait, false},
        {app::CanvasDimensionForeground, app::CanvasLandscape, false},
    };
    for (Case const& c : cases) {
        app::Canvas& canvas = *CurrentProject()->GetCanvas();
        canvas.SetPrintAsCard(true);
        canvas.SetDimensionType(c.type);
        canvas.SetOrientation(c.orientation);
        // A small canvas in the middle, so that the back lies inside the view either way.
        canvas.SetScale(0.05f);
        QRect const ws = CanvasWorkspaceRect();
        QImage const picture = Grab();
        int grey = 0;
        if (c.orientation == app::CanvasPortrait) {
            // For a portrait card the back lies left of the canvas, so the canvas top row is
            // scanned over one canvas width to its left, skipping the pixel beside the frame;
            // landscape scans a column above instead.
            for (int x = ws.left() - ws.width() + 1; x < ws.left() - 1; ++x)
                grey += picture.pixelColor(x, ws.top()).red() > 30;
        } else {
            for (int y = ws.top() - ws.height() + 1; y < ws.top() - 1; ++y)
                grey += picture.pixelColor(ws.left(), y).red() > 30;
        }
        EXPECT_EQ(grey > 0, c.back) << c.type << " " << c.orientation;
    }
}

} // namespace
} // namespace tsr::ui
