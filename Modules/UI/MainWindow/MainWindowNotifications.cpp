/*
 * Carries the window's side of the notification round trip. Its slots turn user actions into a
 * change on the current project followed by a notification through the model. ModelDataChanged
 * receives those notifications back and brings the menu checks, toolset alignment, action bar and
 * stored settings into line. Toolset state and position live in the "MainWindow" settings group:
 * ModelDataChanged writes them whenever they change, and ApplyStoredToolsetSettings reads them
 * back onto each newly loaded project. A new image refits the layer transforms only for the static
 * foreground or a background layer.
 */
#include "Modules/UI/MainWindow/MainWindow.h"

#include "Modules/UI/MainWindow/MainWindowImpl.h"
#include "Modules/UI/MainWindow/MainWindowParts.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QDockWidget>
#include <QSettings>

namespace tsr::ui {

namespace {

Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Opens a short-lived QSettings on each call; the fallback applies when the key is absent, and a
// stored value that is not a number reads as 0.
int ReadMainWindowSetting(QString const& key, int fallback)
{
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    settings.beginGroup(QStringLiteral("MainWindow"));
    int const value = settings.value(key, fallback).toInt();
    settings.endGroup();
    return value;
}

void WriteMainWindowSetting(QString const& key, int value)
{
    // Each write opens its own QSettings, which saves the value at the latest when it is
    // destroyed.
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    settings.beginGroup(QStringLiteral("MainWindow"));
    settings.setValue(key, value);
    settings.endGroup();
}

} // namespace

void MainWindow::ModelDataChanged(DataType type, QUuid const& id, FieldType field)
{
    std::shared_ptr<app::Project> const project = Model()->Document()->CurrentProject();
    // Nothing is updated while no project is in place.
    if (!project)
        return;
    if (type == DataProject) {
        // Project notifications matter here only on a load or a new image.
        if (field == FieldProjectLoaded)
            ApplyStoredToolsetSettings();
        else if (field == FieldNewImage)
            FitAfterNewImage(id);
        return;
    }
    if (type == DataInterface) {
        switch (field) {
        case FieldToolsetSection: {
            app::ToolsetSections const section = project->CurrentToolset();
            // The matte view is offered only in the import, key and masks sections; every other
            // section disables it.
            bool const matteAllowed = section == app::ImportToolset || section == app::KeyToolset
                || section == app::MasksToolset;
            if (d->canvasActions)
                d->canvasActions->EnableMatteView(matteAllowed);
            break;
        }
        case FieldToolsetState:
            // Keeps the menu check and the stored setting in step with the project; this is where
            // SlotToolsetState's change is persisted.
            d->collapseAction->setChecked(project->ToolsetState() == app::ToolsetMinimised);
            WriteMainWindowSetting(QStringLiteral("ToolsetState"), project->ToolsetState());
            break;
        case FieldToolsetPosition: {
            // Aligns the toolset, checks the matching side entry and stores the position so the
            // next loaded project picks it up.
            int const position = project->ToolsetPosition();
            d->AlignToolset(position);
            (position == app::ToolsetLeft ? d->leftAction : d->rightAction)->setChecked(true);
            WriteMainWindowSetting(QStringLiteral("ToolsetPosition"), position);
            break;
        }
        // Acted on only when the navigation header was found at build time; otherwise the field is
        // ignored.
        case FieldNavigationButtons:
#if KV_MAINWINDOW_HAS_NAVIGATION
            if (d->navigationBar)
                d->navigationBar->UpdateNavigationButtonState();
#endif
            break;
        case FieldDockFloating:
            // Reads the dock's actual state rather than the action's check.
            d->undockAction->setChecked(IsToolboxFloating());
            break;
        default:
            break;
        }
        return;
    }
    // A zoom change moves the action bar's slider to the canvas's current scale.
    if (type == DataCanvas && field == FieldCanvasZoom) {
        if (d->canvasActions) {
            std::shared_ptr<app::Project> const shown = App()->Document()->CurrentProject();
            d->canvasActions->SlotUpdateZoomSlider(shown->GetCanvas()->Scale());
        }
    }
}

void MainWindow::ApplyStoredToolsetSettings()
{
    std::shared_ptr<app::Project> const project = Model()->Document()->CurrentProject();
    // Stored values win over what the project holds; the defaults are expanded and right.
    int const state = ReadMainWindowSetting(QStringLiteral("ToolsetState"), app::ToolsetExpanded);
    int const position = ReadMainWindowSetting(QStringLiteral("ToolsetPosition"), app::ToolsetRight);
    project->SetToolsetState(static_cast<app::ToolsetStateID>(state));
    project->SetToolsetPosition(static_cast<app::ToolsetPositionID>(position));

    // The checks are set directly here, not through another notification.
    d->collapseAction->setChecked(state == app::ToolsetMinimised);
    d->AlignToolset(position);
    (position == app::ToolsetLeft ? d->leftAction : d->rightAction)->setChecked(true);

    Application* application = App();
    // The toolset's button layout width is handed to the application before the view recomputes
    // its center.
    application->SetToolsetWidth(d->toolset->ButtonLayoutWidth());
    if (CanvasView* view = application->Canvas())
        view->UpdateCanvasCenter();
#if KV_MAINWINDOW_HAS_NAVIGATION
    if (d->navigationBar)
        d->navigationBar->LoadFromProject();
#endif
    if (d->canvasActions)
        d->canvasActions->LoadFromProject();
    d->undockAction->setChecked(IsToolboxFloating());
}

void MainWindow::FitAfterNewImage(QUuid const& id)
{
    Application* application = App();
    std::shared_ptr<app::Project> const project = application->Document()->CurrentProject();
    std::shared_ptr<app::LayerManager> const layers = project ? project->GetLayerManager() : nullptr;
    if (!layers)
        return;
    // The static foreground's id refreshes navigation and refits. Any other id must name a
    // background layer, so other layer types and unknown ids return without refitting.
    if (layers->LayerList() && id == layers->LayerList()->StaticForegroundId()) {
#if KV_MAINWINDOW_HAS_NAVIGATION
        if (d->navigationBar)
            d->navigationBar->UpdateNavigationButtonState();
#endif
    } else {
        std::shared_ptr<app::ImageLayer> const layer = layers->GetLayer(id);
        if (!layer || layer->Type() != app::LayerTypeBackground)
            return;
    }
    // Overlays first, then every layer, both without downsampling.
    application->UpdateOverlayTransforms(kvn::image::KvDownsampleNone, true);
    application->UpdateAllLayerTransforms(kvn::image::KvDownsampleNone, true);
}

bool MainWindow::IsToolboxFloating() const
{
    // False when there is no dock.
    return d->toolboxDock && d->toolboxDock->isFloating();
}

void MainWindow::SlotFocusButtonClicked()
{
    // Keyed by the document id, as are all notifications these slots send.
    Model()->NotifyDataChanged(DataCanvas, Model()->Document()->Id(), FieldFocusCanvas);
}

void MainWindow::SlotCanvasZoomChanged()
{
    Model()->NotifyDataChanged(DataCanvas, Model()->Document()->Id(), FieldZoomControl);
}

void MainWindow::SlotSetToolsetPosition(int position)
{
    // Set first so observers, this window included, read the new position when the notification
    // arrives.
    Model()->Document()->CurrentProject()->SetToolsetPosition(static_cast<app::ToolsetPositionID>(position));
    Model()->NotifyDataChanged(DataInterface, Model()->Document()->Id(), FieldToolsetPosition);
}

void MainWindow::SlotToolsetState()
{
    // sender() is null when the slot is called directly, and the collapse action then supplies the
    // state.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        action = d->collapseAction;
    // Ticking Collapse Toolset sets ToolsetMinimised; unticking it sets ToolsetExpanded.
    app::ToolsetStateID const state = action->isChecked() ? app::ToolsetMinimised : app::ToolsetExpanded;
    Model()->Document()->CurrentProject()->SetToolsetState(state);
    Model()->NotifyDataChanged(DataInterface, Model()->Document()->Id(), FieldToolsetState);
}

void MainWindow::SlotDockUndockToolbox()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        action = d->undockAction;
    if (d->toolboxDock)
        d->toolboxDock->setFloating(action->isChecked());
}

} // namespace tsr::ui
