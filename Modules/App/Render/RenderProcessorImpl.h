#pragma once

#include "Modules/App/Render/RenderCaches.h"
#include "Modules/App/Render/RenderLevel.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <QRect>
#include <QUuid>

#include <memory>

class QImage;

namespace tsr::app {

class AlphaMaskRenderer;
class ImageLayer;
class Project;

// The state of a RenderProcessor: the project, the caches of every render stage at the two
// preview factors (0 and 3) and their validity flags. Each render step of the processor lives in a
// source of its own and works on these fields directly.
//
// The tables without a layer key (keyed, shadow and work images, alpha window cache, key, mask and
// shadow flags) belong to the current foreground: the one that last received its picture. A flag
// that a table does not hold reads as false; read flags and images with value() or find() so that
// a lookup adds no entry.
class RenderProcessorImpl {
public:
    // Fields are built in declaration order. Throws std::runtime_error "Invalid screen dimensions"
    // for an invalid rectangle and std::bad_alloc when memory runs out.
    RenderProcessorImpl(std::shared_ptr<Project> project, kvn::image::KvPixelChannelOrder order, QRect const& rect);
    ~RenderProcessorImpl();
    RenderProcessorImpl(RenderProcessorImpl const&) = delete;
    RenderProcessorImpl& operator=(RenderProcessorImpl const&) = delete;

    // The stage from which a render requested at `requested` starts: the lowest stage below the
    // request whose flag is set at the factor (set, not clear), else the request itself.
    RenderLevel ValidLayerLevel(std::shared_ptr<ImageLayer> const& layer, RenderLevel requested,
                                kvn::image::KvDownsampleFactor factor) const;

    // Draws the enabled text items of the foreground's settings onto the export picture, placed
    // inside the margin; defined in the source of the text step. (The canvas, export and crop
    // transforms are the free functions of the render steps.)
    void RenderTextItems(QImage& picture, int margin, QUuid const& foregroundId) const;

    // Flag reads that add no entry.
    bool IsValid(ValidityFlags const& flags, kvn::image::KvDownsampleFactor factor) const;
    bool IsValid(LayerValidityFlags const& flags, QUuid const& id, kvn::image::KvDownsampleFactor factor) const;

    std::shared_ptr<Project> m_project;
    kvn::image::KvPixelChannelOrder m_pixelOrder;
    QRect m_windowCacheRect;
    bool m_matteView = false;
    std::shared_ptr<AlphaMaskRenderer> m_alphaMaskRenderer;
    kvn::KvLookupTables m_lookupTables; // complete from construction on; only read afterwards

    LayerImageCache m_sourceImages;      // per layer: its picture; factor 0 full size, 3 a quarter
    ImageCache m_canvasImages;           // the composed preview canvas; never replaced
    LayerImageCache m_layerImages;       // per layer: the finished window image
    LayerImageCache m_transformedImages; // background and foreground: the transform stage's output
    ImageCache m_keyedImages;            // current foreground after the key stage, source size
    ImageCache m_shadowImages;           // masked copy of the keyed foreground, input of the shadow
    ImageCache m_foregroundWorkImages;   // current foreground's window work image of the spill pass
    AlphaWindowCache m_alphaWindowCache; // current foreground's window-size coverage buffers

    LayerValidityFlags m_transformValid;
    LayerValidityFlags m_filterValid; // background and foreground
    ValidityFlags m_keyValid;         // current foreground
    ValidityFlags m_maskValid;        // current foreground
    ValidityFlags m_shadowValid;      // current foreground's m_shadowImages
};

} // namespace tsr::app
