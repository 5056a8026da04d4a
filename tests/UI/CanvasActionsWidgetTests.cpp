/*
 * Tests the canvas zoom and matte bar inside a shown, active host window, with a canvas view
 * registered on the application. Two spies record the outcome: one on the application's refresh
 * request, which carries the downsample factor of the redraw, and one on the bar's zoom-changed
 * signal. Tests drive the bar with key clicks on the host, mouse clicks and directly emitted
 * signals. They then compare the slider value, the project canvas scale and what each spy caught.
 * The spies are created last, so nothing emitted while the bar is built and shown is counted.
 */
#include "UI/CanvasTestSupport.h"

#include "Modules/UI/Canvas/CanvasActionsWidget.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/Widgets/ButtonToolBar.h"
#include "Modules/UI/Widgets/SpinSlider.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Project/Project.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tsr::ui {
namespace {

using kvn::image::KvDownsampleFactor;

class CanvasActionsWidgetTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override
    {
        canvastest::CanvasFixture::SetUp();
        view = std::make_unique<CanvasView>();
        app.SetCanvas(view.get());
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        bar = new CanvasActionsWidget(host.get());
        layout->addWidget(bar);
        host->show();
        // Key clicks are sent to the host, so SetUp stops unless the host really becomes the
        // active window.
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // qOverload selects the variant of the refresh signal that carries a KvDownsampleFactor,
        // which LastRefreshFactor reads back as the first argument.
        refreshes = std::make_unique<QSignalSpy>(
            &app, qOverload<KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested));
        zoomChanged = std::make_unique<QSignalSpy>(bar, &CanvasActionsWidget::SignalCanvasZoomChanged);
    }
    // The spies go first, while the bar they watch still exists; resetting host then deletes the
    // bar, its child, before the view and the fixture go.
    void TearDown() override
    {
        zoomChanged.reset();
        refreshes.reset();
        host.reset();
        view.reset();
        canvastest::CanvasFixture::TearDown();
    }
    // Gives -1 when no refresh was heard, so a test expecting a factor fails instead of reading an
    // empty spy.
    int LastRefreshFactor() const { return refreshes->isEmpty() ? -1 : refreshes->last().at(0).toInt(); }
    float Scale() const { return CurrentProject()->GetCanvas()->Scale(); }

    std::unique_ptr<CanvasView> view;
    std::unique_ptr<QWidget> host;
    CanvasActionsWidget* bar = nullptr;
    std::unique_ptr<QSignalSpy> refreshes;
    std::unique_ptr<QSignalSpy> zoomChanged;
};

TEST_F(CanvasActionsWidgetTest, RegistersItsHeightAndStartsAt100PercentWithMatteViewOff)
{
    EXPECT_GT(bar->RecordedHeight(), 0);
    // The application's zoom height is the bar's recorded height plus 4, so a bar recording 22
    // leaves 26.
    EXPECT_EQ(app.GetZoomHeight(), bar->RecordedHeight() + 4);
    EXPECT_EQ(bar->ZoomControl()->Value(), 100);
    EXPECT_FALSE(bar->MatteViewButton()->isChecked());
    EXPECT_TRUE(bar->MatteViewButton()->isCheckable());
}

