/*
 * Builds the four menu bar menus the private part's constructor asks for: file, view, help and a
 * links menu, each in the program font. Actions whose state later changes are kept in the private
 * part, where the notification handlers and SetCurrentProjectFile reach them. These are the
 * toolset side and collapse checks, the undock check, Revert and the recent entries. Every action
 * is parented to the window, so Qt deletes it with the window. The view menu reads the current
 * project once to set its first checks, and the handlers keep them in step afterwards.
 */
#include "Modules/UI/MainWindow/MainWindow.h"

#include "Modules/UI/MainWindow/MainWindowImpl.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tsr::ui {

namespace {

// Each menu gets the same 11-point application font as the menu bar.
QMenu* AddMenu(MainWindow* window, QString const& title)
{
    QMenu* menu = window->menuBar()->addMenu(title);
    menu->setFont(QFont(Application::DEFAULT_FONT, 11));
    return menu;
}

QMenu* AddSubMenu(QMenu* parent, QString const& title)
{
    QMenu* menu = parent->addMenu(title);
    menu->setFont(QFont(Application::DEFAULT_FONT, 11));
    return menu;
}

// An entry whose command comes with a later part of the program: shown, but not yet usable.
QAction* AddPendingAction(QMenu* menu, MainWindow* window, QString const& text,
                          QKeySequence const& shortcut = QKeySequence())
{
    // The window owns the action; the menu only lists it.
    auto* action = new QAction(text, window);
    action->setShortcut(shortcut);
    action->setEnabled(false);
    menu->addAction(action);
    return action;
}

// May return null when no project is in place; CreateViewMenu tests for that.
std::shared_ptr<app::Project> CurrentProject()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application->Document()->CurrentProject();
}

} // namespace

void MainWindow::MainWindowImpl::CreateFileMenu(MainWindow* window)
{
    QMenu* file = AddMenu(window, MainWindow::tr("File"));
    // Each time the file menu opens, the window is asked to check the recent project links.
    QObject::connect(file, &QMenu::aboutToShow, window, &MainWindow::SlotCheckRecentProjectLinks);

    QMenu* newMenu = AddSubMenu(file, MainWindow::tr("New"));
    AddPendingAction(newMenu, window, MainWindow::tr("Project"), QKeySequence::New);
    AddPendingAction(newMenu, window, MainWindow::tr("Greeting Card"));
    AddPendingAction(file, window, MainWindow::tr("Open..."), QKeySequence::Open);

    recentMenu = AddSubMenu(file, MainWindow::tr("Recent Projects"));
    // The recent submenu starts disabled and its entries hidden.
    recentMenu->setEnabled(false);
    // Binding by reference writes each new action into recentActions, giving RecentProjectCount
    // (5) reusable entries, all wired to SlotOpenRecentProject.
    for (QAction*& recent : recentActions) {
        recent = new QAction(window);
        recent->setVisible(false);
        recentMenu->addAction(recent);
        QObject::connect(recent, &QAction::triggered, window, &MainWindow::SlotOpenRecentProject);
    }
    file->addSeparator();

    AddPendingAction(file, window, MainWindow::tr("Save Project"), QKeySequence::Save);
    AddPendingAction(file, window, MainWindow::tr("Save Project As..."), QKeySequence(MainWindow::tr("Ctrl+Shift+S")));
    // Kept so SetCurrentProjectFile can enable Revert only when a file path is set.
    revertAction = AddPendingAction(file, window, MainWindow::tr("Revert"));
    file->addSeparator();

    auto* canvasExport = new QAction(MainWindow::tr("Canvas Export"), window);
    canvasExport->setShortcut(QKeySequence(MainWindow::tr("Ctrl+E")));
    file->addAction(canvasExport);
    // A signal-to-signal connection: triggering the entry emits the application's
    // SignalStandardQuickExportClicked directly, with no window slot in between.
    QObject::connect(canvasExport, &QAction::triggered, qobject_cast<Application*>(QCoreApplication::instance()),
                     &Application::SignalStandardQuickExportClicked);
    file->addSeparator();

    AddPendingAction(file, window, MainWindow::tr("Page Setup..."));
    AddPendingAction(file, window, MainWindow::tr("Print Preview..."));
    AddPendingAction(file, window, MainWindow::tr("Print..."), QKeySequence::Print);
    file->addSeparator();

    auto* exit = new QAction(MainWindow::tr("Exit"), window);
    file->addAction(exit);
    // close() sends a close event, so the window's normal close handling still applies.
    QObject::connect(exit, &QAction::triggered, window, &MainWindow::close);
}

