#pragma once

// The application object's private part, shared by the source files of its operations. Only they
// and the tests include it.

#include "Modules/UI/Application/Application.h"

#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QString>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>

class QItemSelectionModel;
class QStandardItemModel;

namespace tsr::ui {

class Application::ApplicationImpl {
public:
    int navigationHeight = 0;
    int zoomHeight = 0;
    QSize currentForegroundDimensions = QSize(0, 0);
    int toolsetWidth = -1;
    bool previousForegroundUnique = false;
    bool exporting = false;
    QString projectToOpen;
    QPrinter printer{QPrinter::HighResolution};
    std::shared_ptr<TsrDocument> document;
    CanvasView* canvasView = nullptr;
    // Read from pool threads by the export forwards while the GUI thread may replace it: always
    // copied and replaced under renderProcessorMutex.
    std::shared_ptr<app::RenderProcessor> renderProcessor;
    mutable std::mutex renderProcessorMutex;
    // Export renders read and write the document model and the pipeline's caches: one at a time.
    std::mutex exportMutex;
    QHash<QUuid, std::shared_ptr<QImage>> thumbnails;
    QString styleSheet;
    // Children of the application object, deleted with it.
    QStandardItemModel* batchModel = nullptr;
    QItemSelectionModel* selectionModel = nullptr;
    BatchSortProxyModel* sortModel = nullptr;
    QList<QPersistentModelIndex> batchSelection;
    // The first exception an event handler let escape, until start-up throws it again.
    std::exception_ptr escapedException;
    // Set only by the tests: the window cache rectangle of the next render pipelines, in place of
    // the screen's, so that they can make a pipeline fail.
    std::optional<QRect> windowCacheRectOverride;
};

} // namespace tsr::ui
