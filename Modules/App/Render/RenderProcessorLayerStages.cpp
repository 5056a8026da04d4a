/*
 * Renders one layer's stages at one downsample factor and marks each finished stage valid through
 * the processor. RenderLayer turns any exception from RenderLayerStages into a status code.
 * RenderLayerStages drops offline, disabled and undrawn layers, gathers the canvas scale and
 * rectangle into a StageRun and dispatches by type. A foreground goes through key, transform,
 * filter and mask stages into the keyed, transformed and layer images; a background through
 * transform and filter; other layers are only placed. Each stage reads its images from the
 * processor's caches and returns TSOutOfMemory when one is absent.
 */
#include "Modules/App/Render/LayerRenderStages.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"
#include "Modules/App/Render/RenderProcessor.h"
#include "Modules/App/Render/RenderProcessorImpl.h"
#include "Modules/App/Render/Steps/CreateCropPainterPath.h"
#include "Modules/App/Render/Steps/CreateLayerTransforms.h"
#include "Modules/App/Render/Steps/FillImage.h"
#include "Modules/App/Render/Steps/RenderFilters.h"
#include "Modules/App/Render/Steps/RenderKeys.h"
#include "Modules/App/Render/Steps/RenderSpillSuppression.h"
#include "Modules/App/Render/Steps/RenderTransforms.h"
#include "Modules/App/Render/WholePixelPlacement.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <exception>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;

namespace {

constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;

// A lookup that adds no entry; a missing layer or factor gives nullptr.
RenderImagePtr ImageAt(LayerImageCache const& cache, QUuid const& id, KvDownsampleFactor factor)
{
    auto const layer = cache.constFind(id);
    return layer == cache.constEnd() ? nullptr : layer->value(factor);
}

QSize SizeOf(RenderImagePtr const& image)
{
    // The image must not be null; its unsigned sides are narrowed to int.
    return QSize(int(image->Width()), int(image->Height()));
}

// The destination cleared and the top-left overlap of the source copied into it; the identity
// transform of RenderTransforms is exactly that copy.
void OverlapCopy(RenderImagePtr const& source, RenderImagePtr const& destination)
{
    helper::RenderTransforms(source, destination, QTransform(), false);
}

// The layer image cleared and drawn through its transform into the window image.
void Place(RenderImagePtr const& source, RenderImagePtr const& destination, QTransform const& transform, bool smooth)
{
    // When PlaceAtWholePixels reports that it handled the transform, the clear and resample below
    // are not needed.
    if (PlaceAtWholePixels(source, destination, transform))
        return;
    // Cleared to zero in all four channels first, so window pixels that the transform does not
    // reach hold no output from an earlier render.
    helper::FillImage(destination, 0, 0, 0, 0);
    helper::RenderTransforms(source, destination, transform, smooth);
}

// Everything one run of a layer's stages works with.
struct StageRun {
    // These references come from RenderLayerStages' arguments, so a StageRun must not outlive that
    // call.
    RenderProcessor& processor;
    RenderProcessorImpl& state;
    std::shared_ptr<ImageLayer> const& layer;
    KvDownsampleFactor factor;
    QUuid const& id;
    // Read from the canvas once per run and passed to the key and filter steps.
    double canvasScale;
    QRect canvasRect;

