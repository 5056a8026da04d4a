/*
 * Replaces the current project. A project is built blank or from a file, with a blank fallback
 * after a warning, and then a render pipeline is built for it over the window cache rectangle.
 * Both are committed only when both exist. After that the batch models are reset and, for a blank
 * project, the export and canvas defaults stored in QSettings are applied. The construction
 * helpers turn std exceptions into TSerr statuses. A file that fails to load leaves its error in
 * the returned status even after the blank project has been installed.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <utility>

namespace tsr::ui {

using app::TSerr;

namespace {

// The largest picture the canvas size panel lets the user choose.
constexpr std::int64_t kMaxCanvasPixels = 42250000;

// A project from the built-in default project; null when its construction threw.
std::shared_ptr<app::Project> MakeBlankProject(TSerr& status)
{
    // The Project constructor may set status itself without throwing. A thrown bad_alloc becomes
    // TSOutOfMemory and any other std::exception becomes TSDefaultProjectFailed.
    try {
        return std::make_shared<app::Project>(status);
    } catch (std::bad_alloc const&) {
        status = app::TSOutOfMemory;
    } catch (std::exception const&) {
        status = app::TSDefaultProjectFailed;
    }
    return nullptr;
}

// The project file at path; null when its construction threw (status then says why).
std::shared_ptr<app::Project> MakeProjectFromFile(QString const& path, TSerr& status)
{
    // A thrown bad_alloc becomes TSOutOfMemory. Any other std::exception becomes TSContentError,
    // which sends the caller to the blank fallback.
    try {
        return std::make_shared<app::Project>(path, status);
    } catch (std::bad_alloc const&) {
        status = app::TSOutOfMemory;
    } catch (std::exception const&) {
        status = app::TSContentError;
    }
    return nullptr;
}

// The pipeline uses BGRA channel order over the given rectangle. A thrown bad_alloc becomes
// TSOutOfMemory and any other std::exception becomes TSImageStoreFailed.
std::shared_ptr<app::RenderProcessor> MakeRenderProcessor(std::shared_ptr<app::Project> const& project,
                                                          QRect const& screen, TSerr& status)
{
    try {
        return std::make_shared<app::RenderProcessor>(project, kvn::image::KvChannelOrderBGRA, screen, status);
    } catch (std::bad_alloc const&) {
        status = app::TSOutOfMemory;
    } catch (std::exception const&) {
        status = app::TSImageStoreFailed;
    }
    return nullptr;
}

// Format and Quality are applied together only when both keys exist. If either is missing, the
// project's export settings keep their values.
void ApplyStoredExportDefaults(QSettings& settings, app::ExportSettings& exportSettings)
{
    settings.beginGroup(QStringLiteral("Export"));
    QVariant const format = settings.value(QStringLiteral("Format"));
    QVariant const quality = settings.value(QStringLiteral("Quality"));
    if (!format.isNull() && !quality.isNull()) {
        exportSettings.SetFormat(static_cast<app::ExportFormat>(format.toInt()));
        exportSettings.SetQuality(quality.toInt());
    }
    settings.endGroup();
}

// The fields are 64-bit so that FitsCanvasPanel can multiply two accepted sides without overflow:
// 42250000 squared is about 1.8e15.
struct StoredCanvas {
    std::int64_t actualWidth = 0;
    std::int64_t actualHeight = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t orientation = 0;
    std::int64_t dpi = 0;
    bool printAsCard = false;
};

// Example: 6500 x 6500 is exactly 42250000 and passes, while 6501 x 6500 fails. Each side is
// checked before the product is computed.
bool FitsCanvasPanel(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxCanvasPixels && height <= kMaxCanvasPixels
        && width * height <= kMaxCanvasPixels;
}

// The stored canvas of the current group, only when all seven keys are there and hold values the
// canvas size panel could have stored: whole numbers, sizes of at least one pixel and no more
// pixels than it accepts, a known orientation and a positive resolution.
std::optional<StoredCanvas> ReadStoredCanvas(QSettings const& settings)
{
    // The loop writes each number straight into these fields through the pointers in the table.
    StoredCanvas canvas;
    std::pair<char const*, std::int64_t*> const numbers[] = {
        {"ActualWidth", &canvas.actualWidth}, {"ActualHeight", &canvas.actualHeight},
        {"Width", &canvas.width},             {"Height", &canvas.height},
        {"Orientation", &canvas.orientation}, {"DPI", &canvas.dpi},
    };
    for (auto const& [key, value] : numbers) {
        bool ok = false;
        *value = settings.value(QLatin1String(key)).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    // PrintAsCard only has to be present; any non-null value is taken through toBool.
    QVariant const card = settings.value(QStringLiteral("PrintAsCard"));
    if (card.isNull())
        return std::nullopt;
    canvas.printAsCard = card.toBool();
    // The upper bound on dpi keeps the int32 cast in ApplyStoredCanvasDefaults exact.
    bool const withinLimits = FitsCanvasPanel(canvas.actualWidth, canvas.actualHeight)
        && FitsCanvasPanel(canvas.width, canvas.height)
        && (canvas.orientation == app::CanvasLandscape || canvas.orientation == app::CanvasPortrait)
        && canvas.dpi >= 1 && canvas.dpi <= std::numeric_limits<std::int32_t>::max();
    if (!withinLimits)
        return std::nullopt;
    return canvas;
}

// All five canvas values are applied, or none is when the stored group fails ReadStoredCanvas.
void ApplyStoredCanvasDefaults(QSettings& settings, app::Canvas& canvas)
{
    settings.beginGroup(QStringLiteral("Canvas"));
    if (std::optional<StoredCanvas> const stored = ReadStoredCanvas(settings)) {
        canvas.SetActualDimensions(std::uint32_t(stored->actualWidth), std::uint32_t(stored->actualHeight));
        canvas.SetDimensions(std::uint32_t(stored->width), std::uint32_t(stored->height));
        canvas.SetOrientation(static_cast<app::CanvasOrientation>(stored->orientation));
        canvas.SetDPI(std::int32_t(stored->dpi));
        canvas.SetPrintAsCard(stored->printAsCard);
    }
    settings.endGroup();
}

} // namespace

TSerr Application::InitialiseProject(QString const& path)
{
    // These resets happen first and stay in effect even when the call returns early and keeps the
    // old project.
    d->toolsetWidth = -1;
    d->previousForegroundUnique = true;
    d->exporting = false;

    TSerr status = app::TSSuccess;
    bool blank = path.isEmpty();
    std::shared_ptr<app::Project> project;
    if (blank) {
        project = MakeBlankProject(status);
    } else {
        project = MakeProjectFromFile(path, status);
        // One level of override cursor is undone before the modal warning is shown.
        if (status != app::TSSuccess) {
            QApplication::restoreOverrideCursor();
            QMessageBox::warning(QApplication::activeWindow(), APP_TITLE,
                                 tr("The project cannot be opened because its contents are invalid.\n\n%1\n\n"
                                    "An empty project will be created instead.")
                                     .arg(path),
                                 QMessageBox::Ok);
            TSerr blankStatus = app::TSSuccess;
            project = MakeBlankProject(blankStatus);
            if (!project)
                status = blankStatus;
            // The stored defaults are applied to the replacement project. status keeps the file's
            // error, so the caller sees why the requested project is not the one in place.
            blank = true;
        }
    }
    // Reached only when a blank project could not be built either; the old project and pipeline
    // stay.
    if (!project)
        return status;

    // The new project and its render pipeline go in together or not at all, so the document
    // never holds a project that no pipeline renders.
    TSerr renderStatus = app::TSSuccess;
    // The tests' override, when set, replaces the primary screen's rectangle.
    QRect const windowCacheRect = d->windowCacheRectOverride.value_or(GetScreenDimensions());
    std::shared_ptr<app::RenderProcessor> processor = MakeRenderProcessor(project, windowCacheRect, renderStatus);
    // On either failure the new project is dropped and the old project and pipeline stay. A null
    // pipeline with a success status is reported as TSImageStoreFailed.
    if (!processor || renderStatus != app::TSSuccess)
        return renderStatus != app::TSSuccess ? renderStatus : app::TSImageStoreFailed;
    // A pool-thread export that copied the old pipeline before the swap keeps that pipeline, and
    // through it the old project, alive until it returns.
    d->document->SetCurrentProject(project);
    {
        // The old pipeline is released outside the lock, after the new one is in place.
        std::lock_guard<std::mutex> const lock(d->renderProcessorMutex);
        std::swap(d->renderProcessor, processor);
    }
    // processor now holds the old pipeline. Dropping it here, outside the lock, may destroy it
    // unless an export still holds a copy.
    processor.reset();

    // clear() also removes the headers and columns, so the column count is set back to seven
    // (DateColumn + 1).
    d->batchModel->clear();
    d->batchModel->setRowCount(0);
    d->batchModel->setColumnCount(DateColumn + 1);
    d->selectionModel->clear();

    // A project loaded from a file keeps its own export and canvas settings.
    if (blank) {
        QSettings settings(QStringLiteral("Kelvane"), APP_SHORT_NAME);
        ApplyStoredExportDefaults(settings, *project->GetExportSettings());
        ApplyStoredCanvasDefaults(settings, *project->GetCanvas());
    }
    return status;
}

} // namespace tsr::ui