TEST_F(CanvasActionsWidgetTest, ZoomStepsByFiveWithinOneTo400AndRendersAtFullSizeAtOnce)
{
    struct Case {
        int from;
        bool in;
        int to; // 0: nothing happens
    };
    // Steps of 5 are clamped to 1..400: 396 + 5 gives 400, 3 - 5 gives 1, and a step outward from
    // a limit changes nothing and emits nothing.
    Case const cases[] = {{100, true, 105}, {396, true, 400}, {400, true, 0},  {100, false, 95},
                          {6, false, 1},    {3, false, 1},    {1, false, 0}};
    for (Case const& c : cases) {
        bar->ZoomControl()->SetValue(c.from);
        // Slider and canvas scale start each case in agreement, and both spies start empty.
        CurrentProject()->GetCanvas()->SetScale(c.from / 100.0f);
        refreshes->clear();
        zoomChanged->clear();
        QTest::keyClick(host.get(), c.in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        if (c.to) {
            EXPECT_EQ(bar->ZoomControl()->Value(), c.to) << c.from;
            EXPECT_FLOAT_EQ(Scale(), float(c.to / 100.0));
            EXPECT_EQ(zoomChanged->count(), 1);
            EXPECT_EQ(LastRefreshFactor(), kvn::image::KvDownsampleNone);
        } else {
            EXPECT_EQ(bar->ZoomControl()->Value(), c.from);
            EXPECT_EQ(zoomChanged->count(), 0);
            EXPECT_TRUE(refreshes->isEmpty());
        }
    }
    // Ctrl+Equal zooms in as Ctrl+Plus does.
    bar->ZoomControl()->SetValue(50);
    QTest::keyClick(host.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(bar->ZoomControl()->Value(), 55);
}

TEST_F(CanvasActionsWidgetTest, DraggingTheZoomRedrawsAtQuarterSizeAndTheFinalValueAtFullSize)
{
    // While dragging, the slider reports a quarter-size redraw; 250 reaches the canvas as scale
    // 2.5 and the refresh carries that factor.
    emit bar->ZoomControl()->SliderUpdate(250, kvn::image::KvDownsampleQuarter);
    EXPECT_FLOAT_EQ(Scale(), 2.5f);
    EXPECT_EQ(LastRefreshFactor(), kvn::image::KvDownsampleQuarter);
    emit bar->ZoomControl()->SliderUpdate(260, kvn::image::KvDownsampleNone);
    EXPECT_FLOAT_EQ(Scale(), 2.6f);
    EXPECT_EQ(LastRefreshFactor(), kvn::image::KvDownsampleNone);
    // Each slider update, whatever its factor, emits one zoom-changed signal.
    EXPECT_EQ(zoomChanged->count(), 2);
}

TEST_F(CanvasActionsWidgetTest, ShowsTheCanvasZoomTruncatedWithoutSignalOrRender)
{
    // The scale is shown as a truncated percentage: 0.289 gives 28.9 and shows 28, not 29.
    for (auto [zoom, percent] : {std::pair{0.289f, 28}, std::pair{1.0f, 100}, std::pair{0.01f, 1}, std::pair{4.0f, 400}}) {
        bar->SlotUpdateZoomSlider(zoom);
        EXPECT_EQ(bar->ZoomControl()->Value(), percent) << zoom;
    }
    EXPECT_EQ(zoomChanged->count(), 0);
    EXPECT_TRUE(refreshes->isEmpty());
}

TEST_F(CanvasActionsWidgetTest, FitButtonAndHomeEachAskForOneFit)
{
    QSignalSpy fits(bar, &CanvasActionsWidget::SignalFocusButtonClicked);
    QTest::mouseClick(bar->FitButton(), Qt::LeftButton);
    EXPECT_EQ(fits.count(), 1);
    QTest::keyClick(host.get(), Qt::Key_Home);
    EXPECT_EQ(fits.count(), 2);
}

TEST_F(CanvasActionsWidgetTest, MatteViewWorksOnlyWhereAllowedAndIsSwitchedOffWhenForbidden)
{
    ButtonToolBar* const matte = bar->MatteViewButton();
    // Disabled, the button ignores Insert: it stays unchecked and no redraw is requested.
    bar->EnableMatteView(false);
    EXPECT_FALSE(matte->isEnabled());
    QTest::keyClick(host.get(), Qt::Key_Insert);
    EXPECT_FALSE(matte->isChecked());
    EXPECT_TRUE(refreshes->isEmpty());

    bar->EnableMatteView(true);
    EXPECT_TRUE(matte->isEnabled());
    EXPECT_FALSE(matte->isChecked());
    QTest::mouseClick(matte, Qt::LeftButton);
    EXPECT_TRUE(matte->isChecked());
    EXPECT_TRUE(view->IsMatteView());
    EXPECT_EQ(LastRefreshFactor(), kvn::image::KvDownsampleNone);

    QTest::keyClick(host.get(), Qt::Key_Insert);
    EXPECT_FALSE(matte->isChecked());
    EXPECT_FALSE(view->IsMatteView());
    QTest::keyClick(host.get(), Qt::Key_Insert);
    EXPECT_TRUE(matte->isChecked());

    refreshes->clear();
    // Forbidding matte view while it is on unchecks the button, turns the view's mode off and asks
    // for exactly one redraw.
    bar->EnableMatteView(false);
    EXPECT_FALSE(matte->isChecked());
    EXPECT_FALSE(matte->isEnabled());
    EXPECT_FALSE(view->IsMatteView());
    EXPECT_EQ(refreshes->count(), 1);
}

TEST_F(CanvasActionsWidgetTest, LoadingAProjectShowsItsZoomAndTurnsMatteViewOffWithoutRendering)
{
    struct Case {
        app::ToolsetSections section;
        bool allowed;
    };
    for (Case const c : {Case{app::KeyToolset, true}, Case{app::ImportToolset, true}, Case{app::MasksToolset, true},
                         Case{app::FiltersToolset, false}, Case{app::CanvasToolset, false}}) {
        // Matte view is switched on first, so each case shows the load turning it off; afterwards
        // it is enabled only in the key, import and masks sections.
        bar->EnableMatteView(true);
        QTest::mouseClick(bar->MatteViewButton(), Qt::LeftButton);
        ASSERT_TRUE(bar->MatteViewButton()->isChecked());
        CurrentProject()->SetCurrentToolset(c.section);
        CurrentProject()->GetCanvas()->SetScale(0.5f);
        refreshes->clear();
        // Unlike forbidding matte view, a load turns it off without any refresh, and the slider
        // shows the canvas scale 0.5 as 50.
        bar->LoadFromProject();
        EXPECT_EQ(bar->ZoomControl()->Value(), 50);
        EXPECT_FALSE(bar->MatteViewButton()->isChecked());
        EXPECT_EQ(bar->MatteViewButton()->isEnabled(), c.allowed) << c.section;
        EXPECT_FALSE(view->IsMatteView());
        EXPECT_TRUE(refreshes->isEmpty());
    }
}

} // namespace
} // namespace tsr::ui
