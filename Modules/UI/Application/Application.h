#pragma once

#include "Modules/App/Model/Layers/LayerType.h"
#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QApplication>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>

#include <memory>

class QImage;
class QItemSelectionModel;
class QPrinter;
class QStandardItemModel;

namespace tsr::app {
class ImageLayer;
class Project;
class RenderProcessor;
} // namespace tsr::app

namespace tsr::ui {

class BatchSortProxyModel;
class CanvasView;
class TsrDocument;

// The program's application object and its hub: it owns the document (and through it the current
// project), the render pipeline object of that project, the batch list's models, the one printer,
// the main style sheet and the sizes of the window furniture. Every edit that changes the picture
// reaches the render pipeline through its bridge operations. Every widget reaches it through the
// one application instance. Everything runs on the GUI thread unless an operation says otherwise.
class Application : public QApplication {
    Q_OBJECT

public:
    // The application name given to Qt, caption of every message box, and the program's folder
    // under the maker's application-support folders.
    static const QString APP_TITLE;
    // The application name of the user settings store (organisation "Kelvane").
    static const QString APP_SHORT_NAME;
    // The application version given to Qt and written into saved project files.
    static const QString APP_VERSION;
    // The font family of the program's own controls.
    static const QString DEFAULT_FONT;

    // The columns of the batch model.
    enum BatchColumnHeaders : int {
        UniqueColumn = 0,
        BatchedColumn = 1,
        FilenameColumn = 2,
        ExportedColumn = 3,
        OfflineColumn = 4,
        PathColumn = 5,
        DateColumn = 6,
    };

    // The exit code of the event loop when the canvas ran out of memory.
    static constexpr int OutOfMemoryExitCode = 55;
    // The exit code of the event loop when an event handler let an exception escape; see
    // RethrowEscapedException.
    static constexpr int EscapedExceptionExitCode = 1;

    // Creates the document, the batch models and the printer and reads the style sheet; no
    // project and no render pipeline yet (InitialiseProject makes them).
    Application(int& argc, char** argv);
    ~Application() override;

    // Keeps the path of a file the desktop asked to open; opens nothing.
    bool event(QEvent* event) override;
    // An exception that escapes an event handler ends the event loop: out of memory with
    // OutOfMemoryExitCode, anything else with EscapedExceptionExitCode. The exception is kept
    // for RethrowEscapedException, so that start-up reports it and offers to save the project.
    bool notify(QObject* receiver, QEvent* event) override;
    // Throws the exception that notify caught (once); does nothing when there was none.
    void RethrowEscapedException();

    // Owned objects and simple stores.
    std::shared_ptr<TsrDocument> Document() const;
    CanvasView* Canvas() const;
    void SetCanvas(CanvasView* view);
    QString const& GetApplicationCSS() const;
    QPrinter* GetApplicationPrinter();
    QStandardItemModel* BatchModel() const;
    BatchSortProxyModel* BatchSortModel() const;
    QItemSelectionModel* SelectionModel() const;
    // Empty when the layer has no thumbnail.
    std::shared_ptr<QImage> GetThumbnail(QUuid const& layerId) const;
    QString ProjectToOpen() const;
    void SetProjectToOpen(QString const& path);
    // The screen rectangle the render pipeline was built with; empty before the first project.
    QRect WindowCacheRect() const;
    // Rebuilds the caches an export or a print freed: 0, or the render pipeline's failure.
    app::TSerr RestoreCacheAfterExport();

    // Window furniture and screen. The setters store the value plus 4 pixels.
    void SetNavigationHeight(int height);
    int GetNavigationHeight() const;
    void SetZoomHeight(int height);
    int GetZoomHeight() const;
    // -1 after every project initialisation until the toolset sets it again.
    void SetToolsetWidth(int width);
    int GetToolsetWidth() const;
    // Pixels left free around the canvas when it is fitted into the window.
    int GetCanvasPadding() const;
    // The primary screen's size at the origin (1920 x 1080 without a screen): the window caches.
    QRect GetScreenDimensions() const;
    // The primary screen's geometry in global coordinates (1920 x 1080 without a screen).
    QRect GetDesktopRect() const;
    void SetCurrentForegroundDimensions(QSize const& size);
    QSize GetCurrentForegroundDimensions() const;

    // While set, the canvas renders answer 43 without rendering.
    void SetExportingFlag(bool exporting);
    // The unique setting of the foreground the batch list leaves; while true, the next
    // foreground picture redraws every layer.
    void SetIsPreviousSelectedForegroundUnique(bool unique);

    // The images the batch list considers selected, in the order they were added.
    QList<QPersistentModelIndex> const& BatchPreviousSelections() const;
    bool IsBatchSelectionEmpty() const;
    void BatchClearSelectionList();
    // An invalid index is ignored; an index already there is added again.
    void BatchAppendToSelection(QModelIndex const& index);
    // Removes the first entry equal to a valid index.
    void RemoveOneFromBatchSelection(QModelIndex const& index);
    bool DoesBatchListSelectionContain(QModelIndex const& index) const;
    void UpdateBatchExportThumbnail();

    // Emitters for the canvas navigation bar, the canvas and the main window.
    void CanvasUniqueButtonPressed(QString const& path, bool unique);
    void CanvasBatchedButtonPressed(QString const& path, bool batched);
    void CanvasNavigationButtonPressed(QModelIndex const& index);
    void CheckForOfflineImages();
    void CanvasMaskDragDropClosed(bool closed);
    void CanvasMaskEnableClosed(bool enable);

