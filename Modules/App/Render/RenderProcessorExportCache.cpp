#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderCaches.h"
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageFunctions.h"

#include <QImage>

#include <exception>
#include <new>
#include <stdexcept>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;

namespace {

constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

} // namespace

void RenderProcessor::RemoveCacheBeforeExport()
{
    if (!d)
        return;
    // The export render reads only the source images; the flags stay as they are until the rebuild.
    d->m_layerImages.clear();
    d->m_transformedImages.clear();
    d->m_keyedImages.clear();
    d->m_shadowImages.clear();
    d->m_foregroundWorkImages.clear();
    d->m_alphaWindowCache.clear();
}

TSerr RenderProcessor::RestoreCacheAfterExport()
{
    if (!d)
        return TSImageStoreFailed;
    try {
        std::shared_ptr<LayerManager> const manager = d->m_project ? d->m_project->GetLayerManager() : nullptr;
        std::shared_ptr<ImageLayerList> const layers = manager ? manager->LayerList() : nullptr;
        if (!layers)
            return TSSuccess;
        QRect const& rect = d->m_windowCacheRect;
        kvn::image::KvPixelChannelOrder const order = d->m_pixelOrder;

        QList<QUuid> const compositeOrder = layers->CompositeOrder();
        for (QUuid const& id : compositeOrder) {
            if (layers->IsForegroundId(id)) {
                QUuid const current = manager->CurrentForegroundId();
                if (current.isNull() || !manager->GetForeground(current))
                    continue;
                d->m_layerImages[current] = CreateWindowCache(rect, order);
                // A foreground whose picture never arrived has no source to size its keyed image by;
                // that factor's keyed image stays absent until SetLayer makes it.
                ImageCache const source = d->m_sourceImages.value(current);
                for (KvDownsampleFactor const factor : {kFull, kQuarter}) {
                    RenderImagePtr const image = source.value(factor);
                    if (image)
                        d->m_keyedImages[factor] = CreateRenderCache(image, order);
                    else
                        d->m_keyedImages.remove(factor);
                }
                d->m_shadowImages.clear();
                d->m_foregroundWorkImages = CreateWindowCache(rect, order);
                d->m_alphaWindowCache = CreateAlphaWindowCache(rect);
                d->m_transformedImages[current] = CreateWindowCache(rect, order);
                d->m_filterValid[current] = CreateBoolHash(false);
                d->m_transformValid[current] = CreateBoolHash(false);
                d->m_keyValid = CreateBoolHash(false);
                d->m_maskValid = CreateBoolHash(false);
                d->m_shadowValid = CreateBoolHash(false);
                continue;
            }
            std::shared_ptr<ImageLayer> const layer = manager->GetLayer(id);
            if (!layer)
                continue;
            switch (layer->Type()) {
            case LayerTypeBackground:
                d->m_layerImages[id] = CreateWindowCache(rect, order);
                d->m_transformedImages[id] = CreateWindowCache(rect, order);
                d->m_filterValid[id] = CreateBoolHash(false);
                d->m_transformValid[id] = CreateBoolHash(false);
                break;
            case LayerTypeImage:
                d->m_layerImages[id] = CreateWindowCache(rect, order);
                d->m_transformValid[id] = CreateBoolHash(false);
                break;
            default:
                break;
            }
        }
        // The overlay is drawn last and is never part of the composite order.
        if (std::shared_ptr<ImageLayer> const overlay = manager->GetOverlay()) {
            d->m_layerImages[overlay->Id()] = CreateWindowCache(rect, order);
            d->m_transformValid[overlay->Id()] = CreateBoolHash(false);
        }
        return TSSuccess;
    } catch (std::exception const& e) {
        return kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                          : TSImageStoreFailed;
    }
}

void RenderProcessor::CompositeOntoWhite(QImage& picture)
{
    if (!d || picture.isNull())
        return;
    QImage const top =
        picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    QImage white(top.size(), QImage::Format_ARGB32);
    if (top.isNull() || white.isNull())
        throw std::bad_alloc();
    white.fill(0xFFFFFFFFU);

    // Both pictures are worked on in place through wrappers; an ARGB32 pixel lies in memory as
    // blue, green, red, alpha, whatever the pipeline's own order. The picture is only read, so
    // its shared buffer is wrapped without detaching a copy.
    unsigned int const width = unsigned(top.width());
    unsigned int const height = unsigned(top.height());
    kvn::image::KvImagePtr const backdrop =
        kvn::image::CreateImage(white.bits(), width, height, kvn::image::KvChannelOrderBGRA);
    kvn::image::KvImagePtr const layer = kvn::image::CreateImage(const_cast<uchar*>(top.constBits()), width, height,
                                                                  kvn::image::KvChannelOrderBGRA);
    kvn::image::KvImageCompositor compositor(backdrop, 1.0, d->m_lookupTables, kFull);
    int status = compositor.AddLayer(layer, 1.0, kvn::image::BlendNormal, kvn::image::CompositeOverCopy);
    if (status == kvn::KvSuccess)
        status = compositor.Render();
    // A failed composite must not pass for a flattened picture: the caller's picture stays as it was.
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("Cannot composite onto white");
    picture = white;
}

} // namespace tsr::app
