/*
 * Tests the toolset bar, whose eleven section buttons choose the project's current toolset. Its
 * side and minimised state come from stored settings or interface announcements. Build shows the
 * bar in an active host window and registers it with the model before Listen adds the recorder, so
 * the recorder hears each announcement after the bar. Tests click buttons, send Control+Tab,
 * toggle the slide button and hover over buttons. They check the project's fields, which buttons
 * are checked, the bar's registered width, the canvas centre and the order of announcements.
 */
#include "UI/CanvasTestSupport.h"

#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/MainWindow/MainWindow.h"
#include "Modules/UI/Toolset/ToolsetButton.h"
#include "Modules/UI/Toolset/ToolsetSectionIncrement.h"
#include "Modules/UI/Toolset/ToolsetTooltip.h"
#include "Modules/UI/Toolset/ToolsetWidget.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Project/Project.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tsr::ui {
namespace {

using app::ToolsetSections;
using canvastest::Announcement;

class ToolsetWidgetTest : public canvastest::CanvasFixture {
protected:
    // Builds the bar in a shown, active window and registers it as the main window does.
    void Build()
    {
        // The host owns the layout and the bar. The window must be active because one test sends
        // Control+Tab key clicks to the host and expects the bar to react.
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        bar = new ToolsetWidget(host.get());
        layout->addWidget(bar);
        bar->SetModel(model, {DataProject, DataInterface});
        Listen();
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override
    {
        host.reset();
        canvastest::CanvasFixture::TearDown();
    }
    // The frame's background picture is the only sign of which side the bar stands on, so tests
    // search its stylesheet.
    QString FrameSheet() const { return bar->findChild<QFrame*>(QStringLiteral("ButtonWidget"))->styleSheet(); }
    QPushButton* Slide() const { return bar->findChild<QPushButton*>(QStringLiteral("ToolsetSlideButton")); }
    // Scans sections 0 to 10 in order, so a result of one element proves that exactly that button
    // is checked, and an empty result that none is.
    std::vector<ToolsetSections> Checked() const
    {
        std::vector<ToolsetSections> checked;
        for (int s = 0; s <= 10; ++s) {
            if (bar->Button(ToolsetSections(s))->isChecked())
                checked.push_back(ToolsetSections(s));
        }
        return checked;
    }

    std::unique_ptr<QWidget> host;
    ToolsetWidget* bar = nullptr;
};

// Increment steps past Export through two values that have no button before wrapping to Canvas;
// Button returns null for UnusedToolset.
TEST(ToolsetSectionIncrementTest, WalksThroughTheValuesWithoutASectionAndWraps)
{
    ToolsetSections s = app::ExportToolset;
    EXPECT_EQ(++s, app::UnusedToolset);
    EXPECT_EQ(++s, app::LastToolset);
    EXPECT_EQ(++s, app::CanvasToolset);
    EXPECT_EQ(++s, app::ImportToolset);
}

TEST_F(ToolsetWidgetTest, ThePicturesOfTheBarTheToolboxAndTheCanvasAreCompiledInWithTheirSizes)
{
    Build();
    struct Picture {
        char const* path;
        QSize size;
    };
    // A missing resource loads as a null image whose size matches none of these, so each entry
    // checks both that the resource is present and its dimensions.
    Picture const pictures[] = {
        {":/Toolset/SectionCanvasSize.png", {24, 24}}, {":/Toolset/SectionExport.png", {24, 24}},
        {":Toolset/ToolsetBackgroundLeft.png", {60, 59}}, {":Toolset/ToolsetBackgroundRight.png", {60, 59}},
        {":Toolset/ToolsetExpanded.png", {16, 16}},      {":Toolset/ToolsetCollapsed.png", {16, 16}},
        {":Icons/ToolboxRipoff.png", {16, 16}},          {":/Canvas/CheckBackground.png", {64, 64}},
        {":Icons/ToggleOn.png", {16, 16}},               {":Icons/FitToWindow.png", {16, 16}},
    };
    for (Picture const& p : pictures)
        EXPECT_EQ(QImage(QString::fromLatin1(p.path)).size(), p.size) << p.path;
}

// With no stored settings: right-hand background, slide button unchecked (expanded), labels both
// shown and kept in Text, and no button checked. The registered width is the button layout width
// plus 4.
TEST_F(ToolsetWidgetTest, WithoutStoredSettingsTheBarStandsOnTheRightExpandedAndRegistersItsWidth)
{
    Build();
    EXPECT_TRUE(FrameSheet().contains(QStringLiteral("ToolsetBackgroundRight.png")));
    EXPECT_FALSE(Slide()->isChecked());
    QStringList const labels = {"Canvas", "Import", "Key", "Masks", "Filters", "Position",
                                "Layers", "Effects", "Overlay", "Text", "Export"};
    for (int s = 0; s <= 10; ++s) {
        ToolsetButton* const button = bar->Button(ToolsetSections(s));
        EXPECT_EQ(button->text(), labels[s]);
        EXPECT_EQ(button->Text(), labels[s]);
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(bar->Button(app::UnusedToolset), nullptr);
    // Buttons stand top to bottom in section order.
    for (int s = 1; s <= 10; ++s)
        EXPECT_GT(bar->Button(ToolsetSections(s))->y(), bar->Button(ToolsetSections(s - 1))->y());
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(app.GetToolsetWidth(), bar->ButtonLayoutWidth() + 4);
}

TEST_F(ToolsetWidgetTest, StoredSettingsPutTheBarLeftAndMinimised)
{
    // Stored position 0 and state 1 give the left-hand background and a checked slide button, and
    // every label is hidden.
    StoreSettings(QStringLiteral("MainWindow"), {{"ToolsetPosition", 0}, {"ToolsetState", 1}});
    Build();
    EXPECT_TRUE(FrameSheet().contains(QStringLiteral("ToolsetBackgroundLeft.png")));
    EXPECT_TRUE(Slide()->isChecked());
    for (int s = 0; s <= 10; ++s)
        EXPECT_TRUE(bar->Button(ToolsetSections(s))->text().isEmpty());
}

TEST_F(ToolsetWidgetTest, ClickingAButtonWritesTheSectionAnnouncesItAndChecksOnlyThatButton)
{
    Build();
    // A click writes the section to the project, announces it tagged with the current document's
    // id and checks only that button. Clicking the checked button announces again without changing
    // the checks.
    QTest::mouseClick(bar->Button(app::KeyToolset), Qt::LeftButton);
    EXPECT_EQ(CurrentProject()->CurrentToolset(), app::KeyToolset);
    EXPECT_EQ(recorder->Count(DataInterface, FieldToolsetSection), 1);
    EXPECT_EQ(recorder->ids.back(), app.Document()->Id());
    EXPECT_EQ(Checked(), std::vector<ToolsetSections>{app::KeyToolset});

    // The checked button announces its section again.
    QTest::mouseClick(bar->Button(app::KeyToolset), Qt::LeftButton);
    EXPECT_EQ(recorder->Count(DataInterface, FieldToolsetSection), 2);
    EXPECT_EQ(Checked(), std::vector<ToolsetSections>{app::KeyToolset});
}

TEST_F(ToolsetWidgetTest, ControlTabAndControlShiftTabStepThroughEverySectionAndWrap)
{
    Build();
    struct Case {
        ToolsetSections from;
        Qt::KeyboardModifiers modifiers;
        ToolsetSections to;
    };
    // Control+Tab from Export wraps to Canvas, skipping the values without a button, and
    // Control+Shift+Tab from Canvas wraps back to Export. Every step is announced once.
    Case const cases[] = {
        {app::ExportToolset, Qt::ControlModifier, app::CanvasToolset},
        {app::CanvasToolset, Qt::ControlModifier | Qt::ShiftModifier, app::ExportToolset},
        {app::MasksToolset, Qt::ControlModifier, app::FiltersToolset},
        {app::FiltersToolset, Qt::ControlModifier | Qt::ShiftModifier, app::MasksToolset},
        {app::TextToolset, Qt::ControlModifier, app::ExportToolset},
    };
    for (Case const& c : cases) {
        CurrentProject()->SetCurrentToolset(c.from);
        int const before = recorder->Count(DataInterface, FieldToolsetSection);
        QTest::keyClick(host.get(), Qt::Key_Tab, c.modifiers);
        EXPECT_EQ(CurrentProject()->CurrentToolset(), c.to) << "from " << c.from;
        EXPECT_EQ(recorder->Count(DataInterface, FieldToolsetSection), before + 1);
        EXPECT_EQ(Checked(), std::vector<ToolsetSections>{c.to});
    }
}

TEST_F(ToolsetWidgetTest, TheSlideButtonMinimisesNarrowsRecentresAndAsksForAFit)
{
    // The canvas view is registered before the bar, so minimising can recompute the canvas centre
    // from the view's 1000-pixel width.
    CanvasView view;
    view.resize(1000, 800);
    app.SetCanvas(&view);
    Build();
    int const expandedWidth = bar->ButtonLayoutWidth();

    // Minimising hides the labels but keeps the icons and the Text names, and registers the
    // narrower width plus 4.
    QTest::mouseClick(Slide(), Qt::LeftButton);
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetMinimised);
    for (int s = 0; s <= 10; ++s) {
        EXPECT_TRUE(bar->Button(ToolsetSections(s))->text().isEmpty());
        EXPECT_FALSE(bar->Button(ToolsetSections(s))->icon().isNull());
        EXPECT_EQ(bar->Button(ToolsetSections(s))->Text().isEmpty(), false);
    }
    int const minimisedWidth = bar->ButtonLayoutWidth();
    EXPECT_LT(minimisedWidth, expandedWidth);
    EXPECT_EQ(app.GetToolsetWidth(), minimisedWidth + 4);
    EXPECT_EQ(CurrentProject()->WindowWidth(), 1000u);
    // Toolset on the right (the default): the centre of the area left of it.
    EXPECT_EQ(CurrentProject()->GetCanvas()->CentreX(), int((1000 - (minimisedWidth + 4) - 40) * 0.5 + 20));
    // The fit is asked for while the state change is being delivered, so the recorder (registered
    // after the bar) hears it first.
    std::vector<Announcement> const expected = {{DataCanvas, FieldFocusCanvas}, {DataInterface, FieldToolsetState}};
    EXPECT_EQ(recorder->heard, expected);

    // Expanding restores the labels and the original layout width.
    QTest::mouseClick(Slide(), Qt::LeftButton);
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetExpanded);
    EXPECT_EQ(bar->Button(app::KeyToolset)->text(), QStringLiteral("Key"));
    EXPECT_EQ(bar->ButtonLayoutWidth(), expandedWidth);
}

TEST_F(ToolsetWidgetTest, APositionChangeSwitchesTheLookButNotTheWidth)
{
    Build();
    int const width = app.GetToolsetWidth();
    // Moving the bar to the left swaps the background and the slide button's picture, keeps the
    // registered width and asks once for a canvas fit.
    CurrentProject()->SetToolsetPosition(app::ToolsetLeft);
    Announce(DataInterface, FieldToolsetPosition);
    EXPECT_TRUE(FrameSheet().contains(QStringLiteral("ToolsetBackgroundLeft.png")));
    EXPECT_TRUE(Slide()->styleSheet().contains(QStringLiteral("ToolsetExpanded.png) 0px 0px 0px 0px; }\t")));
    EXPECT_EQ(app.GetToolsetWidth(), width);
    EXPECT_EQ(recorder->Count(DataCanvas, FieldFocusCanvas), 1);
    // On the left the slide button stands at the canvas side, the right end of its row.
    QApplication::processEvents();
    EXPECT_GT(Slide()->x(), bar->Button(app::CanvasToolset)->x() + bar->Button(app::CanvasToolset)->width() / 2);
}

TEST_F(ToolsetWidgetTest, LoadingAProjectChecksItsSectionButTakesSideAndStateFromTheSettings)
{
    Build();
    // The settings are stored after Build, so only the load reads them. The checked section comes
    // from the project, while side and state come from the settings and override the project's
    // Expanded and Right.
    StoreSettings(QStringLiteral("MainWindow"), {{"ToolsetPosition", 0}, {"ToolsetState", 1}});
    CurrentProject()->SetCurrentToolset(app::LayersToolset);
    CurrentProject()->SetToolsetState(app::ToolsetExpanded);
    CurrentProject()->SetToolsetPosition(app::ToolsetRight);
    Announce(DataProject, FieldProjectLoaded);
    EXPECT_EQ(Checked(), std::vector<ToolsetSections>{app::LayersToolset});
    EXPECT_TRUE(Slide()->isChecked());
    EXPECT_TRUE(FrameSheet().contains(QStringLiteral("ToolsetBackgroundLeft.png")));
    EXPECT_EQ(app.GetToolsetWidth(), bar->ButtonLayoutWidth() + 4);
}

// Builds a full MainWindow instead of the bar fixture, so the tooltip's parent and position can be
// checked against the window.
class ToolsetButtonTest : public shelltest::ApplicationTest {
protected:
    static std::shared_ptr<app::Project> CurrentProject() { return shelltest::CurrentProject(); }
};

TEST_F(ToolsetButtonTest, WhileMinimisedThePointerOverAButtonShowsItsNameBesideItOnTheCanvasSide)
{
    MainWindow window{QString()};
    auto* bar = window.findChild<ToolsetWidget*>();
    ASSERT_NE(bar, nullptr);
    ToolsetButton* const button = bar->Button(app::LayersToolset);
    ToolsetTooltip* const tooltip = button->Tooltip();
    ASSERT_NE(tooltip, nullptr);
    // The tooltip is parented to the main window, not the bar, and carries the button's section
    // name.
    EXPECT_EQ(tooltip->parentWidget(), &window);
    EXPECT_EQ(tooltip->text(), QStringLiteral("Layers"));
    // Synthetic enter and leave events go straight to the button, so no real pointer movement is
    // needed.
    auto hover = [&](bool enter) {
        if (enter) {
            QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
            QApplication::sendEvent(button, &event);
        } else {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(button, &event);
        }
    };

    // While the bar is expanded, hovering never shows the tooltip.
    CurrentProject()->SetToolsetState(app::ToolsetExpanded);
    hover(true);
    EXPECT_TRUE(tooltip->isHidden());
    hover(false);

    CurrentProject()->SetToolsetState(app::ToolsetMinimised);
    // While minimised, the tooltip appears 16 pixels outside the button toward the canvas and
    // hides again on leave. On the right it ends 16 pixels left of the button's left edge; on the
    // left it starts 16 pixels past the right edge.
    for (app::ToolsetPositionID side : {app::ToolsetRight, app::ToolsetLeft}) {
        CurrentProject()->SetToolsetPosition(side);
        hover(true);
        EXPECT_FALSE(tooltip->isHidden());
        if (side == app::ToolsetLeft) {
            QPoint const corner = button->mapTo(&window, button->rect().topRight());
            EXPECT_EQ(tooltip->pos(), QPoint(corner.x() + 16, corner.y()));
        } else {
            QPoint const corner = button->mapTo(&window, button->rect().topLeft());
            EXPECT_EQ(tooltip->pos(), QPoint(corner.x() - tooltip->width() - 16, corner.y()));
        }
        hover(false);
        EXPECT_TRUE(tooltip->isHidden());
    }
}

TEST_F(ToolsetWidgetTest, TheTooltipIsARoundedTranslucentLabelSizedByItsText)
{
    QWidget parent;
    ToolsetTooltip tooltip(QStringLiteral("Position"), &parent);
    // The height is fixed at 30 and the width is the text's advance plus 20 pixels of padding.
    // Mouse events pass through to what lies below.
    EXPECT_EQ(tooltip.height(), 30);
    EXPECT_EQ(tooltip.width(), QFontMetrics(tooltip.font()).horizontalAdvance(QStringLiteral("Position")) + 20);
    EXPECT_TRUE(tooltip.testAttribute(Qt::WA_TransparentForMouseEvents));
    QImage picture(tooltip.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Rendered into a transparent image, the rounded corner keeps alpha 0 while a body pixel is
    // near-black at about half opacity.
    tooltip.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The corners stay clear; the body is half-transparent black.
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    QColor const body = picture.pixelColor(6, 15);
    EXPECT_NEAR(body.alpha(), 128, 12);
    EXPECT_LT(body.red(), 40);
}

} // namespace
} // namespace tsr::ui
