/*
 * Loads a picture file into a project layer, and takes a layer's picture away again, keeping the
 * layer model, the thumbnails and the render processor in step. SetLayerImage reads and checks the
 * file and finds or creates the target layer. It then stores a thumbnail, fills in the layer's
 * path, resolution and upright size, and hands the unrotated pixels to the render processor. Last,
 * it marks the matching render caches stale and asks for a refresh. ResetLayerImage empties an
 * extra image layer but keeps it in the project, while RemoveLayerImage also takes the layer out
 * of the layer manager; without a current project none of them changes a layer.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"
#include "Modules/UI/Canvas/CanvasView.h"

#include "Modules/App/Model/EXIF.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMessageBox>
#include <QTransform>

#include <cstdint>
#include <limits>

namespace tsr::ui {

using app::LayerType;

namespace {

constexpr std::int64_t kMaxLayerPixels = 42250000; // 6500 x 6500
constexpr int kThumbnailWidth = 400;
constexpr double kDotsPerMetrePerInch = 39.3700787;

// EXIF orientations 6 and 8 are the two quarter turns; with either of them, width and height swap
// once the picture stands upright.
bool TurnsQuarter(int orientation)
{
    return orientation == 6 || orientation == 8;
}

// Turns Qt's dots per metre into dots per inch, with 0.5 added before the integer conversion: 3780
// dots per metre gives 96.01 + 0.5 = 96.51, converted into the range 0 to the largest unsigned
// int.
unsigned int DotsPerInch(int dotsPerMetre)
{
    return app::ToIntegerInRange<unsigned int>(dotsPerMetre / kDotsPerMetrePerInch + 0.5, 0u,
                                               std::numeric_limits<unsigned int>::max());
}

// The picture 400 pixels wide, turned upright by the file's EXIF orientation.
std::shared_ptr<QImage> CreateImageThumbnail(QString const& path, QImage const& image)
{
    // Scaling comes before the quarter turn: a 4000 x 3000 file with orientation 6 is first scaled
    // to 400 x 300 and then turned to 300 x 400.
    QImage thumbnail = image.scaledToWidth(kThumbnailWidth, Qt::SmoothTransformation);
    // The orientation is read from the file, because the image handed in was read with auto
    // transform off and still has its stored pixel order.
    int const orientation = app::EXIF::CameraOrientation(path);
    if (TurnsQuarter(orientation))
        thumbnail = thumbnail.transformed(QTransform().rotate(orientation == 6 ? 90.0 : -90.0), Qt::SmoothTransformation);
    return std::make_shared<QImage>(std::move(thumbnail));
}

// Returns the first top-level QMainWindow found, or null when none exists yet, in which case the
// warning below has no parent.
QMainWindow* FindMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    return nullptr;
}


// The background, the overlay or the extra image layer with that id; null for any other type.
std::shared_ptr<app::ImageLayer> NonForegroundLayer(app::LayerManager const& manager, app::LayerType type,
                                                    QUuid const& id)
{
    // A foreground is never returned here, because callers reach it through the manager's current
    // foreground id; for the background and the overlay the id is ignored.
    switch (type) {
    case app::LayerTypeBackground:
        return manager.GetBackground();
    case app::LayerTypeOverlay:
        return manager.GetOverlay();
    case app::LayerTypeImage:
        return manager.GetLayer(id);
    default:
        return nullptr;
    }
}

} // namespace

bool Application::IsImageValid(QString const& path, QImage const& image)
{
    if (image.isNull()) {
        // Drops one level of the application's override cursor, if one is set, before the modal
        // warning appears.
        QApplication::restoreOverrideCursor();
        // Over the main window; before there is one the user is told all the same.
        QMessageBox::warning(FindMainWindow(), APP_TITLE,
                             tr("%1\n\nThis is not a valid image, or its type is not supported.").arg(path),
                             QMessageBox::Ok);
        return false;
    }
    // The 64-bit product cannot overflow: 50000 x 50000 is 2.5e9, which is above the int range but
    // is still compared correctly with the limit.
    if (std::int64_t(image.width()) * image.height() > kMaxLayerPixels) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(QApplication::activeWindow(), APP_TITLE,
                             tr("%1\n\nThis image cannot be imported because its dimensions exceed the maximum "
                                "that is supported.")
                                 .arg(path),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}

// Returns false with a warning already shown for an unreadable or oversized picture. It returns
// false without changing anything when there is no project, no processor or no target layer. When
// the render runs out of memory, it ends the program and returns false.
bool Application::SetLayerImage(LayerType type, QString const& path, QUuid const& id)
{
    QString const absolutePath = QFileInfo(path).absoluteFilePath();
    QImageReader reader(absolutePath);
    reader.setDecideFormatFromContent(true); // whatever the file name says
    // With auto transform off, the pixels stay as stored; only the recorded dimensions and the
    // thumbnail are turned upright below.
    reader.setAutoTransform(false);          // the render pipeline turns pictures upright itself
    QImage const image = reader.read();
    if (!IsImageValid(absolutePath, image))
        return false;

    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    // The project is checked only after validation, so a bad file is reported even when no project
    // is open.
    if (!project || !processor)
        return false;
    app::LayerManager& manager = *project->GetLayerManager();

    std::shared_ptr<app::ImageLayer> layer;
    switch (type) {
    // The current foreground leaves the render processor before a layer is chosen, even when the
    // chosen id names that same layer; SetLayer below then adds it back.
    case app::LayerTypeForeground: {
        QUuid const currentId = manager.CurrentForegroundId();
        if (!currentId.isNull()) {
            if (std::shared_ptr<app::ForegroundImageLayer> const current = manager.GetForeground(currentId))
                processor->RemoveLayer(current);
        }
        // The batch list shows one of its foregrounds by id and keeps the others; any other
        // caller's picture replaces every foreground by one new layer.
        std::shared_ptr<app::ForegroundImageLayer> foreground = id.isNull() ? nullptr : manager.GetForeground(id);
        // This branch is also taken when a non-null id names no foreground, so that case also ends
        // with a single new foreground.
        if (!foreground) {
            manager.Clear(app::LayerTypeForeground);
            foreground = std::make_shared<app::ForegroundImageLayer>(QString(), QString());
            manager.AddForegroundLayer(foreground);
        }
        // The chosen layer becomes current, which is the layer that the render pipeline's
        // foreground slot resolves to.
        manager.SetCurrentForegroundId(foreground->Id());
        layer = foreground;
        break;
    }
    default:
        layer = NonForegroundLayer(manager, type, id);
        break;
    }
    if (!layer)
        return false;

    // The thumbnail is stored under the layer id, which ResetLayerImage and RemoveLayerImage use
    // to drop it.
    d->thumbnails.insert(layer->Id(), CreateImageThumbnail(path, image));

    layer->SetPath(absolutePath);
    layer->SetDpiX(DotsPerInch(image.dotsPerMeterX()));
    layer->SetDpiY(DotsPerInch(image.dotsPerMeterY()));
    QSize const size = image.size();
    // A 4000 x 3000 file with orientation 6 or 8 is recorded as 3000 x 4000, while the pixels
    // passed to SetLayer below stay 4000 x 3000.
    layer->SetDimensions(TurnsQuarter(app::EXIF::CameraOrientation(absolutePath)) ? size.transposed() : size);
    // For non-foreground layers, RenderLayerFor only returns those marked valid, so this flag
    // makes the layer renderable.
    layer->SetIsValid(true);
    layer->SetOffline(false);

    if (processor->SetLayer(layer, image) == app::TSOutOfMemory) {
        // Like a canvas render out of memory: the program ends, offering to save the project.
        QCoreApplication::exit(OutOfMemoryExitCode);
        return false;
    }

    // A foreground is refreshed from its key level, the background from its filter level, and
    // every other layer from its transform level.
    switch (layer->Type()) {
    case app::LayerTypeForeground:
        // Every new foreground marks both shadow caches stale, at full and at quarter size.
        InvalidateAllRenderEngineShadowCache();
        if (d->previousForegroundUnique) {
            // The foreground left had settings of its own: every layer may look different now.
            InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleQuarter);
            InvalidateAllRenderEngineMaskCache();
            UpdateAllRenderEngineLayers(kvn::image::KvDownsampleNone);
        } else {
            // Otherwise only the foreground slot's quarter-size key-level cache and the masks go
            // stale, and only that slot is refreshed at full size.
            InvalidateRenderEngineLayer(app::LayerTypeForeground, app::KeyLevel, kvn::image::KvDownsampleQuarter);
            InvalidateAllRenderEngineMaskCache();
            UpdateRenderEngineLayer(app::LayerTypeForeground, app::KeyLevel, kvn::image::KvDownsampleNone);
        }
        // The flag is cleared after either branch, so the next new foreground takes the cheaper
        // branch unless the flag is set again elsewhere.
        d->previousForegroundUnique = false;
        break;
    case app::LayerTypeBackground:
        UpdateRenderEngineLayer(layer->Id(), app::FilterLevel, kvn::image::KvDownsampleNone);
        break;
    default:
        UpdateRenderEngineLayer(layer->Id(), app::TransformLevel, kvn::image::KvDownsampleNone);
        break;
    }
    return true;
}

// Only extra image layers can be reset. The layer stays in the layer manager with its data
// cleared, while its thumbnail, canvas quad and render-engine entry are dropped.
void Application::ResetLayerImage(LayerType type, QUuid const& id)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (type != app::LayerTypeImage || !project)
        return;
    std::shared_ptr<app::ImageLayer> const layer = project->GetLayerManager()->GetLayer(id);
    if (!layer)
        return;
    d->thumbnails.remove(layer->Id());
    if (CanvasView* const view = Canvas())
        view->RemoveLayerQuad();
    // This removes the layer from the processor and emits a full-size refresh before the layer's
    // own data is cleared.
    RemoveRenderEngineLayer(layer);
    layer->ClearData();
}

// For a foreground the id argument is not used: the current foreground is removed, and nothing
// happens when the current id is null.
void Application::RemoveLayerImage(LayerType type, QUuid const& id)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    app::LayerManager& manager = *project->GetLayerManager();
    std::shared_ptr<app::ImageLayer> layer;
    switch (type) {
    case app::LayerTypeForeground: {
        QUuid const& currentId = manager.CurrentForegroundId();
        if (!currentId.isNull())
            layer = manager.GetForeground(currentId);
        break;
    }
    default:
        layer = NonForegroundLayer(manager, type, id);
        break;
    }
    if (!layer)
        return;

    QUuid const layerId = layer->Id();
    d->thumbnails.remove(layerId);
    CanvasView* const view = Canvas();
    if (view) {
        // Only a foreground has a shadow quad to remove.
        if (type == app::LayerTypeForeground)
            view->RemoveShadowQuad();
        view->RemoveLayerQuad();
        view->RefreshTextItems();
    }
    // The render-engine removal comes before the manager drops the layer; the local shared pointer
    // keeps the layer alive meanwhile.
    RemoveRenderEngineLayer(layer);
    if (type == app::LayerTypeForeground)
        manager.RemoveForegroundLayer(layerId);
    else
        manager.RemoveLayer(layerId);
}

} // namespace tsr::ui
