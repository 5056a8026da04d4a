/*
 * Carries the render processor's construction, accessors, stage-flag bookkeeping and layer
 * removal. Every call goes through the implementation object d, which holds the cached images and
 * the validity maps. When the constructor failed, d stays null, and each method then falls back to
 * a default, does nothing, or returns a failure status. IsCacheValid reads the flags that a
 * layer's type owns and SetCacheValid writes them. RemoveLayer drops a layer's images and clears
 * the flags that depended on them, so the next paint renders those stages again.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "KvImageEngine/Core/KvEngineStatus.h"

#include <exception>
#include <new>
#include <utility>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;

namespace {

// The two preview scales whose flags RemoveLayer clears together.
constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

} // namespace

RenderProcessor::RenderProcessor(std::shared_ptr<Project> project, kvn::image::KvPixelChannelOrder order,
                                 QRect const& windowCacheRect, TSerr& status)
{
    // The caller is in another library: what building the caches throws becomes a status here.
    try {
        // If building the caches throws, d is never assigned. Every later call then sees a null d.
        d = std::make_unique<RenderProcessorImpl>(std::move(project), order, windowCacheRect);
        status = TSSuccess;
    } catch (std::exception const& e) {
        // Only running out of memory is told apart from other failures. Any other exception,
        // including one the engine cannot classify, becomes TSImageStoreFailed.
        status = kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                            : TSImageStoreFailed;
    } catch (...) {
        status = TSImageStoreFailed;
    }
}

RenderProcessor::~RenderProcessor() = default;

kvn::image::KvPixelChannelOrder RenderProcessor::PixelOrder() const
{
    // Without d, the BGRA order is reported.
    return d ? d->m_pixelOrder : kvn::image::KvChannelOrderBGRA;
}

QRect const& RenderProcessor::WindowCacheRect() const
{
    // A function-local static keeps the returned reference valid after the call. Without d, it is
    // an empty (null) QRect.
    static QRect const none;
    return d ? d->m_windowCacheRect : none;
}

void RenderProcessor::EnableMatteView(bool enable)
{
    if (d)
        d->m_matteView = enable;
}

void RenderProcessor::RemoveMaskCache(QUuid const& maskId)
{
    if (d)
        d->m_alphaMaskRenderer->RemoveMaskCache(maskId);
}

void RenderProcessor::InvalidateMaskCache(QUuid const& maskId)
{
    if (d)
        d->m_alphaMaskRenderer->InvalidateMaskCache(maskId);
}

void RenderProcessor::InvalidateAllMaskCache()
{
    if (d)
        d->m_alphaMaskRenderer->InvalidateAllMaskCache();
}

void RenderProcessor::InvalidateShadowCache(KvDownsampleFactor factor)
{
    // The insert overwrites any earlier entry, so only this factor's shadow is marked stale. The
    // canvas composite rebuilds it on its next draw.
    if (d)
        d->m_shadowValid.insert(factor, false);
}

bool RenderProcessor::IsCacheValid(std::shared_ptr<ImageLayer> const& layer, KvDownsampleFactor factor,
                                   RenderLevel& restart)
{
    if (!d || !layer)
        return true; // nothing that could be rendered
    QUuid const& id = layer->Id();
    bool valid = true;
    // Each failing check overwrites restart, so the last failing check decides the stage.
    auto check = [&](bool flag, RenderLevel stage) {
        if (!flag) {
            valid = false;
            restart = stage;
        }
    };
    // The last clear flag checked names the restart stage: for a foreground the key stage wins,
    // then the filter stage, then the transform stage, then the masks.
    switch (layer->Type()) {
    // For example, if the mask and filter flags are clear, the mask check sets MaskLevel and the
    // filter check then replaces it with FilterLevel. The result is false with FilterLevel.
    case LayerTypeForeground:
        // The mask and key flags are looked up by factor alone, not by layer id.
        check(d->IsValid(d->m_maskValid, factor), MaskLevel);
        check(d->IsValid(d->m_transformValid, id, factor), TransformLevel);
        check(d->IsValid(d->m_filterValid, id, factor), FilterLevel);
        check(d->IsValid(d->m_keyValid, factor), KeyLevel);
        break;
    case LayerTypeBackground:
        check(d->IsValid(d->m_transformValid, id, factor), TransformLevel);
        check(d->IsValid(d->m_filterValid, id, factor), FilterLevel);
        break;
    case LayerTypeOverlay:
    case LayerTypeImage:
        check(d->IsValid(d->m_transformValid, id, factor), TransformLevel);
        break;
    }
    // If every check passed, restart keeps whatever value the caller put in.
    return valid;
}

void RenderProcessor::SetCacheValid(std::shared_ptr<ImageLayer> const& layer, int level, KvDownsampleFactor factor,
                                    bool value)
{
    if (!d || !layer)
        return;
    QUuid const& id = layer->Id();
    LayerType const type = layer->Type();
    // Each type owns only some stages. For example, a background asked for KeyLevel writes
    // nothing, and an unknown type writes no flag at all.
    bool const foreground = type == LayerTypeForeground;
    bool const filtered = foreground || type == LayerTypeBackground;
    bool const known = filtered || type == LayerTypeOverlay || type == LayerTypeImage;
    switch (level) {
    case KeyLevel:
        if (foreground)
            d->m_keyValid.insert(factor, value);
        break;
    case TransformLevel:
        if (known)
            d->m_transformValid[id].insert(factor, value);
        break;
    case FilterLevel:
        if (filtered)
            d->m_filterValid[id].insert(factor, value);
        break;
    case MaskLevel:
        if (foreground)
            d->m_maskValid.insert(factor, value);
        break;
    default:
        break;
    }
}

TSerr RenderProcessor::RemoveLayer(std::shared_ptr<ImageLayer> const& layer)
{
    // Without d this reports a store failure; a null layer reports TSLayerTypeNotDrawn.
    if (!d)
        return TSImageStoreFailed;
    if (!layer)
        return TSLayerTypeNotDrawn;
    QUuid const& id = layer->Id();
    switch (layer->Type()) {
    case LayerTypeForeground:
        // The keyed, work, shadow and alpha window images are stored by factor only, so removing a
        // foreground drops them at every scale.
        d->m_keyedImages.clear();
        d->m_foregroundWorkImages.clear();
        d->m_transformedImages.remove(id);
        d->m_shadowImages.clear();
        d->m_alphaWindowCache.clear();
        // The layer is still whole here, so SetCacheValid can read its type and clear the key flag
        // at both scales.
        SetCacheValid(layer, KeyLevel, kFull, false);
        SetCacheValid(layer, KeyLevel, kQuarter, false);
        // Every layer goes stale at its transform and filter stages, not only this foreground.
        d->m_filterValid.clear();
        d->m_transformValid.clear();
        break;
    case LayerTypeBackground:
        d->m_transformedImages.remove(id);
        // Only the transform flag is cleared. Refresh in the canvas composite then restarts a
        // background with a stale transform from the transform stage.
        SetCacheValid(layer, TransformLevel, kFull, false);
        SetCacheValid(layer, TransformLevel, kQuarter, false);
        break;
    case LayerTypeOverlay:
    case LayerTypeImage:
        SetCacheValid(layer, TransformLevel, kFull, false);
        SetCacheValid(layer, TransformLevel, kQuarter, false);
        break;
    default:
        return TSLayerTypeNotDrawn;
    }
    // Only the handled types reach this point. An unknown type has already returned, and its
    // images are left in place.
    d->m_sourceImages.remove(id);
    d->m_layerImages.remove(id);
    return TSSuccess;
}

} // namespace tsr::app
