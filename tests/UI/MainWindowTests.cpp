/*
 * Tests the main window against the running test application: its menus and default layout, where
 * the toolset sits and which settings it reads and writes, its place among the model's observers,
 * how it relays action-bar signals, its size limits and geometry restore, and how it opens a
 * project named before it is built. MainWindowTest builds one window per test through Build and
 * reaches its implementation object through MainWindowInspector, so checks can look at actions,
 * docks and widgets directly. TearDown destroys the window before anything else, so its observers
 * leave the model while the document and application still exist. Stored values are read back
 * straight from QSettings under the "MainWindow/" group.
 */
#include "UI/ApplicationTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasActionsWidget.h"
#include "Modules/UI/Canvas/CanvasScene.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/MainWindow/MainWindow.h"
#include "Modules/UI/MainWindow/MainWindowImpl.h"
#include "Modules/UI/Model/TsrModel.h"
#include "Modules/UI/Toolbox/ToolboxDockWidget.h"
#include "Modules/UI/Toolset/ToolsetWidget.h"
#include "Modules/UI/Widgets/ButtonToolBar.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tsr::ui {

// Hands the tests a reference to the window's implementation through its d member, so they can
// check actions and child widgets that the window's public interface does not return.
class MainWindowInspector {
public:
    using Impl = MainWindow::MainWindowImpl;
    static Impl& State(MainWindow& window) { return *window.d; }
};

namespace {

using shelltest::CurrentProject;

// Returns the integer stored under "MainWindow/" plus key, or fallback when the key is absent.
// Callers pass fallbacks such as -7 or -1, which no toolset position or state takes, so an absent
// key can be told apart from a stored one.
int StoredMainWindowValue(QString const& key, int fallback)
{
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    return settings.value(QStringLiteral("MainWindow/") + key, fallback).toInt();
}

class MainWindowTest : public shelltest::ApplicationTest {
protected:
    // The window is destroyed first so it unregisters while the model and document are alive. The
    // project to open is then cleared so the next test's window does not load a file this test set
    // up.
    void TearDown() override
    {
        window.reset();
        app.SetProjectToOpen(QString());
        shelltest::ApplicationTest::TearDown();
    }

    MainWindow& Build()
    {
        // When a window already exists, make_unique builds the new one before the assignment
        // destroys the old one, so for a moment both exist.
        window = std::make_unique<MainWindow>(QString());
        return *window;
    }
    MainWindowInspector::Impl& State() { return MainWindowInspector::State(*window); }

    // The side the toolset stands on inside the canvas view.
    Qt::Alignment ToolsetAlignment()
    {
        // Assumes the toolset is the first item of the grid laid over the canvas view. Masking
        // with AlignHorizontal_Mask drops any vertical flag, so the result compares equal to
        // AlignLeft or AlignRight alone.
        return State().toolsetGrid->itemAt(0)->alignment() & Qt::AlignHorizontal_Mask;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, FirstStartWithoutSettingsShowsTheDefaultLayout)
{
    MainWindow& w = Build();

    QStringList menus;
    for (QAction* action : w.menuBar()->actions())
        menus << action->text();
    // The menu bar holds exactly these four entries, in this order, and no others.
    EXPECT_EQ(menus, (QStringList{"File", "View", "Help", "Kelvane.com"}));

    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.dockWidgetArea(State().toolboxDock), Qt::RightDockWidgetArea);
    EXPECT_EQ(w.centralWidget(), State().canvasView);
    EXPECT_EQ(app.Canvas(), State().canvasView);
    EXPECT_EQ(State().canvasView->scene(), static_cast<QGraphicsScene*>(State().canvasScene));
    // The toolset stands on the right by default, and the View menu's check marks agree with that:
    // right checked, left, collapse and undock unchecked.
    EXPECT_EQ(ToolsetAlignment(), Qt::AlignRight);
    EXPECT_TRUE(State().rightAction->isChecked());
    EXPECT_FALSE(State().leftAction->isChecked());
    EXPECT_FALSE(State().collapseAction->isChecked());
    EXPECT_FALSE(State().undockAction->isChecked());
    EXPECT_FALSE(State().revertAction->isEnabled());
    // With no recent projects the recent menu is disabled and every one of its prepared actions is
    // hidden.
    EXPECT_FALSE(State().recentMenu->isEnabled());
    for (QAction* recent : State().recentActions)
        EXPECT_FALSE(recent->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled Project - Kelvane Tessaro 4"));

    EXPECT_EQ(CurrentProject()->ToolsetPosition(), app::ToolsetRight);
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetExpanded);
    // Construction reads the toolset settings but writes none of them.
    EXPECT_EQ(StoredMainWindowValue("ToolsetPosition", -7), -7);

