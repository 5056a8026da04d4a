#pragma once

#include "Modules/UI/Model/DataType.h"
#include "Modules/UI/Model/FieldType.h"
#include "Modules/UI/Model/TsrModelObserver.h"

#include <QMainWindow>
#include <QString>
#include <QUuid>

#include <memory>

class QMenu;
class QPrinter;

namespace tsr::ui {

// The program's one top-level window: the canvas view in the middle with the action bar and the
// toolset laid over it, the toolbox dock on the right and the menus. It builds the notification
// model over the application's document and is the first observer registered with it, so it puts
// the user's toolset position and state into every project before any other observer reads them.
class MainWindow : public QMainWindow, public TsrModelObserver {
    Q_OBJECT

public:
    // The window cannot be made smaller than this.
    static constexpr int MinimumWidth = 800;
    static constexpr int MinimumHeight = 600;

    MainWindow(QString const& projectFile, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~MainWindow() override;

    QMenu* createPopupMenu() override;

    void ModelDataInserted(DataType type, QUuid const& id) override;
    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override;
    void ModelDataRemoved(DataType type, QUuid const& id) override;
    using TsrModelObserver::ModelDataChanged;
    using TsrModelObserver::ModelDataInserted;
    using TsrModelObserver::ModelDataRemoved;

    // Replaces the project by the file at path and announces it; an untitled project when the
    // file did not load.
    void LoadProjectFile(QString const& path);
    // The window title, the Revert entry and the recent list follow the path (empty: untitled).
    void SetCurrentProjectFile(QString const& path);
    QString CurrentProjectFile() const;

public slots:
    bool SlotSaveProjectAs();
    // The canvas action bar's buttons reach these as well.
    void SlotNewProject();
    void SlotOpenProject();
    bool SlotSaveProject();
    void SlotDisplayPrintDialog();
    void SlotOpenHelp(int section = -1);

protected:
    bool event(QEvent* event) override;

private slots:
    void SlotNewGreetingCard();
    bool SlotRevertProject();
    void SlotOpenRecentProject();
    void SlotCheckRecentProjectLinks();
    void SlotSetToolsetPosition(int position);
    void SlotToolsetState();
    void SlotDockUndockToolbox();
    void SlotRestoreDefaultSettings();
    void SlotDeleteProjectCache();
    void SlotOpenQuickStart();
    void SlotOpenUrl(QString const& address);
    void SlotShowAboutPage();
    void SlotFocusButtonClicked();
    void SlotCanvasZoomChanged();
    void SlotDisplayPageSetupDialog();
    void SlotDisplayPrintPreviewDialog();
    void SlotPrintPreviewPaintRequested(QPrinter* printer);

private:
    friend class MainWindowInspector; // the tests' view of the private part

    void ApplyStoredToolsetSettings();
    void FitAfterNewImage(QUuid const& id);
    bool IsToolboxFloating() const;
    void UpdateRecentProjectActions();

    class MainWindowImpl;
    std::unique_ptr<MainWindowImpl> d;
};

} // namespace tsr::ui
