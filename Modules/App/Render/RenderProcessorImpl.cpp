/*
 * Builds the render state from a project, a channel order and the window rectangle, and reports
 * which cached stage a layer's render starts from. The constructor sizes the alpha mask renderer
 * and the canvas cache from that one rectangle. ValidLayerLevel tests a layer's stage flags in a
 * fixed order per layer type through the two IsValid reads, which never add hash entries.
 */
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"

#include <climits>
#include <utility>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;

namespace {

// Width and height of the rectangle as the mask renderer's buffers take them; an invalid
// rectangle is refused later by CreateWindowCache, so any value will do for it here.
unsigned int Side(int low, int high)
{
    // Worked in 64 bits so right minus left plus one cannot overflow; a QRect from 0 to 1919 gives
    // 1920, and a non-positive or oversized span gives 0.
    qint64 const side = qint64(high) - low + 1;
    return side > 0 && side <= qint64(UINT_MAX) ? unsigned(side) : 0U;
}

} // namespace

RenderProcessorImpl::RenderProcessorImpl(std::shared_ptr<Project> project, kvn::image::KvPixelChannelOrder order,
                                         QRect const& rect)
    : m_project(std::move(project))
    , m_pixelOrder(order)
    , m_windowCacheRect(rect)
    , m_matteView(false)
    , m_alphaMaskRenderer(std::make_shared<AlphaMaskRenderer>(Side(rect.left(), rect.right()),
                                                              Side(rect.top(), rect.bottom()),
                                                              kvn::image::KvDownsampleQuarter))
    , m_lookupTables(true)
    , m_canvasImages(CreateWindowCache(rect, order))
{
}

RenderProcessorImpl::~RenderProcessorImpl() = default;

bool RenderProcessorImpl::IsValid(ValidityFlags const& flags, KvDownsampleFactor factor) const
{
    // value() with a false default reads a missing factor as clear without inserting it.
    return flags.value(factor, false);
}

bool RenderProcessorImpl::IsValid(LayerValidityFlags const& flags, QUuid const& id, KvDownsampleFactor factor) const
{
    // Unlike operator[], constFind leaves the outer hash unchanged for a layer that has no flags
    // yet; such a layer reads as clear.
    auto const layer = flags.constFind(id);
    return layer != flags.constEnd() && layer->value(factor, false);
}

RenderLevel RenderProcessorImpl::ValidLayerLevel(std::shared_ptr<ImageLayer> const& layer, RenderLevel requested,
                                                 KvDownsampleFactor factor) const
{
    // Without a layer there is no flag to read, so the request stands.
    if (!layer)
        return requested;
    QUuid const& id = layer->Id();
    switch (layer->Type()) {
    // Stages are tried from key upward and the first set flag below the request wins; a request at
    // MaskLevel with the key flag clear and the transform flag set returns TransformLevel. Key and
    // mask flags are shared, transform and filter flags are per id.
    case LayerTypeForeground:
        if (requested > KeyLevel && IsValid(m_keyValid, factor))
            return KeyLevel;
        if (requested > TransformLevel && IsValid(m_transformValid, id, factor))
            return TransformLevel;
        if (requested > FilterLevel && IsValid(m_filterValid, id, factor))
            return FilterLevel;
        if (requested > MaskLevel && IsValid(m_maskValid, factor))
            return MaskLevel;
        return requested;
    case LayerTypeBackground:
        if (requested > TransformLevel && IsValid(m_transformValid, id, factor))
            return TransformLevel;
        if (requested > FilterLevel && IsValid(m_filterValid, id, factor))
            return FilterLevel;
        return requested;
    // Overlay and extra image layers keep only a transform flag.
    case LayerTypeOverlay:
    case LayerTypeImage:
        if (requested > TransformLevel && IsValid(m_transformValid, id, factor))
            return TransformLevel;
        return requested;
    }
    // Reached only for a type value outside the cases above.
    return requested;
}

} // namespace tsr::app
