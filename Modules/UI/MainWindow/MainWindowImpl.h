#pragma once

// The main window's private part, shared by the source files of its operations. Nothing outside
// Modules/UI/MainWindow includes it.

#include "Modules/UI/MainWindow/MainWindow.h"

#include <QString>

#include <array>
#include <memory>

class QAction;
class QGridLayout;
class QMenu;

namespace tsr::ui {

class CanvasActionsWidget;
class CanvasNavigationWidget;
class CanvasScene;
class CanvasView;
class TsrDocument;
class TsrModel;
class ToolboxDockWidget;
class ToolsetWidget;

class MainWindow::MainWindowImpl {
public:
    static constexpr int RecentProjectCount = 5;

    MainWindowImpl(std::shared_ptr<TsrDocument> const& document, MainWindow* window);
    ~MainWindowImpl();

    void LayoutCanvasUI(MainWindow* window);
    void CreateFileMenu(MainWindow* window);
    void CreateViewMenu(MainWindow* window);
    void CreateHelpMenu(MainWindow* window);
    void CreateKelvaneMenu(MainWindow* window);
    // Puts the toolset against the left edge of the canvas for position 0, else the right.
    void AlignToolset(int position);

    std::shared_ptr<TsrModel> model;
    CanvasView* canvasView = nullptr;
    CanvasScene* canvasScene = nullptr;
    ToolsetWidget* toolset = nullptr;
    ToolboxDockWidget* toolboxDock = nullptr;
    QString currentProjectFile;
    bool defaultsRestored = false;
    CanvasActionsWidget* canvasActions = nullptr;
    // Belongs to the batch list; every use tests it.
    CanvasNavigationWidget* navigationBar = nullptr;
    QGridLayout* toolsetGrid = nullptr;
    QAction* leftAction = nullptr;
    QAction* rightAction = nullptr;
    QAction* collapseAction = nullptr;
    QAction* undockAction = nullptr;
    QAction* revertAction = nullptr;
    QMenu* recentMenu = nullptr;
    std::array<QAction*, RecentProjectCount> recentActions{};
};

} // namespace tsr::ui
