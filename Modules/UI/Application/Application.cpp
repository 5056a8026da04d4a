/*
 * Application-wide state and services for the user interface. The Qt application object keeps the
 * document, the style sheet, the batch list models, layout measurements and the current render
 * processor in its private part d. The constructor sets these up once; the batch models are
 * chained as source, sorting proxy and selection, all parented to the application. Exceptions
 * escaping event delivery are caught in notify and stored, and the event loop is ended.
 * RethrowEscapedException hands the stored exception back once the loop has returned. Most other
 * members read or write a field of d, or emit a signal carrying their arguments.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Import/BatchSortProxyModel.h"

#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QScreen>
#include <QStandardItemModel>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <new>

// The program's pictures and style sheets are compiled into this static library; naming the
// initialiser here keeps the linker from dropping them from the program.
static void InitialiseUiResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is called from this file-level
    // function.
    Q_INIT_RESOURCE(UiResources);
}

namespace tsr::ui {

// The title also becomes the application name in the constructor.
const QString Application::APP_TITLE = QStringLiteral("Kelvane Tessaro 4");
const QString Application::APP_SHORT_NAME = QStringLiteral("Tessaro4");
const QString Application::APP_VERSION = QStringLiteral("4.1.0003");
const QString Application::DEFAULT_FONT = QStringLiteral("Tahoma");

namespace {

// This is added to each height or width the furniture reports, in the setters below.
constexpr int kFurnitureMargin = 4;
constexpr int kCanvasPadding = 20;
// Layer pictures go up to 6500 x 6500; decoders of 16-bit files need 8 bytes a pixel for them.
constexpr int kImageAllocationLimitMB = 512;

// With global set, the screen's place on the desktop is returned; otherwise the same size at 0,0.
// Without a primary screen, both forms are 1920 by 1080 at 0,0.
QRect PrimaryScreenRect(bool global)
{
    QScreen const* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1920, 1080);
    return global ? screen->geometry() : QRect(QPoint(0, 0), screen->size());
}

QString ReadStyleSheet()
{
    QFile file(QStringLiteral(":CSS/MainWindow.css"));
    // A missing or unreadable sheet gives an empty string rather than an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QTextStream(&file).readAll();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , d(std::make_unique<ApplicationImpl>())
{
    InitialiseUiResources();
    // The limit is in megabytes: 6500 × 6500 × 8 bytes is about 338 million bytes, which stays
    // under 512 MB.
    QImageReader::setAllocationLimit(kImageAllocationLimitMB);

    d->document = std::make_shared<TsrDocument>();
    d->styleSheet = ReadStyleSheet();
    setApplicationName(APP_TITLE);
    setApplicationVersion(APP_VERSION);

    // The model has DateColumn + 1 columns, so DateColumn is the last column index.
    d->batchModel = new QStandardItemModel(0, DateColumn + 1, this);
    d->sortModel = new BatchSortProxyModel(this);
    // With dynamic sorting, the proxy re-sorts and refilters as rows of the batch model change.
    d->sortModel->setDynamicSortFilter(true);
    d->sortModel->setSourceModel(d->batchModel);
    // Selections are held in the proxy's indexes, not the batch model's.
    d->selectionModel = new QItemSelectionModel(d->sortModel, this);
}

Application::~Application() = default;

bool Application::event(QEvent* event)
{
    // Only the path is remembered; the file is opened by whatever reads ProjectToOpen later. The
    // event still goes on to QApplication.
    if (event->type() == QEvent::FileOpen)
        d->projectToOpen = static_cast<QFileOpenEvent*>(event)->file();
    return QApplication::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Exceptions must not unwind through Qt's own frames: end the event loop instead, and let
    // start-up report the exception where it can offer to save the project.
    int exitCode = EscapedExceptionExitCode;
    try {
        return QApplication::notify(receiver, event);
    } catch (std::bad_alloc const&) {
        // Out of memory gets its own exit code. Only the first escaped exception is kept; later
        // ones only end the loop again.
        exitCode = OutOfMemoryExitCode;
        if (!d->escapedException)
            d->escapedException = std::current_exception();
    } catch (...) {
        if (!d->escapedException)
            d->escapedException = std::current_exception();
    }
    // A loop level above zero means an event loop is running on this thread, so exit ends it at
    // once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
    else // no loop to end yet: the next one ends at once
        QMetaObject::invokeMethod(this, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    // Returning false tells Qt that the event was not handled.
    return false;
}

void Application::RethrowEscapedException()
{
    std::exception_ptr escaped;
    // Swapping empties the stored exception, so a second call throws nothing.
    std::swap(escaped, d->escapedException);
    if (escaped)
        std::rethrow_exception(escaped);
}

std::shared_ptr<TsrDocument> Application::Document() const
{
    return d->document;
}

CanvasView* Application::Canvas() const
{
    return d->canvasView;
}

void Application::SetCanvas(CanvasView* view)
{
    d->canvasView = view;
}

QString const& Application::GetApplicationCSS() const
{
    return d->styleSheet;
}

QPrinter* Application::GetApplicationPrinter()
{
    return &d->printer;
}

QStandardItemModel* Application::BatchModel() const
{
    return d->batchModel;
}

BatchSortProxyModel* Application::BatchSortModel() const
{
    return d->sortModel;
}

QItemSelectionModel* Application::SelectionModel() const
{
    return d->selectionModel;
}

std::shared_ptr<QImage> Application::GetThumbnail(QUuid const& layerId) const
{
    return d->thumbnails.value(layerId);
}

QString Application::ProjectToOpen() const
{
    return d->projectToOpen;
}

void Application::SetProjectToOpen(QString const& path)
{
    d->projectToOpen = path;
}

QRect Application::WindowCacheRect() const
{
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    // Without a processor, an empty rectangle is returned.
    return processor ? processor->WindowCacheRect() : QRect();
}

app::TSerr Application::RestoreCacheAfterExport()
{
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    // Without a processor, an image store failure is reported.
    return processor ? processor->RestoreCacheAfterExport() : app::TSImageStoreFailed;
}

void Application::SetNavigationHeight(int height)
{
    // The value is stored with the margin added: a 30-pixel bar is kept as 34.
    d->navigationHeight = height + kFurnitureMargin;
}

int Application::GetNavigationHeight() const
{
    return d->navigationHeight;
}

void Application::SetZoomHeight(int height)
{
    d->zoomHeight = height + kFurnitureMargin;
}

int Application::GetZoomHeight() const
{
    return d->zoomHeight;
}

void Application::SetToolsetWidth(int width)
{
    d->toolsetWidth = width + kFurnitureMargin;
}

int Application::GetToolsetWidth() const
{
    return d->toolsetWidth;
}

int Application::GetCanvasPadding() const
{
    return kCanvasPadding;
}

QRect Application::GetScreenDimensions() const
{
    return PrimaryScreenRect(false);
}

QRect Application::GetDesktopRect() const
{
    return PrimaryScreenRect(true);
}

void Application::SetCurrentForegroundDimensions(QSize const& size)
{
    d->currentForegroundDimensions = size;
}

QSize Application::GetCurrentForegroundDimensions() const
{
    return d->currentForegroundDimensions;
}

void Application::SetExportingFlag(bool exporting)
{
    d->exporting = exporting;
}

void Application::SetIsPreviousSelectedForegroundUnique(bool unique)
{
    d->previousForegroundUnique = unique;
}

QList<QPersistentModelIndex> const& Application::BatchPreviousSelections() const
{
    return d->batchSelection;
}

bool Application::IsBatchSelectionEmpty() const
{
    return d->batchSelection.isEmpty();
}

void Application::BatchClearSelectionList()
{
    d->batchSelection.clear();
}

void Application::BatchAppendToSelection(QModelIndex const& index)
{
    QPersistentModelIndex const persistent(index);
    // Invalid indexes are not stored. Nothing checks for duplicates, so the same index can be
    // appended twice.
    if (persistent.isValid())
        d->batchSelection.append(persistent);
}

void Application::RemoveOneFromBatchSelection(QModelIndex const& index)
{
    if (!index.isValid())
        return;
    // Only the first matching entry is removed, so an index appended twice stays once.
    auto const found = std::find_if(d->batchSelection.begin(), d->batchSelection.end(),
                                    [&](QPersistentModelIndex const& entry) { return entry == index; });
    if (found != d->batchSelection.end())
        d->batchSelection.erase(found);
}

bool Application::DoesBatchListSelectionContain(QModelIndex const& index) const
{
    if (!index.isValid())
        return false;
    // A persistent index equals a model index at the same place. Entries whose rows were removed
    // become invalid and no longer match anything valid.
    return std::any_of(d->batchSelection.cbegin(), d->batchSelection.cend(),
                       [&](QPersistentModelIndex const& entry) { return entry == index; });
}

void Application::UpdateBatchExportThumbnail()
{
    // The whole stored list is emitted, including any entries invalidated since they were added.
    emit UpdateBatchThumbnail(d->batchSelection);
}

void Application::CanvasUniqueButtonPressed(QString const& path, bool unique)
{
    emit SignalCanvasUniqueButtonPressed(path, unique);
}

void Application::CanvasBatchedButtonPressed(QString const& path, bool batched)
{
    emit SignalCanvasBatchedButtonPressed(path, batched);
}

void Application::CanvasNavigationButtonPressed(QModelIndex const& index)
{
    emit SignalCanvasNavigationButtonPressed(index);
}

void Application::CheckForOfflineImages()
{
    emit SignalCheckOfflineImages();
}

void Application::CanvasMaskDragDropClosed(bool closed)
{
    emit SignalMaskDragDropClosed(closed);
}

void Application::CanvasMaskEnableClosed(bool enable)
{
    emit SignalMaskEnableClosed(enable);
}

std::shared_ptr<app::Project> Application::CurrentProject() const
{
    return d->document->CurrentProject();
}

std::shared_ptr<app::RenderProcessor> Application::CurrentRenderProcessor() const
{
    // The mutex guards the processor pointer across threads. The returned copy keeps the processor
    // alive for the caller after the lock is released.
    std::lock_guard<std::mutex> const lock(d->renderProcessorMutex);
    return d->renderProcessor;
}

} // namespace tsr::ui
