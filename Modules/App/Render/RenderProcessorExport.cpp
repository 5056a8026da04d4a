#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Render/CompositeRenderChecks.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/EXIF.h"
#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/ExportLayerFitting.h"
#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"
#include "Modules/App/Render/ParallelFill.h"
#include "Modules/App/Render/RenderProcessorImpl.h"
#include "Modules/App/Render/Steps/CreateCropPainterPath.h"
#include "Modules/App/Render/Steps/CreateLayerTransforms.h"
#include "Modules/App/Render/Steps/RenderDepthOfField.h"
#include "Modules/App/Render/Steps/RenderEffects.h"
#include "Modules/App/Render/Steps/RenderFilters.h"
#include "Modules/App/Render/Steps/RenderKeys.h"
#include "Modules/App/Render/Steps/RenderShadowCast.h"
#include "Modules/App/Render/Steps/RenderSpillSuppression.h"
#include "Modules/App/Render/Steps/RenderTransforms.h"
#include "Modules/App/Render/WholePixelPlacement.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageFunctions.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvMaths/KvRect.h"

#include <QImage>
#include <QImageReader>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>

namespace tsr::app {

using kvn::image::KvImage8;

namespace {

constexpr kvn::image::KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
// Everything is drawn into a picture this much larger on every side than the composition, so that
// blurs, light spill and effects near the edges see what lies just outside; the margin is cut off.
constexpr int kMargin = 200;
// The largest picture the program imports, in pixels (6500 x 6500).
constexpr std::int64_t kMaxImportPixels = 42250000;
constexpr double kDotsPerMetrePerInch = 39.3700787;

using composite::Check;
using composite::FirstOfType;
using composite::IsDrawable;
using composite::IsOn;

// An engine run whose result the picture depends on: running out of memory stays what it is, any
// other failure fails the export instead of handing out a picture that lacks the step.
void CheckEngine(int status)
{
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    Check(status);
}

QSize SizeOf(RenderImagePtr const& image)
{
    return QSize(int(image->Width()), int(image->Height()));
}

// Whether the filter step has an item to run: otherwise it only copies its source.
bool HasFilterToRun(FilterList const& filters)
{
    for (auto it = filters.Begin(); it != filters.End(); ++it) {
        auto const& item = *it;
        if (item && item->IsActive() && item->IsEnabled() && item->Type() != FilterItemTransparency
            && item->Type() != FilterItemShadowCast && item->Type() != FilterItemBackgroundDepthOfField)
            return true;
    }
    return false;
}

// The part of `picture` at `area` as a picture of its own, copied row by row on all cores.
QImage CopyOut(QImage const& picture, QRect const& area)
{
    QImage result(area.size(), QImage::Format_ARGB32);
    if (result.isNull())
        throw std::bad_alloc();
    std::size_t const rowBytes = std::size_t(area.width()) * 4;
    int const status = kvn::image::RunWorkerThreads(
        kvn::image::WorkerThreadCount(), [&](unsigned char index, unsigned char count) {
            unsigned int first = 0;
            unsigned int rows = 0;
            kvn::image::GetRowsPerThread(unsigned(area.height()), index, count, first, rows);
            for (unsigned int y = first; y < first + rows; ++y)
                std::memcpy(result.scanLine(int(y)), picture.constScanLine(area.top() + int(y)) + std::size_t(area.left()) * 4,
                            rowBytes);
        });
    if (status != 0)
        throw std::runtime_error("Render error");
    return result;
}

unsigned int DotsPerInch(int dotsPerMetre)
{
    return ToIntegerInRange<unsigned int>(dotsPerMetre / kDotsPerMetrePerInch + 0.5, 0U,
                                          std::numeric_limits<unsigned int>::max());
}

// The foreground's photograph read again at full size from its file, within the import limit; its
// size (upright), resolutions and validity are stored on the layer, and its screen colour detected.
RenderImagePtr ReadForeground(std::shared_ptr<ForegroundImageLayer> const& foreground,
                              kvn::image::KvPixelChannelOrder order)
{
    QImageReader reader(foreground->Path());
    reader.setAutoTransform(false); // EXIF turns are ours
    reader.setDecideFormatFromContent(true);
    QSize const announced = reader.size();
    if (announced.isValid() && std::int64_t(announced.width()) * announced.height() > kMaxImportPixels)
        throw std::runtime_error("Render error");
    QImage const image = reader.read();
    if (image.isNull() || std::int64_t(image.width()) * image.height() > kMaxImportPixels)
        throw std::runtime_error("Render error");

    int const orientation = EXIF::CameraOrientation(foreground->Path());
    bool const turned = orientation == 6 || orientation == 8;
    foreground->SetDimensions(turned ? QSize(image.height(), image.width()) : image.size());
    foreground->SetDpiX(DotsPerInch(image.dotsPerMeterX()));
    foreground->SetDpiY(DotsPerInch(image.dotsPerMeterY()));
    foreground->SetIsValid(true);
    return CreateImageCache(foreground, image, order, false).value(kFull);
}

// One export render: the working picture, W' x H', with the compositor that works in place on it.
class ExportRender {
public:
    ExportRender(RenderProcessorImpl& state, QUuid const& foregroundId)
        : m_state(state)
        , m_foregroundId(foregroundId)
        , m_manager(state.m_project->GetLayerManager())
        , m_canvas(state.m_project->GetCanvas())
    {
    }