void MainWindow::MainWindowImpl::CreateViewMenu(MainWindow* window)
{
    QMenu* view = AddMenu(window, MainWindow::tr("View"));
    std::shared_ptr<app::Project> const project = CurrentProject();

    QMenu* position = AddSubMenu(view, MainWindow::tr("Toolset Position"));
    // The exclusive group keeps exactly one side checked; checking Left unchecks Right.
    auto* sides = new QActionGroup(window);
    sides->setExclusive(true);
    leftAction = new QAction(MainWindow::tr("Left"), window);
    rightAction = new QAction(MainWindow::tr("Right"), window);
    for (QAction* side : {leftAction, rightAction}) {
        side->setCheckable(true);
        sides->addAction(side);
        position->addAction(side);
    }
    // The lambdas pass 0 for left and 1 for right; the window as context object removes the
    // connections when it is destroyed.
    QObject::connect(leftAction, &QAction::triggered, window, [window] { window->SlotSetToolsetPosition(0); });
    QObject::connect(rightAction, &QAction::triggered, window, [window] { window->SlotSetToolsetPosition(1); });
    // Without a project, or with any position other than ToolsetLeft, Right starts checked.
    bool const left = project && project->ToolsetPosition() == app::ToolsetLeft;
    (left ? leftAction : rightAction)->setChecked(true);

    collapseAction = new QAction(MainWindow::tr("Collapse Toolset"), window);
    collapseAction->setCheckable(true);
    // Checked means collapsed, matching SlotToolsetState, which maps checked to ToolsetMinimised.
    collapseAction->setChecked(project && project->ToolsetState() == app::ToolsetMinimised);
    view->addAction(collapseAction);
    QObject::connect(collapseAction, &QAction::triggered, window, &MainWindow::SlotToolsetState);
    view->addSeparator();

    undockAction = new QAction(MainWindow::tr("Undock Toolbox"), window);
    undockAction->setCheckable(true);
    // Starts unchecked; ApplyStoredToolsetSettings later sets it from the dock's real floating
    // state, read after restoreState.
    undockAction->setChecked(false);
    view->addAction(undockAction);
    QObject::connect(undockAction, &QAction::triggered, window, &MainWindow::SlotDockUndockToolbox);
}

void MainWindow::MainWindowImpl::CreateHelpMenu(MainWindow* window)
{
    QMenu* help = AddMenu(window, MainWindow::tr("Help"));
    AddPendingAction(help, window, MainWindow::tr("Help Contents"), QKeySequence::HelpContents);
    AddPendingAction(help, window, MainWindow::tr("Quickstart"));
    AddPendingAction(help, window, MainWindow::tr("Support"));
    help->addSeparator();
    AddPendingAction(help, window, MainWindow::tr("Restore Default Settings"));
    help->addSeparator();
    auto* about = new QAction(MainWindow::tr("About Tessaro 4"), window);
    help->addAction(about);
    // The About entry opens the modal About dialog.
    QObject::connect(about, &QAction::triggered, window, &MainWindow::SlotShowAboutPage);
}

void MainWindow::MainWindowImpl::CreateKelvaneMenu(MainWindow* window)
{
    QMenu* links = AddMenu(window, MainWindow::tr("Kelvane.com"));
    AddPendingAction(links, window, MainWindow::tr("Visit Kelvane.com"));
    AddPendingAction(links, window, MainWindow::tr("Kelvane News"));
    AddPendingAction(links, window, MainWindow::tr("Forums"));
    AddPendingAction(links, window, MainWindow::tr("Live Chat"));
    links->addSeparator();
    AddPendingAction(links, window, MainWindow::tr("Tessaro Gallery"));
    AddPendingAction(links, window, MainWindow::tr("Submit my Photo"));
}

} // namespace tsr::ui
