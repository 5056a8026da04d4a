/*
 * Composes the preview canvas at one scale. RenderCanvasImage takes the cached canvas image for
 * the factor and runs a CanvasComposite over it. It then wraps that image's pixels in a QImage
 * that shares them. CanvasComposite walks the layer list's composite order: each stale layer is
 * rendered again from its stale stage and queued on a compositor that works in place on the
 * canvas. The foreground's slot flushes what lies below, draws the shadow straight onto the
 * canvas, and queues the foreground above it. Effects and the overlay follow the last render
 * unless matte view is on. Exceptions thrown during the composite become status codes in
 * RenderCanvasImage.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Render/CompositeRenderChecks.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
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
#include "Modules/App/Render/LayerRenderStages.h"
#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"
#include "Modules/App/Render/RenderProcessorImpl.h"
#include "Modules/App/Render/Steps/CreateCropPainterPath.h"
#include "Modules/App/Render/Steps/FillImage.h"
#include "Modules/App/Render/Steps/RenderDepthOfField.h"
#include "Modules/App/Render/Steps/RenderEffects.h"
#include "Modules/App/Render/Steps/RenderShadowCast.h"
#include "Modules/App/Render/Steps/RenderTransforms.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvMaths/KvRect.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;
using kvn::image::KvImage8;

namespace {

using composite::Check;
using composite::FirstOfType;
using composite::IsDrawable;
using composite::IsOn;

// The picture handed to the canvas shares the canvas image's pixels. It holds its own reference to
// the image, so painting it after this render object was replaced never reads freed memory.
void ReleaseSharedImage(void* info)
{
    // Qt calls this when the last QImage sharing the buffer goes. It drops the reference that
    // PictureOver allocated.
    delete static_cast<RenderImagePtr*>(info);
}

QImage PictureOver(RenderImagePtr const& canvas)
{
    KvImage8& image = kvn::image::AsImage8(*canvas);
    // A heap copy of the shared pointer keeps the canvas image alive for as long as the QImage.
    auto* keep = new RenderImagePtr(canvas);
    // The stride is four bytes per ARGB32 pixel. For example, a width of 1920 gives 7680 bytes per
    // row.
    QImage picture(image.Buffer(), int(image.Width()), int(image.Height()), qsizetype(image.Width()) * 4,
                   QImage::Format_ARGB32, &ReleaseSharedImage, keep);
    // A null picture is reported as out of memory, and the kept reference is released here.
    if (picture.isNull()) {
        delete keep;
        throw std::bad_alloc();
    }
    return picture;
}

// One composite of the canvas at one factor: the compositor K works in place on the canvas image C.
class CanvasComposite {
public:
    // The compositor and m_canvas8 both point into the canvas image, which m_canvasImage keeps
    // alive for the whole composite.
    CanvasComposite(RenderProcessor& processor, RenderProcessorImpl& state, KvDownsampleFactor factor,
                    RenderImagePtr const& canvasImage)
        : m_processor(processor)
        , m_state(state)
        , m_factor(factor)
        , m_canvasImage(canvasImage)
        , m_canvas8(&kvn::image::AsImage8(*canvasImage))
        , m_compositor(canvasImage, 1.0, state.m_lookupTables, factor)
    {
    }

    // 0, or a status that ends the composite without the handler (a shadow image that cannot be made).
    TSerr Run();

private:
    void Flush()
    {
        // Render does not empty the compositor's queue. The queue is cleared before the held
        // references go, so no queued image is freed while the compositor still points to it.
        Check(m_compositor.Render());
        Check(m_compositor.ClearRenderQueue());
        m_queued.clear();
    }

    void Queue(RenderImagePtr const& layer, double opacity, kvn::image::KvCompositeType type)
    {
        // A missing image is passed to Check as an invalid-argument status instead of being added.
        Check(layer ? m_compositor.AddLayer(layer, opacity, kvn::image::BlendNormal, type) : kvn::KvInvalidArgument);
        m_queued.push_back(layer);
    }

    // A layer whose stage flags are not all set is rendered again from the stage they name. A
    // background whose transform stage is stale is named by its filter stage too; started there it
    // would filter the window image of an earlier placement (or none), so it starts a stage lower.
    void Refresh(std::shared_ptr<ImageLayer> const& layer)
    {
        // KeyLevel is only a starting value. IsCacheValid replaces it whenever a flag is clear.
        RenderLevel restart = KeyLevel;
        if (m_processor.IsCacheValid(layer, m_factor, restart))
            return;
        // For example, with both the transform and filter flags clear, IsCacheValid answers
        // FilterLevel because the filter flag is checked last. This line lowers it to
        // TransformLevel.
        if (layer->Type() == LayerTypeBackground && !m_state.IsValid(m_state.m_transformValid, layer->Id(), m_factor))
            restart = TransformLevel;
        Check(RenderLayerStages(m_processor, m_state, layer, restart, m_factor));
    }

    RenderImagePtr LayerImage(QUuid const& id) const
    {
        auto const layer = m_state.m_layerImages.constFind(id);
        // Null when the layer has no images or none at this scale. Queue then reports that as an
        // invalid argument.
        return layer == m_state.m_layerImages.constEnd() ? nullptr : layer->value(m_factor);
    }

    void DrawBackground(std::shared_ptr<ImageLayer> const& layer);
    TSerr DrawShadow();
    void DrawForeground();
    void DrawOverlay();

    RenderProcessor& m_processor;
    RenderProcessorImpl& m_state;
    KvDownsampleFactor m_factor;
    RenderImagePtr m_canvasImage;
    KvImage8* m_canvas8;
    kvn::image::KvImageCompositor m_compositor;
    std::vector<RenderImagePtr> m_queued; // what the compositor points to stays alive until it ran
    std::shared_ptr<LayerManager> m_manager;
    Canvas const* m_canvas = nullptr;
};

TSerr CanvasComposite::Run()
{
    // The layer manager and canvas are read on every run, so edits between paints are picked up.
    m_manager = m_state.m_project->GetLayerManager();
    m_canvas = m_state.m_project->GetCanvas();
    bool const matte = m_state.m_matteView;

    // With a canvas colour the fill is opaque; otherwise it is fully transparent black.
    if (m_canvas->UseCanvasColor()) {
        QColor const colour = m_canvas->CanvasColor();
        helper::FillImage(m_canvas8, unsigned(colour.red()), unsigned(colour.green()), unsigned(colour.blue()), 255);
    } else {
        helper::FillImage(m_canvas8, 0, 0, 0, 0);
    }

    // Returns before any compositor call.
    if (!m_manager)
        return TSSuccess; // a project without layers: the fill is the picture
    std::shared_ptr<ImageLayerList> const layers = m_manager->LayerList();
    QList<QUuid> const order = layers ? layers->CompositeOrder() : QList<QUuid>();
    for (QUuid const& id : order) {
        // The foreground's slot is drawn only while a current foreground exists. Its shadow goes
        // onto the canvas before the foreground is queued, so the shadow lies beneath it.
        if (layers->IsForegroundId(id)) {
            if (m_manager->CurrentForegroundId().isNull())
                continue;
            if (TSerr const status = DrawShadow(); status != TSSuccess)
                return status;
            DrawForeground();
            continue;
        }
        std::shared_ptr<ImageLayer> const layer = m_manager->GetLayer(id);
        // In matte view, only the foreground's slot draws. Overlays are skipped here because
        // DrawOverlay draws them last, and other types are ignored.
        if (!layer || matte || !IsDrawable(*layer))
            continue;
        if (layer->Type() == LayerTypeBackground) {
            DrawBackground(layer);
        } else if (layer->Type() == LayerTypeImage) {
            Refresh(layer);
            Queue(LayerImage(id), 1.0, kvn::image::CompositeOverCopy);
        }
    }
    // Puts the queued foreground and any layers above it onto the canvas. The queue is not emptied
    // here.
    Check(m_compositor.Render());

    // Matte view leaves out the effects and the overlay.
    if (!matte) {
        if (std::shared_ptr<ForegroundImageLayerSettings> const settings = m_manager->GetForegroundSettings())
            helper::RenderEffects(m_state.m_project, m_canvas8, int(m_canvas->Width()), int(m_canvas->Height()),
                                  settings->Compositors(), m_state.m_lookupTables, m_factor,
                                  m_canvas->GetTransformedRect(), double(m_canvas->Scale()), false);
        DrawOverlay();
    }
    return TSSuccess;
}

// The background and everything queued below it reach the canvas at once, so that its depth of
// field blurs them and nothing above.
void CanvasComposite::DrawBackground(std::shared_ptr<ImageLayer> const& layer)
{
    Refresh(layer);
    Queue(LayerImage(layer->Id()), 1.0, kvn::image::CompositeOverCopy);
    Flush();

    std::shared_ptr<ImageLayerSettings> const settings = m_manager->GetLayerSettings(layer->Id());
    // Only the first depth-of-field item in the background's filter list counts.
    auto const depth = settings ? FirstOfType<BackgroundDepthOfFieldFilterItem>(settings->Filters(),
                                                                                FilterItemBackgroundDepthOfField)
                                : nullptr;
    if (!IsOn(depth))
        return;
    QRect const rect = m_canvas->GetTransformedRect();
    // QRect's right() and bottom() are inclusive. For example, QRect(0, 0, 100, 50) gives the
    // corners (0, 0) and (99, 49).
    kvn::maths::KvRect bounds(kvn::maths::KvPoint2(rect.left(), rect.top()),
                              kvn::maths::KvPoint2(rect.right(), rect.bottom()));
    helper::RenderBackgroundDepthOfField(depth, m_canvas8, m_canvas->Width(), m_canvas->Height(), m_state.m_project,
                                         double(m_canvas->Scale()), bounds, m_state.m_lookupTables, m_factor, false);
}

// The shadow is drawn straight onto the canvas, over everything composited so far.
TSerr CanvasComposite::DrawShadow()
{
    // The flush runs before any foreground test, so the layers below reach the canvas even when no
    // foreground is drawn.
    Flush();
    std::shared_ptr<ForegroundImageLayer> const foreground = m_manager->GetForeground(m_manager->CurrentForegroundId());
    std::shared_ptr<ForegroundImageLayerList> const foregrounds = m_manager->ForegroundLayerList();
    if (!foreground || !foregrounds || !foregrounds->IsEnabled() || foreground->IsOffline())
        return TSSuccess;
    // The foreground is refreshed before the matte-view return, so DrawForeground queues a current
    // image in either view.
    Refresh(foreground);
    if (m_state.m_matteView)
        return TSSuccess;

    std::shared_ptr<ForegroundImageLayerSettings> const settings = m_manager->GetForegroundSettings();
    auto const shadow =
        settings ? FirstOfType<ShadowCastFilterItem>(settings->Filters(), FilterItemShadowCast) : nullptr;
    if (!shadow)
        return TSSuccess;
    if (!shadow->IsEnabled()) {
        // A disabled shadow frees the shadow images at every scale. The next enabled draw makes
        // them again.
        m_state.m_shadowImages.clear();
        return TSSuccess;
    }

    RenderImagePtr const keyed = m_state.m_keyedImages.value(m_factor);
    // Made from the keyed image on first use at this factor, then kept in the shadow map.
    RenderImagePtr shadowImage = m_state.m_shadowImages.value(m_factor);
    if (!shadowImage) {
        try {
            if (!keyed)
                throw std::runtime_error("No keyed image");
            shadowImage = CreateRenderCache(keyed, m_state.m_pixelOrder);
            m_state.m_shadowImages.insert(m_factor, shadowImage);
        } catch (std::exception const& e) {
            // A missing keyed image throws here and comes back as TSImageStoreFailed, and running
            // out of memory comes back as TSOutOfMemory. Run returns either status unchanged.
            return kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                              : TSImageStoreFailed;
        }
    }

    // A missing flag counts as stale, so the first draw at a factor always rebuilds the shadow
    // image.
    if (!m_state.m_shadowValid.value(m_factor, false)) {
        helper::RenderTransforms(keyed, shadowImage, QTransform(), false); // the overlap copy
        if (keyed && settings->Masks().Size() > 0) {
            // The factor's downsample value scales the masks' transform, so they fit this preview
            // scale.
            double const ds = kvn::image::DownsampleValue(m_factor);
            QPainterPath const crop = helper::CreateCropPainterPath(QSize(int(keyed->Width()), int(keyed->Height())),
                                                                    settings->Keys(), QTransform());
            AlphaMaskRenderer::ApplyAlphaMasks(settings->Masks(), shadowImage, m_state.m_lookupTables,
                                               QTransform::fromScale(ds, ds), crop, m_factor);
        }
        m_state.m_shadowValid.insert(m_factor, true);
    }
    helper::RenderShadowCast(shadow, settings, shadowImage, m_canvas8, m_state.m_project, m_state.m_lookupTables,
                             m_factor, false);
    return TSSuccess;
}

// The foreground stays queued: it reaches the canvas at the next flush, above what lies below it.
void CanvasComposite::DrawForeground()
{
    std::shared_ptr<ForegroundImageLayer> const foreground = m_manager->GetForeground(m_manager->CurrentForegroundId());
    std::shared_ptr<ForegroundImageLayerList> const foregrounds = m_manager->ForegroundLayerList();
    if (!foreground || !foregrounds || !foregrounds->IsEnabled() || foreground->IsOffline())
        return;
    std::shared_ptr<ForegroundImageLayerSettings> const settings = m_manager->GetForegroundSettings();
    if (!settings)
        return;

    auto const transparency = FirstOfType<TransparencyFilterItem>(settings->Filters(), FilterItemTransparency);
    // The opacity is one minus the transparency; for example, a transparency of 0.25 gives 0.75.
    // In matte view the plain path ignores it, but the light-spill path does not.
    double const t = IsOn(transparency) ? transparency->Transparency() : 0.0;
    RenderImagePtr const layerImage = LayerImage(foreground->Id());
    if (!layerImage)
        Check(kvn::KvInvalidArgument);

    std::shared_ptr<ImageLayer> const background = m_manager->GetBackground();
    // Light spill is considered only when something lies behind the foreground: the canvas colour,
    // or a valid and enabled background.
    bool const spillConsidered =
        m_canvas->UseCanvasColor() || (background && background->IsValid() && background->IsEnabled());
    auto const spill = spillConsidered ? FirstOfType<LightSpillKeyItem>(settings->Keys(), KeyItemLightSpill) : nullptr;
    if (IsOn(spill)) {
        // A radius read from a file past the picture's larger side spreads no further.
        int const limit = int(std::min<unsigned int>(EngineDistanceLimit(m_canvas8, m_factor), INT_MAX));
        // The radius is the canvas scale times the blur, kept within the range. For example, a
        // scale of 0.5 and a blur of 40 give 20 while the limit is larger.
        int const radius = ToIntegerInRange<int>(double(m_canvas->Scale()) * spill->Blur(), INT_MIN, limit);
        Check(m_compositor.AddLightSpillLayer(layerImage, radius, 1.0 - t, spill->BlendMode(), m_factor));
        // AddLightSpillLayer bypasses Queue, so the reference is kept here.
        m_queued.push_back(layerImage);
        return;
    }
    Queue(layerImage, m_state.m_matteView ? 1.0 : 1.0 - t, kvn::image::CompositeOver);
}

// The overlay lies over everything, the effects included.
void CanvasComposite::DrawOverlay()
{
    std::shared_ptr<ImageLayer> const overlay = m_manager->GetOverlay();
    if (!overlay || !IsDrawable(*overlay))
        return;
    // The queue still holds layers that Run already rendered. Clearing it stops them being
    // composited a second time over the effects.
    Check(m_compositor.ClearRenderQueue());
    m_queued.clear();
    Refresh(overlay);
    Queue(LayerImage(overlay->Id()), 1.0, kvn::image::CompositeOverCopy);
    Check(m_compositor.Render());
}

} // namespace

TSerr RenderProcessor::RenderCanvasImage(KvDownsampleFactor factor, QImage& picture)
{
    // Without d, an image for the factor or a project, the render is refused and the picture is
    // left untouched.
    if (!d)
        return TSCanvasRenderRefused;
    RenderImagePtr const canvasImage = d->m_canvasImages.value(factor);
    if (!canvasImage || !d->m_project)
        return TSCanvasRenderRefused;
    try {
        CanvasComposite composite(*this, *d, factor, canvasImage);
        // A status from the composite, such as a shadow image that could not be made, returns with
        // the picture untouched.
        if (TSerr const status = composite.Run(); status != TSSuccess)
            return status;
        // The picture shares the canvas pixels, so the next render at this factor rewrites them in
        // place.
        picture = PictureOver(canvasImage);
        return TSSuccess;
    } catch (std::exception const& e) {
        // Any other exception falls through to the cleared picture below.
        if (kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory)
            return TSOutOfMemory;
    }
    // A failed composite hands out a picture of its own, cleared, never the half-drawn canvas.
    QImage cleared(int(canvasImage->Width()), int(canvasImage->Height()), QImage::Format_ARGB32);
    // If that allocation fails, the caller gets a null image. Otherwise every byte is zero, which
    // is transparent black.
    if (!cleared.isNull())
        std::memset(cleared.bits(), 0, std::size_t(cleared.sizeInBytes()));
    picture = cleared;
    return TSCanvasRenderRefused;
}

} // namespace tsr::app
