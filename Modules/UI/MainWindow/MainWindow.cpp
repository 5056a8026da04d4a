/*
 * Builds and runs the top-level window. The private part creates the notification model over the
 * application's document, the canvas view and scene, the toolset, the action bar, the toolbox dock
 * and the menus. The constructor then registers the window and its children as observers and
 * titles the window. It may load a pending project, restores geometry, dock layout and toolset
 * settings from the "MainWindow" settings group, and announces FieldProjectLoaded. The private
 * part must exist before anything registers, because every registration passes its model. Loading
 * a file goes through the application, followed by three notifications so observers drop and
 * rebuild their view of the project.
 */
#include "Modules/UI/MainWindow/MainWindow.h"

#include "Modules/UI/MainWindow/MainWindowImpl.h"
#include "Modules/UI/MainWindow/MainWindowParts.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Model/TsrModel.h"
#include "Modules/UI/Startup/AboutWidget.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>


namespace tsr::ui {

namespace {

// Null when the running QCoreApplication is not an Application.
Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString GetProjectShortName(QString const& path)
{
    if (path.isEmpty())
        return QObject::tr("Untitled Project");
    // completeBaseName keeps everything before the last dot, so "/tmp/summer.v2.tsr" gives
    // "summer.v2".
    return QFileInfo(path).completeBaseName();
}

} // namespace

MainWindow::MainWindowImpl::MainWindowImpl(std::shared_ptr<TsrDocument> const& document, MainWindow* window)
{
    // The model shares the document with the application; the window and its children later
    // register with this same model.
    model = std::make_shared<TsrModel>(document);
    // Every widget and dock made here is parented to the window, so Qt deletes them; the private
    // part holds only raw pointers.
    canvasView = new CanvasView(window);
    canvasScene = new CanvasScene(window);
    toolset = new ToolsetWidget(window);
    toolboxDock = new ToolboxDockWidget(MainWindow::tr("Toolbox"), window);
    currentProjectFile.clear();
    defaultsRestored = false;
    canvasActions = new CanvasActionsWidget(window);
    window->menuBar()->setFont(QFont(Application::DEFAULT_FONT, 11));
    canvasView->setScene(canvasScene);
    // Menus come first; they fill leftAction, rightAction, collapseAction, undockAction,
    // revertAction and the recent entries that the notification handlers later update.
    CreateFileMenu(window);
    CreateViewMenu(window);
    CreateHelpMenu(window);
    CreateKelvaneMenu(window);
    // LayoutCanvasUI creates toolsetGrid, so AlignToolset called before this point returns without
    // effect.
    LayoutCanvasUI(window);
}

MainWindow::MainWindowImpl::~MainWindowImpl() = default;

void MainWindow::MainWindowImpl::LayoutCanvasUI(MainWindow* window)
{
    // A fixed toolbar that only carries the canvas action bar; it can neither float nor be
    // dragged.
    auto* toolBar = new QToolBar(window);
    toolBar->setFloatable(false);
    toolBar->setMovable(false);
    // The action bar's focus and zoom buttons reach the window, which turns them into model
    // notifications.
    QObject::connect(canvasActions, &CanvasActionsWidget::SignalFocusButtonClicked, window,
                     &MainWindow::SlotFocusButtonClicked);
    QObject::connect(canvasActions, &CanvasActionsWidget::SignalCanvasZoomChanged, window,
                     &MainWindow::SlotCanvasZoomChanged);
    toolBar->addWidget(canvasActions);

    // A zero-margin grid whose single cell holds the toolset; AlignToolset later moves that one
    // widget left or right.
    toolsetGrid = new QGridLayout;
    toolsetGrid->addWidget(toolset, 0, 0);
    toolsetGrid->setContentsMargins(0, 0, 0, 0);
    toolsetGrid->setHorizontalSpacing(0);
    toolsetGrid->setVerticalSpacing(0);
    std::shared_ptr<app::Project> const project = App()->Document()->CurrentProject();
    // With no project yet the toolset starts on the right.
    AlignToolset(project ? project->ToolsetPosition() : app::ToolsetRight);

    // The column is installed on the canvas view itself, so the toolbar and toolset sit over the
    // canvas rather than beside it. The 25-pixel gap separates them, and the stretch keeps both at
    // the top.
    auto* column = new QVBoxLayout(canvasView);
    column->addWidget(toolBar, 0);
    column->addSpacing(25);
    column->addLayout(toolsetGrid, 0);
    column->addStretch(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

MainWindow::MainWindow(QString const& projectFile, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    Application* application = App();
    // The private part comes first: SetModel below and every later member access go through d.
    d = std::make_unique<MainWindowImpl>(application->Document(), this);

    // The desktop shows no close button or title without the last two hints.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setAcceptDrops(true);
    setFont(QFont(Application::DEFAULT_FONT, 11));
    setStyleSheet(application->GetApplicationCSS());
    // The main window takes ownership of the canvas view.
    setCentralWidget(d->canvasView);
    setDockOptions(QMainWindow::AnimatedDocks);
    addDockWidget(Qt::RightDockWidgetArea, d->toolboxDock);

    // The window observes all three data types, the toolset only project and interface changes,
    // and the dock registers its own observers.
    SetModel(d->model, {DataProject, DataInterface, DataCanvas});
    d->toolset->SetModel(d->model, {DataProject, DataInterface});
    d->canvasView->SetModel(d->model, {DataProject, DataInterface, DataCanvas});
    d->canvasScene->SetModel(d->model, {DataProject, DataInterface, DataCanvas});
    d->toolboxDock->SetObservers(d->model);

    // Titles the window for the given file; a pending project load below retitles it.
    SetCurrentProjectFile(projectFile);
    application->SetCanvas(d->canvasView);

    QRect const screen = application->GetScreenDimensions();
    // The window may not grow beyond the screen.
    setMaximumSize(screen.width(), screen.height());
    setMinimumSize(MinimumWidth, MinimumHeight);

    QString const projectToOpen = application->ProjectToOpen();
    if (!projectToOpen.isEmpty()) {
        // Opened once: a later window or a later start must not open it again.
        application->SetProjectToOpen(QString());
        LoadProjectFile(projectToOpen);
    }

    {
        QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
        settings.beginGroup(QStringLiteral("MainWindow"));
        // restoreGeometry fails when nothing is stored yet, as on a first start, and the window is
        // then maximised.
        if (!restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray())) {
            // Without a window manager the maximised state is never applied: take the screen's
            // size as well.
            resize(screen.size());
            setWindowState(Qt::WindowMaximized);
        }
        // Restores dock and toolbar placement saved under version 0; empty data leaves the layout
        // as built.
        restoreState(settings.value(QStringLiteral("State")).toByteArray(), 0);
        settings.endGroup();
    }
    {
        QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
        settings.beginGroup(QStringLiteral("MainWindow"));
        std::shared_ptr<app::Project> const project = Model()->Document()->CurrentProject();
        // The stored position and state overwrite the project's own; with nothing stored, position
        // 1 and state 0 are used.
        project->SetToolsetPosition(
            static_cast<app::ToolsetPositionID>(settings.value(QStringLiteral("ToolsetPosition"), 1).toInt()));
        project->SetToolsetState(
            static_cast<app::ToolsetStateID>(settings.value(QStringLiteral("ToolsetState"), 0).toInt()));
        settings.endGroup();
    }

    // Announced as a project load so every observer, this window included through
    // ApplyStoredToolsetSettings, reads the toolset values just written.
    Model()->NotifyDataChanged(DataProject, Model()->Document()->Id(), FieldProjectLoaded);
}

MainWindow::~MainWindow()
{
    // No notification may reach the child widgets while they are being deleted.
    d->model->ClearObservers();
    // Destroys the private part and its reference to the model; the widgets stay in Qt's parent
    // tree.
    d.reset();
    // Dropping the model here leaves the base observer nothing to notify in its destructor.
    SetModel(nullptr, {});
}

QMenu* MainWindow::createPopupMenu()
{
    // Returning null stops QMainWindow offering its default right-click menu for toggling docks
    // and toolbars.
    return nullptr;
}

// The window reacts only to changes; insertions and removals pass without effect.
void MainWindow::ModelDataInserted(DataType, QUuid const&)
{
}

void MainWindow::ModelDataRemoved(DataType, QUuid const&)
{
}

bool MainWindow::event(QEvent* event)
{
    // CheckForOfflineImages runs each time the window becomes active; the event then takes
    // QMainWindow's normal path.
    if (event->type() == QEvent::WindowActivate) {
        if (Application* application = App())
            application->CheckForOfflineImages();
    }
    return QMainWindow::event(event);
}

void MainWindow::LoadProjectFile(QString const& path)
{
    // Busy cursor for the whole load; restoreOverrideCursor at the end pops it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Application* application = App();
    app::TSerr const status = application->InitialiseProject(path);
    // On failure the window is titled as untitled: a failed "a.tsr" shows "Untitled Project - "
    // followed by APP_TITLE.
    SetCurrentProjectFile(status == app::TSSuccess ? path : QString());
    QUuid const id = Model()->Document()->Id();
    // Order matters to observers: they drop the old project, rebuild from the new one, and the
    // canvas is then fitted to the view.
    Model()->NotifyDataChanged(DataProject, id, FieldProjectAboutToLoad);
    Model()->NotifyDataChanged(DataProject, id, FieldProjectLoaded);
    Model()->NotifyDataChanged(DataCanvas, id, FieldFocusCanvas);
    QApplication::restoreOverrideCursor();
}

void MainWindow::SetCurrentProjectFile(QString const& path)
{
    d->currentProjectFile = path;
    // For example "/work/card.tsr" gives the title "card - " followed by APP_TITLE.
    setWindowTitle(QStringLiteral("%1 - %2").arg(GetProjectShortName(path), Application::APP_TITLE));
    // Recording the path in the recent list comes with the recent projects.
    if (d->revertAction)
        d->revertAction->setEnabled(!path.isEmpty());
    UpdateRecentProjectActions();
}

QString MainWindow::CurrentProjectFile() const
{
    return d->currentProjectFile;
}

void MainWindow::SlotShowAboutPage()
{
    // The About dialog is modal and lives on the stack, so it is destroyed when exec returns.
    AboutWidget about(this);
    about.exec();
}

void MainWindow::MainWindowImpl::AlignToolset(int position)
{
    // Without a grid, or before the toolset is added to it, there is nothing to align.
    if (!toolsetGrid || toolsetGrid->count() == 0)
        return;
    // Any position other than ToolsetLeft aligns the toolset right.
    toolsetGrid->setAlignment(toolsetGrid->itemAt(0)->widget(),
                              position == app::ToolsetLeft ? Qt::AlignLeft : Qt::AlignRight);
}

} // namespace tsr::ui