    TSerr Run(QImage& out);

private:
    // A working-size image; cleared (all bytes 0) on all cores when asked. The layers' steps follow
    // one another, so one released image is kept for the next step: a new buffer of this size costs
    // more in first-touch page faults than its pixels cost to write.
    RenderImagePtr NewImage(bool cleared)
    {
        RenderImagePtr image = std::move(m_spare);
        if (!image)
            image = std::make_shared<KvImage8>(unsigned(m_width + 2 * kMargin), unsigned(m_height + 2 * kMargin),
                                               m_state.m_pixelOrder, false);
        if (cleared)
            ParallelFill(kvn::image::AsImage8(*image), 0, 0, 0, 0);
        return image;
    }
    // Done with: kept for the next step when nothing else holds it.
    void Recycle(RenderImagePtr& image)
    {
        if (image && image.use_count() == 1 && !m_spare)
            m_spare = std::move(image);
        image.reset();
    }
    QSize WorkingSize() const { return QSize(m_width + 2 * kMargin, m_height + 2 * kMargin); }
    QRect CompositionRect() const { return QRect(QPoint(kMargin, kMargin), QPoint(m_width + kMargin, m_height + kMargin)); }
    RenderImagePtr SourceOf(QUuid const& id) const
    {
        auto const layer = m_state.m_sourceImages.constFind(id);
        return layer == m_state.m_sourceImages.constEnd() ? nullptr : layer->value(kFull);
    }
    // A background or extra layer's settings with the foreground and its full-size picture. Both
    // stay empty, with success, when the layer is not drawn (hidden or without settings); a drawn
    // layer without a picture is out of memory.
    struct DrawnLayer
    {
        std::shared_ptr<ImageLayerSettings> settings;
        RenderImagePtr source;
    };
    TSerr Drawn(ImageLayer const& layer, DrawnLayer& drawn) const
    {
        if (!IsDrawable(layer))
            return TSSuccess;
        std::shared_ptr<ImageLayerSettings> settings = m_manager->GetLayerSettings(layer.Id(), m_foregroundId);
        if (!settings)
            return TSSuccess;
        drawn.source = SourceOf(layer.Id());
        if (!drawn.source)
            return TSOutOfMemory;
        drawn.settings = std::move(settings);
        return TSSuccess;
    }
    // A layer drawn through its transform into a new working-size image, transparent around it.
    RenderImagePtr Placed(RenderImagePtr const& source, QTransform const& transform)
    {
        RenderImagePtr const placed = NewImage(false);
        if (!PlaceAtWholePixels(source, placed, transform)) {
            ParallelFill(kvn::image::AsImage8(*placed), 0, 0, 0, 0);
            helper::RenderTransforms(source, placed, transform, true);
        }
        return placed;
    }
    RenderImagePtr Placed(RenderImagePtr const& source, ImageLayerSettings const& settings)
    {
        return Placed(source, helper::CreateExportTransform(m_state.m_project, SizeOf(source), WorkingSize(),
                                                            settings.Transforms()));
    }
    // The filter step into a new image; without a filter to run, the image itself.
    RenderImagePtr Filtered(RenderImagePtr const& image, FilterList const& filters, TSerr& status)
    {
        status = TSSuccess;
        if (!HasFilterToRun(filters))
            return image;
        RenderImagePtr const filtered = NewImage(true);
        status = helper::RenderFilters(image, filtered, filters, m_state.m_lookupTables, m_canvas->GetTransformedRect(),
                                       1.0, kFull);
        return filtered;
    }
    // The queue is emptied after each render: the compositor only points to the layer's image,
    // which goes when the layer's step ends, and a later render must not run its step again.
    void Composite(RenderImagePtr layer)
    {
        Check(m_compositor->ClearRenderQueue());
        Check(m_compositor->AddLayer(layer, 1.0, kvn::image::BlendNormal, kvn::image::CompositeOverCopy));
        Check(m_compositor->Render());
        Check(m_compositor->ClearRenderQueue());
        Recycle(layer);
    }