    // Replaces the project: a blank one from the built-in default project (empty path, with the
    // user's stored export and canvas defaults) or the file at path (a blank one, after a
    // warning, when it does not load). The new project and its render pipeline replace the old
    // ones together, only when both were built. 0, or why the project asked for is not in place.
    app::TSerr InitialiseProject(QString const& path);

    // Render bridge: invalidation marks one stage of one layer stale at one preview scale.
    void InvalidateRenderEngineLayer(QUuid const& id, app::RenderLevel level, kvn::image::KvDownsampleFactor factor);
    // Does nothing while the Effects section is current.
    virtual void InvalidateRenderEngineLayer(app::LayerType type, app::RenderLevel level,
                                             kvn::image::KvDownsampleFactor factor);
    void InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleFactor factor);
    void InvalidateRenderEngineMaskCache(QUuid const& maskId);
    void InvalidateAllRenderEngineMaskCache();
    void RemoveRenderEngineMaskCache(QUuid const& maskId);
    void InvalidateAllRenderEngineShadowCache();
    void InvalidateRenderEngineShadowCache(kvn::image::KvDownsampleFactor factor);

    // Render bridge: refresh requests, answered by the canvas scene at its next paint.
    void UpdateRenderEngineLayer(QUuid const& id, app::RenderLevel level, kvn::image::KvDownsampleFactor factor);
    void UpdateRenderEngineLayer(app::LayerType type, app::RenderLevel level, kvn::image::KvDownsampleFactor factor);
    void UpdateAllTransformRenderEngineLayers(kvn::image::KvDownsampleFactor factor);
    void UpdateAllRenderEngineLayers(kvn::image::KvDownsampleFactor factor);
    // Drops the layer's caches, then asks for a full-size redraw of the whole canvas.
    void RemoveRenderEngineLayer(std::shared_ptr<app::ImageLayer> const& layer);

    // Canvas renders: render one layer (or every layer from its transform stage), then compose
    // the canvas picture into image, which shares the pipeline's pixels. 43 while exporting.
    app::TSerr RenderCanvasImage(QImage& image, QUuid const& id, app::RenderLevel level,
                                 kvn::image::KvDownsampleFactor factor);
    app::TSerr RenderCanvasImage(QImage& image, kvn::image::KvDownsampleFactor factor);

    // Forwards around exports. GetExportImage and CompositeOntoWhite may run on pool threads:
    // GetExportImage holds the render pipeline it started with until it returns, and export
    // renders run one at a time.
    void RemoveCacheBeforeExport();
    bool GetExportImage(QUuid const& foregroundId, QImage& image);
    void CompositeOntoWhite(QImage& image);
    void EnableMatteView(bool enable);

    // Canvas geometry and layer fitting.
    void UpdateCanvasOrigin();
    // Null when no foreground is current.
    QString GetCurrentForegroundFilename() const;
    QString GetCurrentForegroundName() const;
    void UpdateAllLayerTransforms(kvn::image::KvDownsampleFactor factor, bool render);
    void UpdateOverlayTransforms(kvn::image::KvDownsampleFactor factor, bool render);
    // The page size in pixels; the composition is the page, or half of it turned for a card.
    void SetProjectCanvasDimensions(int width, int height);

    // Layer images. SetLayerImage decodes the file into the layer of that type (for extra
    // layers, the one with that id; for a foreground, the existing one with that id, else a new
    // one that replaces every foreground) and asks for a redraw; false when it was refused.
    bool IsImageValid(QString const& path, QImage const& image);
    bool SetLayerImage(app::LayerType type, QString const& path, QUuid const& id);
    // Empties an extra image layer in place.
    void ResetLayerImage(app::LayerType type, QUuid const& id);
    void RemoveLayerImage(app::LayerType type, QUuid const& id);

signals:
    void SignalCanvasUniqueButtonPressed(QString path, bool unique);
    void SignalCanvasBatchedButtonPressed(QString path, bool batched);
    void SignalCanvasNavigationButtonPressed(QModelIndex index);
    void SignalCheckOfflineImages();
    void SignalMaskDragDropClosed(bool closed);
    void SignalMaskEnableClosed(bool enable);
    void UpdateBatchThumbnail(QList<QPersistentModelIndex> selection);
    void SignalStandardQuickExportClicked();
    void SignalProQuickBatchExportClicked();
    void SignalProQuickSingleExportClicked();
    // Render one layer from that stage, then compose.
    void SignalCanvasRefreshRequested(QUuid id, tsr::app::RenderLevel level, kvn::image::KvDownsampleFactor factor);
    // Render every layer from its transform stage, then compose.
    void SignalCanvasRefreshRequested(kvn::image::KvDownsampleFactor factor);

private:
    friend class ApplicationInspector; // the tests' view of the private part

    std::shared_ptr<app::Project> CurrentProject() const;
    // A copy, so that the caller keeps the object alive while a project is replaced.
    std::shared_ptr<app::RenderProcessor> CurrentRenderProcessor() const;
    // The layer a canvas render means by id: the current foreground for the foreground slot,
    // else a background, overlay or extra layer holding a picture; null when there is none.
    std::shared_ptr<app::ImageLayer> RenderLayerFor(app::Project const& project, QUuid const& id) const;

    class ApplicationImpl;
    std::unique_ptr<ApplicationImpl> d;
};

} // namespace tsr::ui