    // Smooth resampling only at full size; the quarter preview is placed without it.
    bool Smooth() const { return factor == kFull; }
    // Sets the layer's flag for that stage at this run's factor, through the processor.
    void MarkValid(RenderLevel stage) { processor.SetCacheValid(layer, stage, factor, true); }
};

// The masks' geometry of a foreground at the run's factor; built only when it has masks.
struct MaskGeometry {
    // Stays false when the foreground has no masks; the spill pass and the mask stage then do no
    // mask work.
    bool present = false;
    QTransform transform;
    QPainterPath cropPath;
};

// Spill suppression before the masks: the whole transformed image is suppressed, then the colours
// from before suppression are put back wherever the masks give the foreground alpha, so that what
// a mask brings back keeps its own colours.
void SpillPassBeforeMasks(StageRun& run, ForegroundImageLayerSettings& settings, RenderImagePtr const& transformed,
                      MaskGeometry const& masks)
{
    // The pre-suppression copy is made only when masks exist and the work cache holds an image at
    // this factor; otherwise only suppression runs.
    RenderImagePtr work;
    if (masks.present) {
        work = run.state.m_foregroundWorkImages.value(run.factor);
        if (work)
            OverlapCopy(transformed, work);
    }
    helper::RenderSpillSuppression(run.layer, transformed, settings.Keys(), run.state.m_lookupTables);
    if (!work)
        return;

    // Opacity 0 clears the copy's alpha, so only the masks decide where its colours come back.
    kvn::image::KvImageProcessor clearAlpha(work, work, run.state.m_lookupTables, kFull);
    clearAlpha.SetOpacity(0.0);
    clearAlpha.Render();
    // The masks write alpha into the copy, with the same geometry as the mask stage.
    run.state.m_alphaMaskRenderer->ApplyCachedAlphaMasks(settings.Masks(), work, run.state.m_lookupTables,
                                                         masks.transform, masks.cropPath, run.factor);
    // Where a mask gave alpha, the unsuppressed colours cover the suppressed ones; elsewhere the
    // copy is transparent and changes nothing.
    kvn::image::KvImageCompositor restore(transformed, 1.0, run.state.m_lookupTables, kFull);
    restore.AddLayer(work, 1.0, kvn::image::BlendNormal, kvn::image::CompositeOver);
    restore.Render();
}

// Each block below runs when start is at or below its stage, so every stage from start upward
// runs; the mask step runs on every call.
TSerr RenderForeground(StageRun& run, RenderLevel level)
{
    // A layer typed foreground that is not a ForegroundImageLayer, or that has no settings, is
    // left undrawn and still reports success.
    auto const foreground = std::dynamic_pointer_cast<ForegroundImageLayer>(run.layer);
    std::shared_ptr<ForegroundImageLayerSettings> const settings = foreground ? foreground->ForegroundSettings() : nullptr;
    if (!settings)
        return TSSuccess; // nothing says how to draw it

    RenderProcessorImpl& s = run.state;
    // The source is needed whatever the start stage, because the canvas transform and the crop
    // path are sized from it.
    RenderImagePtr const source = ImageAt(s.m_sourceImages, run.id, run.factor);
    if (!source)
        return TSOutOfMemory;
    RenderLevel const start = s.ValidLayerLevel(run.layer, level, run.factor);

    QTransform const transform =
        helper::CreateCanvasTransform(s.m_project, SizeOf(source), settings->Transforms(), run.factor);
    MaskGeometry masks;
    if (settings->Masks().Size() > 0) {
        double const ds = kvn::image::DownsampleValue(run.factor);
        masks.present = true;
        // QTransform products apply the left factor first; if the downsample value is 0.25, a mask
        // point at (400, 200) becomes (100, 50) before the canvas transform places it.
        masks.transform = QTransform::fromScale(ds, ds) * transform; // scaled first, then placed
        masks.cropPath = helper::CreateCropPainterPath(SizeOf(source), settings->Keys(), transform);
    }

    RenderImagePtr const keyed = s.m_keyedImages.value(run.factor);
    RenderImagePtr const transformed = ImageAt(s.m_transformedImages, run.id, run.factor);
    RenderImagePtr const layerImage = ImageAt(s.m_layerImages, run.id, run.factor);
    // SetLayer made these with the source; they are gone only while an export has emptied the caches.
    if ((start <= TransformLevel && !keyed) || (start <= FilterLevel && !transformed) || !layerImage)
        return TSOutOfMemory;

    // A failing key status returns before the flag is set, so the key stage runs again on the next
    // render.
    if (start <= KeyLevel) {
        if (TSerr const status =
                helper::RenderKeys(source, keyed, settings->Keys(), s.m_lookupTables, run.canvasScale, run.factor);
            status != TSSuccess)
            return status;
        run.MarkValid(KeyLevel);
    }

    if (start <= TransformLevel) {
        // The source-sized keyed image is placed into the window-sized transformed image.
        Place(keyed, transformed, transform, run.Smooth());
        run.MarkValid(TransformLevel);
        // Spill before masks runs only outside matte view, after the transform flag has been set.
        if (!s.m_matteView && helper::SpillSuppressionApplyMethod(settings->Keys()) == SpillBeforeMasks)
            SpillPassBeforeMasks(run, *settings, transformed, masks);
    }

    if (start <= FilterLevel) {
        // In matte view spill suppression and filters are skipped and the transformed image is
        // copied unchanged.
        if (!s.m_matteView) {
            if (helper::SpillSuppressionApplyMethod(settings->Keys()) == SpillAfterMasks)
                helper::RenderSpillSuppression(run.layer, transformed, settings->Keys(), s.m_lookupTables);
            if (TSerr const status = helper::RenderFilters(transformed, layerImage, settings->Filters(),
                                                           s.m_lookupTables, run.canvasRect, run.canvasScale,
                                                           run.factor);
                status != TSSuccess)
                return status;
        } else {
            OverlapCopy(transformed, layerImage);
        }
        run.MarkValid(FilterLevel);
    }

    // The masks run even when start is above FilterLevel, on whatever the layer image holds.
    if (masks.present)
        s.m_alphaMaskRenderer->ApplyCachedAlphaMasks(settings->Masks(), layerImage, s.m_lookupTables,
                                                     masks.transform, masks.cropPath, run.factor);
    if (s.m_matteView) {
        // Matte view rewrites the layer image in place at this run's factor.
        kvn::image::KvImageProcessor matte(layerImage, layerImage, s.m_lookupTables, run.factor);
        matte.SetMatteView();
        matte.Render();
    }
    run.MarkValid(MaskLevel);
    return TSSuccess;
}

// Transform then filter; the filter step runs on every call, not only when start is at or below
// FilterLevel.
TSerr RenderBackground(StageRun& run, RenderLevel level)
{
    RenderProcessorImpl& s = run.state;
    // The project and its layer manager were checked by RenderLayerStages before dispatch.
    std::shared_ptr<ImageLayerSettings> const settings = s.m_project->GetLayerManager()->GetLayerSettings(run.id);
    if (!settings)
        return TSSuccess;
    RenderLevel const start = s.ValidLayerLevel(run.layer, level, run.factor);
    RenderImagePtr const transformed = ImageAt(s.m_transformedImages, run.id, run.factor);
    if (!transformed)
        return TSOutOfMemory;

    if (start <= TransformLevel) {
        // The source is looked up only when the transform stage runs.
        RenderImagePtr const source = ImageAt(s.m_sourceImages, run.id, run.factor);
        if (!source)
            return TSOutOfMemory;
        QTransform const transform =
            helper::CreateCanvasTransform(s.m_project, SizeOf(source), settings->Transforms(), run.factor);
        Place(source, transformed, transform, run.Smooth());
        run.MarkValid(TransformLevel);
    }

    RenderImagePtr const layerImage = ImageAt(s.m_layerImages, run.id, run.factor);
    if (!layerImage)
        return TSOutOfMemory;
    if (TSerr const status = helper::RenderFilters(transformed, layerImage, settings->Filters(), s.m_lookupTables,
                                                   run.canvasRect, run.canvasScale, run.factor);
        status != TSSuccess)
        return status;
    run.MarkValid(FilterLevel);
    return TSSuccess;
}

// Overlay and extra layers have their transform stage only, whatever stage is asked for.
TSerr RenderPlacedLayer(StageRun& run)
{
    RenderProcessorImpl& s = run.state;
    std::shared_ptr<ImageLayerSettings> const settings = s.m_project->GetLayerManager()->GetLayerSettings(run.id);
    if (!settings)
        return TSSuccess;
    RenderImagePtr const source = ImageAt(s.m_sourceImages, run.id, run.factor);
    RenderImagePtr const layerImage = ImageAt(s.m_layerImages, run.id, run.factor);
    if (!source || !layerImage)
        return TSOutOfMemory;
    QTransform const transform =
        helper::CreateCanvasTransform(s.m_project, SizeOf(source), settings->Transforms(), run.factor);
    // Output goes straight to the layer image, and TransformLevel is the only flag that
    // ValidLayerLevel reads for these types.
    Place(source, layerImage, transform, run.Smooth());
    run.MarkValid(TransformLevel);
    return TSSuccess;
}

} // namespace