    void ChooseSize();
    TSerr DrawForeground();
    TSerr DrawForegroundLayers(std::shared_ptr<ForegroundImageLayerSettings> const& settingsPointer);
    TSerr DrawBackground(std::shared_ptr<ImageLayer> const& layer);
    TSerr DrawExtraLayer(std::shared_ptr<ImageLayer> const& layer);
    TSerr DrawEffects();
    TSerr DrawOverlay();

    RenderProcessorImpl& m_state;
    QUuid m_foregroundId;
    std::shared_ptr<LayerManager> m_manager;
    Canvas const* m_canvas;
    std::shared_ptr<ForegroundImageLayer> m_foreground; // the one exported, or none
    bool m_foregroundOnline = false;
    RenderImagePtr m_foregroundSource;
    int m_width = 0;
    int m_height = 0;
    QImage m_picture;            // the working picture
    RenderImagePtr m_picture8;   // the same pixels as an engine image
    std::unique_ptr<kvn::image::KvImageCompositor> m_compositor;
    RenderImagePtr m_spare; // a released working-size image
};

void ExportRender::ChooseSize()
{
    std::int64_t width = m_canvas->Width();
    std::int64_t height = m_canvas->Height();
    if (m_canvas->DimensionType() == CanvasDimensionForeground && m_foregroundOnline) {
        width = m_foreground->Dimensions().width();
        height = m_foreground->Dimensions().height();
    } else if (m_canvas->DimensionType() == CanvasDimensionBackground) {
        std::shared_ptr<ImageLayer> const background = m_manager->GetBackground();
        if (background && background->IsValid() && !background->IsOffline()) {
            width = background->Dimensions().width();
            height = background->Dimensions().height();
        }
    }
    // A size no picture can have is one that cannot be allocated.
    std::int64_t const largest = std::numeric_limits<int>::max() - 2 * kMargin;
    if (width < 0 || height < 0 || width > largest || height > largest)
        throw std::bad_alloc();
    m_width = int(width);
    m_height = int(height);
}

TSerr ExportRender::Run(QImage& out)
{
    if (!m_foregroundId.isNull())
        m_foreground = m_manager->GetForeground(m_foregroundId);
    m_foregroundOnline = m_foreground && !m_foreground->IsOffline();
    if (m_foregroundOnline) {
        if (m_foregroundId == m_manager->CurrentForegroundId())
            m_foregroundSource = SourceOf(m_foregroundId);
        else
            m_foregroundSource = ReadForeground(m_foreground, m_state.m_pixelOrder);
    }

    ChooseSize();
    m_picture = QImage(WorkingSize(), QImage::Format_ARGB32);
    if (m_picture.isNull())
        throw std::bad_alloc();
    m_picture8 = kvn::image::CreateImage(m_picture.bits(), unsigned(m_picture.width()), unsigned(m_picture.height()),
                                         m_state.m_pixelOrder);
    KvImage8& picture8 = kvn::image::AsImage8(*m_picture8);
    if (m_canvas->UseCanvasColor()) {
        QColor const colour = m_canvas->CanvasColor();
        ParallelFill(picture8, uchar(colour.red()), uchar(colour.green()), uchar(colour.blue()), 255);
    } else {
        ParallelFill(picture8, 0, 0, 0, 0);
    }
    m_compositor = std::make_unique<kvn::image::KvImageCompositor>(m_picture8, 1.0, m_state.m_lookupTables, kFull);

    std::shared_ptr<ImageLayerList> const layers = m_manager->LayerList();
    QList<QUuid> const order = layers ? layers->CompositeOrder() : QList<QUuid>();
    for (QUuid const& id : order) {
        TSerr status = TSSuccess;
        if (layers->IsForegroundId(id)) {
            status = DrawForeground();
        } else if (std::shared_ptr<ImageLayer> const layer = m_manager->GetLayer(id)) {
            if (layer->Type() == LayerTypeBackground)
                status = DrawBackground(layer);
            else if (layer->Type() == LayerTypeImage)
                status = DrawExtraLayer(layer);
        }
        if (status != TSSuccess)
            return status;
    }

    if (TSerr const status = DrawEffects(); status != TSSuccess)
        return status;
    if (TSerr const status = DrawOverlay(); status != TSSuccess)
        return status;

    // The text step gives the picture a resolution of its own; the export's picture has that of a
    // new picture, which the caller replaces with the one it needs.
    int const dotsX = m_picture.dotsPerMeterX();
    int const dotsY = m_picture.dotsPerMeterY();
    m_state.RenderTextItems(m_picture, kMargin, m_foregroundId);
    QImage result = m_width > 0 && m_height > 0 ? CopyOut(m_picture, QRect(kMargin, kMargin, m_width, m_height)) : QImage();
    result.setDotsPerMeterX(dotsX);
    result.setDotsPerMeterY(dotsY);
    out = result;
    return TSSuccess;
}

TSerr ExportRender::DrawForeground()
{
    if (!m_foregroundOnline)
        return TSSuccess;
    std::shared_ptr<ForegroundImageLayerList> const foregrounds = m_manager->ForegroundLayerList();
    std::shared_ptr<ForegroundImageLayerSettings> const settings = m_manager->GetForegroundSettings(m_foregroundId);
    if (foregrounds && foregrounds->IsEnabled() && settings) {
        if (TSerr const status = DrawForegroundLayers(settings); status != TSSuccess)
            return status;
    }
    Check(m_compositor->Render());
    return TSSuccess;
}

// The shadow goes straight onto the picture; the foreground itself is queued above it.
TSerr ExportRender::DrawForegroundLayers(std::shared_ptr<ForegroundImageLayerSettings> const& settingsPointer)
{
    RenderProcessorImpl& s = m_state;
    ForegroundImageLayerSettings& settings = *settingsPointer;
    Check(m_compositor->ClearRenderQueue());
    if (!m_foregroundSource)
        return TSOutOfMemory;
    QSize const sourceSize = SizeOf(m_foregroundSource);
    QTransform const transform =
        helper::CreateExportTransform(s.m_project, sourceSize, WorkingSize(), settings.Transforms());
    bool const masked = settings.Masks().Size() > 0;
    QPainterPath const cropPath =
        masked ? helper::CreateCropPainterPath(sourceSize, settings.Keys(), transform) : QPainterPath();

    // Sized from the picture itself: the size stored on the layer may not be the picture's. Cleared,
    // because a key item the keyer refuses leaves it unwritten.
    auto keyed8 =
        std::make_shared<KvImage8>(m_foregroundSource->Width(), m_foregroundSource->Height(), s.m_pixelOrder, false);
    ParallelFill(*keyed8, 0, 0, 0, 0);
    RenderImagePtr keyed = keyed8;
    if (TSerr const status = helper::RenderKeys(m_foregroundSource, keyed, settings.Keys(), s.m_lookupTables, 1.0, kFull);
        status != TSSuccess)
        return status;
    m_foregroundSource.reset(); // the current foreground's stays in the source cache

    auto const shadow = FirstOfType<ShadowCastFilterItem>(settings.Filters(), FilterItemShadowCast);
    if (shadow && shadow->IsEnabled()) {
        auto shadowSource = std::make_shared<KvImage8>(keyed->Width(), keyed->Height(), s.m_pixelOrder, false);
        std::memcpy(shadowSource->Buffer(), kvn::image::AsImage8(*keyed).Buffer(), keyed->BufferByteSize());
        if (masked)
            AlphaMaskRenderer::ApplyAlphaMasks(settings.Masks(), shadowSource, s.m_lookupTables, QTransform(),
                                               helper::CreateCropPainterPath(sourceSize, settings.Keys(), QTransform()),
                                               kFull);
        TSerr const status =
            helper::RenderShadowCast(shadow, settingsPointer, shadowSource,
                                     &kvn::image::AsImage8(*m_picture8), s.m_project, s.m_lookupTables, kFull, true);
        // Settings without a placement or a crop item cast no shadow; a failed cast fails the export.
        if (status == TSOutOfMemory)
            return TSOutOfMemory;
        if (status == TSCanvasRenderRefused || status == TSEngineFailed)
            Check(status);
    }

    RenderImagePtr transformed = Placed(keyed, transform);
    keyed.reset();

    std::shared_ptr<ImageLayer> const layer = m_foreground;
    switch (helper::SpillSuppressionApplyMethod(settings.Keys())) {
    case SpillBeforeMasks: {
        RenderImagePtr spillCopy;
        if (masked) {
            spillCopy = NewImage(false);
            std::memcpy(kvn::image::AsImage8(*spillCopy).Buffer(), kvn::image::AsImage8(*transformed).Buffer(),
                        transformed->BufferByteSize());
        }
        helper::RenderSpillSuppression(layer, transformed, settings.Keys(), s.m_lookupTables);
        if (masked) {
            // What the masks bring back keeps its colours from before the suppression.
            kvn::image::KvImageProcessor clearAlpha(spillCopy, spillCopy, s.m_lookupTables, kFull);
            clearAlpha.SetOpacity(0.0);
            CheckEngine(clearAlpha.Render());
            AlphaMaskRenderer::ApplyExportAlphaMasks(settings.Masks(), spillCopy, s.m_lookupTables, transform, cropPath);
            kvn::image::KvImageCompositor restore(transformed, 1.0, s.m_lookupTables, kFull);
            CheckEngine(restore.AddLayer(spillCopy, 1.0, kvn::image::BlendNormal, kvn::image::CompositeOver));
            CheckEngine(restore.Render());
            restore.ClearRenderQueue();
            Recycle(spillCopy);
        }
        break;
    }
    case SpillAfterMasks:
        helper::RenderSpillSuppression(layer, transformed, settings.Keys(), s.m_lookupTables);
        break;
    default:
        break;
    }

    TSerr filterStatus = TSSuccess;
    RenderImagePtr foregroundImage = Filtered(transformed, settings.Filters(), filterStatus);
    if (filterStatus != TSSuccess)
        return filterStatus;
    Recycle(transformed);
    if (masked)
        AlphaMaskRenderer::ApplyExportAlphaMasks(settings.Masks(), foregroundImage, s.m_lookupTables, transform,
                                                 cropPath);

    auto const transparency = FirstOfType<TransparencyFilterItem>(settings.Filters(), FilterItemTransparency);
    double const t = IsOn(transparency) ? transparency->Transparency() : 0.0;
    std::shared_ptr<ImageLayer> const background = m_manager->GetBackground();
    bool const spillConsidered =
        m_canvas->UseCanvasColor() || (background && background->IsValid() && background->IsEnabled());
    auto const spill = spillConsidered ? FirstOfType<LightSpillKeyItem>(settings.Keys(), KeyItemLightSpill) : nullptr;
    if (IsOn(spill)) {
        // A radius read from a file past the picture's larger side spreads no further.
        int const limit = std::max(m_width, m_height) + 2 * kMargin;
        Check(m_compositor->AddLightSpillLayer(foregroundImage, ToIntegerInRange<int>(spill->Blur(), INT_MIN, limit),
                                               1.0 - t, spill->BlendMode(), kFull));
    } else {
        Check(m_compositor->AddLayer(foregroundImage, 1.0 - t, kvn::image::BlendNormal, kvn::image::CompositeOver));
    }
    Check(m_compositor->Render());
    Check(m_compositor->ClearRenderQueue());
    Recycle(foregroundImage);
    return TSSuccess;
}

TSerr ExportRender::DrawBackground(std::shared_ptr<ImageLayer> const& layer)
{
    DrawnLayer drawn;
    if (TSerr const status = Drawn(*layer, drawn); status != TSSuccess || !drawn.settings)
        return status;
    std::shared_ptr<ImageLayerSettings> const& settings = drawn.settings;
    RenderImagePtr placed = Placed(drawn.source, *settings);
    TSerr status = TSSuccess;
    RenderImagePtr filtered = Filtered(placed, settings->Filters(), status);
    if (status != TSSuccess)
        return status;
    Recycle(placed);
    Composite(std::move(filtered));

    auto const depth =
        FirstOfType<BackgroundDepthOfFieldFilterItem>(settings->Filters(), FilterItemBackgroundDepthOfField);
    if (IsOn(depth)) {
        QRect const rect = CompositionRect();
        kvn::maths::KvRect bounds(kvn::maths::KvPoint2(rect.left(), rect.top()),
                                  kvn::maths::KvPoint2(rect.right(), rect.bottom()));
        helper::RenderBackgroundDepthOfField(depth, m_picture8.get(), unsigned(m_width), unsigned(m_height),
                                             m_state.m_project, 1.0, bounds, m_state.m_lookupTables, kFull, true);
    }
    return TSSuccess;
}

TSerr ExportRender::DrawExtraLayer(std::shared_ptr<ImageLayer> const& layer)
{
    DrawnLayer drawn;
    if (TSerr const status = Drawn(*layer, drawn); status != TSSuccess || !drawn.settings)
        return status;
    UpdateLayerTransform(m_state.m_project, layer, m_foreground, m_width, m_height);
    Composite(Placed(drawn.source, *drawn.settings));
    return TSSuccess;
}

TSerr ExportRender::DrawEffects()
{
    std::shared_ptr<ForegroundImageLayerSettings> const settings = m_manager->GetForegroundSettings(m_foregroundId);
    if (!settings)
        return TSSuccess;
    TSerr const status =
        helper::RenderEffects(m_state.m_project, &kvn::image::AsImage8(*m_picture8), m_width, m_height,
                              settings->Compositors(), m_state.m_lookupTables, kFull, CompositionRect(), 1.0, true);
    // An effect that failed must not leave a picture without it passing for the export.
    if (status == TSOutOfMemory)
        return TSOutOfMemory;
    Check(status);
    return TSSuccess;
}

// The overlay lies over everything, the effects included.
TSerr ExportRender::DrawOverlay()
{
    std::shared_ptr<ImageLayer> const overlay = m_manager->GetOverlay();
    if (!overlay || !IsDrawable(*overlay))
        return TSSuccess;
    Check(m_compositor->ClearRenderQueue());
    std::shared_ptr<ImageLayerSettings> const settings = m_manager->GetLayerSettings(overlay->Id(), m_foregroundId);
    if (!settings)
        return TSSuccess;
    RenderImagePtr const source = SourceOf(overlay->Id());
    if (!source)
        return TSOutOfMemory;
    UpdateOverlayTransform(m_state.m_project, m_foreground, m_width, m_height);
    Composite(Placed(source, *settings));
    return TSSuccess;
}

} // namespace

TSerr RenderProcessor::RenderExportImage(QUuid const& foregroundId, QImage& picture)
{
    if (!d || !d->m_project || !d->m_project->GetLayerManager())
        return TSExportRenderFailed;
    try {
        ExportRender render(*d, foregroundId);
        return render.Run(picture);
    } catch (std::exception const& e) {
        return kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                          : TSExportRenderFailed;
    }
}

} // namespace tsr::app