    Qt::WindowFlags const flags = w.windowFlags();
    for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowTitleHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint, Qt::CustomizeWindowHint})
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    // A null popup menu means that right-clicking a dock or toolbar area offers no menu for hiding
    // them.
    EXPECT_EQ(w.createPopupMenu(), nullptr);
}

TEST_F(MainWindowTest, ObserversAreRegisteredWindowFirstAndForgottenWhenTheWindowGoes)
{
    MainWindow& w = Build();
    std::shared_ptr<TsrModel> const model = w.Model();
    QList<TsrModelObserver*> const observers = model->Observers();
    // Only the first five positions are checked by identity; the size check just requires further
    // observers to follow them.
    ASSERT_GE(observers.size(), 5 + 11);
    // Delivery follows registration order, so the window hears every change before its toolset,
    // canvas view, scene and toolbox dock.
    EXPECT_EQ(observers[0], static_cast<TsrModelObserver*>(&w));
    EXPECT_EQ(observers[1], static_cast<TsrModelObserver*>(State().toolset));
    EXPECT_EQ(observers[2], static_cast<TsrModelObserver*>(State().canvasView));
    EXPECT_EQ(observers[3], static_cast<TsrModelObserver*>(State().canvasScene));
    EXPECT_EQ(observers[4], static_cast<TsrModelObserver*>(State().toolboxDock));
    EXPECT_EQ(model->Subscription(&w), (QSet<DataType>{DataProject, DataInterface, DataCanvas}));
    // The toolset does not subscribe to DataCanvas, so canvas notifications pass it by, while the
    // window hears all three types.
    EXPECT_EQ(model->Subscription(State().toolset), (QSet<DataType>{DataProject, DataInterface}));

    // Destroying the window must remove every observer it registered, not only the first five. The
    // model itself survives here because the test holds its shared pointer.
    window.reset();
    EXPECT_TRUE(model->Observers().isEmpty());
    // A notification after the window is gone reaches nobody.
    model->NotifyDataChanged(DataProject, app.Document()->Id(), FieldProjectLoaded);
}

TEST_F(MainWindowTest, StoredToolsetSettingsReplaceWhatTheProjectHeld)
{
    // The stored values 0 and 1 take effect as left and minimised, as the checks below show,
    // overriding the right and expanded values set in the project just before.
    StoreSettings(QStringLiteral("MainWindow"), {{"ToolsetPosition", 0}, {"ToolsetState", 1}});
    CurrentProject()->SetToolsetPosition(app::ToolsetRight);
    CurrentProject()->SetToolsetState(app::ToolsetExpanded);
    Build();

    EXPECT_EQ(ToolsetAlignment(), Qt::AlignLeft);
    EXPECT_TRUE(State().leftAction->isChecked());
    EXPECT_TRUE(State().collapseAction->isChecked());
    EXPECT_EQ(CurrentProject()->ToolsetPosition(), app::ToolsetLeft);
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetMinimised);
    // With the toolset collapsed, the application's toolset width is the button layout's width
    // plus 4.
    EXPECT_EQ(app.GetToolsetWidth(), State().toolset->ButtonLayoutWidth() + 4);

    // A project announced later with other values gets the user's again.
    CurrentProject()->SetToolsetPosition(app::ToolsetRight);
    // Announcing FieldProjectLoaded makes the window apply the stored settings to the project
    // again, so the right position set just before is replaced with left.
    window->Model()->NotifyDataChanged(DataProject, app.Document()->Id(), FieldProjectLoaded);
    EXPECT_EQ(CurrentProject()->ToolsetPosition(), app::ToolsetLeft);
    EXPECT_EQ(ToolsetAlignment(), Qt::AlignLeft);
}

