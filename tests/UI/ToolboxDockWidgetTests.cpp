/*
 * Tests the toolbox dock, which holds a stack of eleven section pages and shows the page for the
 * project's current toolset. Build docks it on the right of a shown main window and registers it
 * with the fixture's model before Listen adds the recorder. Tests then drive it through model
 * announcements, the toolset bar, drag-enter events and its float button. They check the page
 * shown, the project's toolset and how many announcements the recorder hears.
 */
#include "UI/CanvasTestSupport.h"

#include "Modules/UI/Toolbox/EmptyToolboxSection.h"
#include "Modules/UI/Toolbox/ToolboxDockTitleBar.h"
#include "Modules/UI/Toolbox/ToolboxDockWidget.h"
#include "Modules/UI/Toolset/ToolsetButton.h"
#include "Modules/UI/Toolset/ToolsetWidget.h"

#include "Modules/App/Model/Project/Project.h"

#include <QDragEnterEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace tsr::ui {
namespace {

using app::ToolsetSections;

class ToolboxDockWidgetTest : public canvastest::CanvasFixture {
protected:
    void Build()
    {
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        dock = new ToolboxDockWidget(QStringLiteral("Toolbox"), window.get());
        window->addDockWidget(Qt::RightDockWidgetArea, dock);
        // Registering before Listen puts the dock and its pages ahead of the recorder in the
        // observer list, which the first test checks by position.
        dock->SetObservers(model);
        Listen();
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window owns the dock and its pages, so it is destroyed before the base fixture tears
        // down.
        window.reset();
        canvastest::CanvasFixture::TearDown();
    }
    int ShownPage() const { return dock->Stack()->currentIndex(); }
    // Only a drag-enter event is sent. The dock is expected to refuse it and switch sections as a
    // side effect, so no drop ever happens.
    void DragOver(QMimeData* data)
    {
        QDragEnterEvent event(QPoint(5, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dock, &event);
        EXPECT_FALSE(event.isAccepted());
    }

    std::unique_ptr<QMainWindow> window;
    ToolboxDockWidget* dock = nullptr;
};

TEST_F(ToolboxDockWidgetTest, StacksElevenTitledPagesInSectionOrderAndRegistersDockThenPages)
{
    Build();
    QStringList const titles = {"Canvas", "Import", "Key", "Masks", "Filters", "Position",
                                "Layers", "Effects", "Overlay", "Text", "Export"};
    ASSERT_EQ(dock->Stack()->count(), 11);
    // Section number s is also the stack index of its page, and each page is an empty section
    // titled after the section.
    for (int s = 0; s <= 10; ++s) {
        AbstractToolboxSection* const page = dock->Section(ToolsetSections(s));
        EXPECT_EQ(dock->Stack()->widget(s), page);
        auto* empty = qobject_cast<EmptyToolboxSection*>(page);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->Title(), titles[s]);
    }
    EXPECT_EQ(ShownPage(), 0);
    QList<TsrModelObserver*> const observers = model->Observers();
    // Observer 0 is the dock with project and interface data. Observers 1 to 11 are the pages,
    // which also take canvas data, in section order.
    ASSERT_EQ(observers.size(), 13); // dock, 11 pages, the recorder
    EXPECT_EQ(observers[0], static_cast<TsrModelObserver*>(dock));
    EXPECT_EQ(model->Subscription(observers[0]), (QSet<DataType>{DataProject, DataInterface}));
    for (int s = 0; s <= 10; ++s) {
        EXPECT_EQ(observers[s + 1], static_cast<TsrModelObserver*>(dock->Section(ToolsetSections(s))));
        EXPECT_EQ(model->Subscription(observers[s + 1]), (QSet<DataType>{DataProject, DataInterface, DataCanvas}));
    }
    EXPECT_EQ(dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(dock->titleBarWidget()->height(), 27);
}

TEST_F(ToolboxDockWidgetTest, ShowsTheProjectSectionOnLoadAndFollowsTheToolsetBar)
{
    Build();
    CurrentProject()->SetCurrentToolset(app::OverlayToolset);
    // On project load the dock shows the project's saved toolset; Overlay is section 8.
    Announce(DataProject, FieldProjectLoaded);
    EXPECT_EQ(ShownPage(), 8);

    ToolsetWidget bar(window.get());
    bar.SetModel(model, {DataProject, DataInterface});
    QTest::mouseClick(bar.Button(app::FiltersToolset), Qt::LeftButton);
    EXPECT_EQ(ShownPage(), 4);
    // Changes announced by the toolset bar move the page: Filters is 4, Export is 10.
    bar.NotifyToolsetSectionChanged(app::ExportToolset);
    EXPECT_EQ(ShownPage(), 10);
    // Other announcements leave the page alone.
    CurrentProject()->SetCurrentToolset(app::KeyToolset);
    Announce(DataInterface, FieldToolsetState);
    EXPECT_EQ(ShownPage(), 10);
}

TEST_F(ToolboxDockWidgetTest, StaysBetween330And450PixelsWide)
{
    Build();
    dock->setFloating(true);
    for (int width : {100, 2000}) {
        // Resizing a floating dock to 100 or 2000 pixels still leaves the stack between 330 and
        // 450 wide once layout events have run.
        dock->resize(width, 500);
        QApplication::processEvents();
        EXPECT_GE(dock->Stack()->width(), 330) << width;
        EXPECT_LE(dock->Stack()->width(), 450) << width;
    }
}

TEST_F(ToolboxDockWidgetTest, DraggedFilesBringUpTheImportPageOnlyFromSectionsThatTakeNoFiles)
{
    Build();
    ToolsetWidget bar(window.get());
    bar.SetModel(model, {DataProject, DataInterface});
    struct Case {
        ToolsetSections showing;
        bool urls;
        ToolsetSections after;
    };
    // Dragging files over Key, Masks or Export switches to Import. Over Import, Layers or Overlay
    // the section stays, and plain text never switches. A section change is announced exactly once
    // and otherwise not at all.
    Case const cases[] = {
        {app::KeyToolset, true, app::ImportToolset},     {app::MasksToolset, true, app::ImportToolset},
        {app::ExportToolset, true, app::ImportToolset},  {app::ImportToolset, true, app::ImportToolset},
        {app::LayersToolset, true, app::LayersToolset},  {app::OverlayToolset, true, app::OverlayToolset},
        {app::KeyToolset, false, app::KeyToolset},
    };
    for (Case const& c : cases) {
        bar.NotifyToolsetSectionChanged(c.showing);
        int const before = recorder->Count(DataInterface, FieldToolsetSection);
        QMimeData data;
        if (c.urls)
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
        else
            data.setText(QStringLiteral("plain"));
        DragOver(&data);
        EXPECT_EQ(CurrentProject()->CurrentToolset(), c.after) << c.showing;
        EXPECT_EQ(ShownPage(), int(c.after));
        EXPECT_EQ(bar.Button(c.after)->isChecked(), true);
        EXPECT_EQ(recorder->Count(DataInterface, FieldToolsetSection), before + (c.after != c.showing ? 1 : 0));
    }
}

TEST_F(ToolboxDockWidgetTest, FloatingAndDockingEachAnnounceOnceAndTheDockNeverCloses)
{
    Build();
    auto* floatButton = dock->findChild<QPushButton*>(QStringLiteral("ToolboxFloatButton"));
    ASSERT_NE(floatButton, nullptr);
    // Each click toggles floating and is announced once; close is refused and hide leaves the dock
    // visible in both states.
    QTest::mouseClick(floatButton, Qt::LeftButton);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(recorder->Count(DataInterface, FieldDockFloating), 1);

    EXPECT_FALSE(dock->close());
    EXPECT_TRUE(dock->isVisible());
    dock->hide();
    EXPECT_TRUE(dock->isVisible());

    QTest::mouseClick(floatButton, Qt::LeftButton);
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(recorder->Count(DataInterface, FieldDockFloating), 2);
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(ToolboxDockWidgetTest, TheTitleBarPaintsAGradientWithASharpStepAtHalfHeight)
{
    // The bar is drawn on its own at 200 by 27. Row 20 lies below the step at half height (13.5)
    // and must be exactly 38,38,38, while row 4 lies in the lighter gradient.
    ToolboxDockTitleBar bar(nullptr);
    bar.resize(200, 27);
    QImage const picture = bar.grab().toImage();
    // Below the step the bar is flat #262626; above it the gradient is lighter.
    QColor const lower = picture.pixelColor(100, 20);
    EXPECT_EQ(lower, QColor(38, 38, 38));
    EXPECT_GT(picture.pixelColor(100, 4).red(), 55);
}

} // namespace
} // namespace tsr::ui