TSerr RenderLayerStages(RenderProcessor& processor, RenderProcessorImpl& state, std::shared_ptr<ImageLayer> const& layer,
                        RenderLevel level, KvDownsampleFactor factor)
{
    // A null or offline layer counts as drawn.
    if (!layer || layer->IsOffline())
        return TSSuccess;
    LayerType const type = layer->Type();
    // Only type values from background to image, by enum order, are drawn; any other value gives
    // TSLayerTypeNotDrawn.
    if (type < LayerTypeBackground || type > LayerTypeImage)
        return TSLayerTypeNotDrawn;
    std::shared_ptr<LayerManager> const manager = state.m_project ? state.m_project->GetLayerManager() : nullptr;
    if (!manager)
        return TSSuccess; // no project: nothing to draw

    // A foreground is gated by its list's enabled flag rather than its own; the other layers by
    // their own.
    if (type == LayerTypeForeground) {
        std::shared_ptr<ForegroundImageLayerList> const foregrounds = manager->ForegroundLayerList();
        if (!foregrounds || !foregrounds->IsEnabled())
            return TSSuccess;
    } else if (!layer->IsEnabled()) {
        return TSSuccess;
    }

    Canvas const* canvas = state.m_project->GetCanvas();
    // Braced initialisation follows StageRun's field order.
    StageRun run {processor, state, layer, factor, layer->Id(), double(canvas->Scale()), canvas->GetTransformedRect()};
    switch (type) {
    case LayerTypeForeground:
        return RenderForeground(run, level);
    case LayerTypeBackground:
        return RenderBackground(run, level);
    default:
        return RenderPlacedLayer(run);
    }
}

TSerr RenderProcessor::RenderLayer(std::shared_ptr<ImageLayer> const& layer, RenderLevel level, KvDownsampleFactor factor)
{
    if (!d)
        return TSImageStoreFailed;
    // The stages throw only when memory runs out or a worker thread fails; neither may cross the
    // library's boundary as an exception.
    try {
        // An out-of-memory exception gives TSOutOfMemory; any other std::exception gives
        // TSImageStoreFailed.
        return RenderLayerStages(*this, *d, layer, level, factor);
    } catch (std::exception const& e) {
        return kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                          : TSImageStoreFailed;
    }
}

} // namespace tsr::app