TEST_F(MainWindowTest, ViewMenuMovesAndCollapsesTheToolsetAndStoresItAtOnce)
{
    Build();
    State().leftAction->trigger();
    EXPECT_EQ(ToolsetAlignment(), Qt::AlignLeft);
    EXPECT_TRUE(State().leftAction->isChecked());
    EXPECT_EQ(CurrentProject()->ToolsetPosition(), app::ToolsetLeft);
    // Each trigger writes to the settings at once, without waiting for the window to close. Left
    // is stored as 0 and right as 1.
    EXPECT_EQ(StoredMainWindowValue("ToolsetPosition", -1), 0);

    // Choosing the checked side again keeps it checked and still stores it.
    State().leftAction->trigger();
    EXPECT_TRUE(State().leftAction->isChecked());
    EXPECT_EQ(StoredMainWindowValue("ToolsetPosition", -1), 0);

    State().rightAction->trigger();
    EXPECT_EQ(ToolsetAlignment(), Qt::AlignRight);
    EXPECT_EQ(StoredMainWindowValue("ToolsetPosition", -1), 1);

    State().collapseAction->trigger();
    EXPECT_TRUE(State().collapseAction->isChecked());
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetMinimised);
    // Collapsing is stored as ToolsetState 1 and expanding as 0, in step with the project's
    // ToolsetMinimised and ToolsetExpanded.
    EXPECT_EQ(StoredMainWindowValue("ToolsetState", -1), 1);
    State().collapseAction->trigger();
    EXPECT_EQ(CurrentProject()->ToolsetState(), app::ToolsetExpanded);
    EXPECT_EQ(StoredMainWindowValue("ToolsetState", -1), 0);
}

TEST_F(MainWindowTest, UndockFollowsTheDocksRealState)
{
    Build();
    window->show();
    // Calling trigger() would flip the check mark itself. Setting it first and then emitting
    // triggered(true) directly reproduces a click that leaves the action checked.
    State().undockAction->setChecked(true);
    State().undockAction->triggered(true);
    EXPECT_TRUE(State().toolboxDock->isFloating());
    EXPECT_TRUE(State().undockAction->isChecked());

    // Docking from the dock itself clears the check mark through the dock's notification.
    State().toolboxDock->setFloating(false);
    EXPECT_FALSE(State().undockAction->isChecked());
    State().toolboxDock->setFloating(true);
    EXPECT_TRUE(State().undockAction->isChecked());
}

TEST_F(MainWindowTest, MatteViewSwitchIsAllowedOnlyInImportKeyAndMasks)
{
    Build();
    // The matte view button lives on the canvas action bar and is enabled or disabled only by the
    // window's reaction to toolset section changes.
    ButtonToolBar* matte = State().canvasActions->MatteViewButton();
    struct Case {
        app::ToolsetSections section;
        bool allowed;
    };
    for (Case const c : {Case{app::KeyToolset, true}, Case{app::FiltersToolset, false},
                         Case{app::ImportToolset, true}, Case{app::CanvasToolset, false},
                         Case{app::MasksToolset, true}, Case{app::ExportToolset, false}}) {
        // The section is changed in the project and then announced with FieldToolsetSection. The
        // button updates only on that notification, so both steps are needed for each case.
        CurrentProject()->SetCurrentToolset(c.section);
        window->Model()->NotifyDataChanged(DataInterface, app.Document()->Id(), FieldToolsetSection);
        EXPECT_EQ(matte->isEnabled(), c.allowed) << c.section;
    }
}

TEST_F(MainWindowTest, ActionBarSignalsAreRelayedAsCanvasNotifications)
{
    Build();
    // Subscribes with an empty type set, which means it hears every type, and keeps only the two
    // relayed fields.
    struct Recorder : TsrModelObserver {
        // The scene answers a fit with a zoom change of its own; only the relays count here.
        void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override
        {
            if (field != FieldFocusCanvas && field != FieldZoomControl)
                return;
            heard.push_back({type, field});
            ids.push_back(id);
        }
        std::vector<std::pair<DataType, FieldType>> heard;
        std::vector<QUuid> ids;
    } recorder;
    // The recorder registers after the window, so it hears each relay only after the window's own
    // observers have run.
    recorder.SetModel(window->Model(), {});
    emit State().canvasActions->SignalFocusButtonClicked();
    emit State().canvasActions->SignalCanvasZoomChanged();
    EXPECT_EQ(recorder.heard, (std::vector<std::pair<DataType, FieldType>>{{DataCanvas, FieldFocusCanvas},
                                                                          {DataCanvas, FieldZoomControl}}));
    for (QUuid const& id : recorder.ids)
        EXPECT_EQ(id, app.Document()->Id());
    // Leaves the model explicitly before the stack-allocated recorder goes out of scope.
    recorder.SetModel(nullptr, {});
}

TEST_F(MainWindowTest, ActivationChecksTheImageFilesAgain)
{
    Build();
    QSignalSpy checks(&app, &Application::SignalCheckOfflineImages);
    QEvent activate(QEvent::WindowActivate);
    // A WindowActivate event sent straight to the window triggers exactly one
    // SignalCheckOfflineImages emission from the application.
    QCoreApplication::sendEvent(window.get(), &activate);
    EXPECT_EQ(checks.count(), 1);
}

TEST_F(MainWindowTest, WindowSizeStaysWithinMinimumAndScreen)
{
    MainWindow& w = Build();
    QRect const screen = app.GetScreenDimensions();
    EXPECT_EQ(w.minimumSize(), QSize(800, 600));
    // The largest size the window allows equals the screen's size, as reported by the application.
    EXPECT_EQ(w.maximumSize(), screen.size());
    // The window is taken out of the maximised state first so that resize applies; the 800 by 600
    // minimum then clamps the requested 300 by 200.
    w.setWindowState(Qt::WindowNoState);
    w.resize(300, 200);
    EXPECT_GE(w.width(), 800);
    EXPECT_GE(w.height(), 600);
}

TEST_F(MainWindowTest, StoredGeometryIsRestoredInsteadOfMaximising)
{
    QByteArray geometry;
    {
        MainWindow& first = Build();
        first.setWindowState(Qt::WindowNoState);
        // The first window is given an explicit, unmaximised geometry and shown until exposed, so
        // saveGeometry records a real placement.
        first.setGeometry(10, 20, 800, 650);
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        geometry = first.saveGeometry();
        // The first window is destroyed before the saved geometry is stored and a second window is
        // built.
        window.reset();
    }
    StoreSettings(QStringLiteral("MainWindow"), {{"Geometry", geometry}});
    MainWindow& second = Build();
    // Stored geometry replaces the default of starting maximised: the second window comes up
    // unmaximised at 800 by 650.
    EXPECT_FALSE(second.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(second.geometry().size(), QSize(800, 650));
}

TEST_F(MainWindowTest, ProjectAskedForBeforeTheWindowIsOpenedByIt)
{
    QString const path = settingsDir.filePath(QStringLiteral("Studio shoot.tsr4"));
    // Left is saved into the file so the later check can show that the user's setting, not the
    // file's value, wins.
    CurrentProject()->SetToolsetPosition(app::ToolsetLeft);
    ASSERT_EQ(CurrentProject()->SaveToXml(path, Application::APP_VERSION, QStringLiteral("4.0")), app::TSSuccess);
    std::shared_ptr<app::Project> const startProject = CurrentProject();
    // The path is set on the application before construction. Building the window then loads it,
    // replaces the current project and clears the request.
    app.SetProjectToOpen(path);

    MainWindow& w = Build();
    EXPECT_NE(CurrentProject(), startProject);
    EXPECT_EQ(w.CurrentProjectFile(), path);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Studio shoot - Kelvane Tessaro 4"));
    // Revert is enabled only when the window has a project file to go back to.
    EXPECT_TRUE(State().revertAction->isEnabled());
    EXPECT_TRUE(app.ProjectToOpen().isEmpty());
    // The file's toolset position gives way to the user's (none stored: right).
    EXPECT_EQ(CurrentProject()->ToolsetPosition(), app::ToolsetRight);
}

TEST_F(MainWindowTest, UnreadableProjectLeavesAnUntitledProject)
{
    QString const path = settingsDir.filePath(QStringLiteral("broken.tsr4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A truncated XML fragment that the project loader cannot read.
    file.write("<project");
    file.close();
    app.SetProjectToOpen(path);

    // The catcher must exist before Build, because the load failure is reported with a message box
    // during construction.
    shelltest::MessageBoxCatcher catcher;
    MainWindow& w = Build();
    EXPECT_TRUE(w.CurrentProjectFile().isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled Project - Kelvane Tessaro 4"));
    EXPECT_FALSE(State().revertAction->isEnabled());
    // The failure shows exactly one box, and the window falls back to an untitled project with no
    // file and revert disabled.
    EXPECT_EQ(catcher.Boxes().size(), 1u);
}

} // namespace
} // namespace tsr::ui
