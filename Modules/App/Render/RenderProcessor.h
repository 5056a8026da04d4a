#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QRect>
#include <QUuid>

#include <memory>

class QImage;

namespace tsr::app {

class ImageLayer;
class Project;
class RenderProcessorImpl;

// The render pipeline of one project. It keeps, between one canvas paint and the next, the image
// of every render stage of every layer at two preview scales (factor 0, full window size, and
// factor 3, a quarter of it) with one validity flag per stage, layer and scale, so that an edit
// makes only the affected stages stale and the next paint renders only those again.
//
// It belongs to the GUI thread: no two operations may run on one object at the same time, except
// CompositeOntoWhite, which only reads the blend tables. Status codes, never exceptions, leave it.
class RenderProcessor {
public:
    // Builds the caches for the window cache rectangle (the primary screen's geometry) in the given
    // channel order (the program passes 1). status becomes 0 when the object was built, 44 for a
    // rectangle whose right edge lies left of its left edge or whose bottom lies above its top, 55
    // when memory ran out. An object whose status was not 0 holds nothing: it must only be
    // released; its operations do nothing and report failure.
    RenderProcessor(std::shared_ptr<Project> project, kvn::image::KvPixelChannelOrder order, QRect const& windowCacheRect,
                    TSerr& status);
    virtual ~RenderProcessor();
    RenderProcessor(RenderProcessor const&) = delete;
    RenderProcessor& operator=(RenderProcessor const&) = delete;

    kvn::image::KvPixelChannelOrder PixelOrder() const;
    // Exactly the rectangle given to the constructor.
    QRect const& WindowCacheRect() const;

    // Takes effect at the next render; invalidates nothing (whoever switches it invalidates).
    void EnableMatteView(bool enable);

    // Forwards to the mask renderer's coverage cache.
    void RemoveMaskCache(QUuid const& maskId);
    void InvalidateMaskCache(QUuid const& maskId);
    void InvalidateAllMaskCache();

    void InvalidateShadowCache(kvn::image::KvDownsampleFactor factor);

    // True when every stage flag of the layer's type is set at the factor; otherwise false with
    // restart set to the stage from which the layer must be rendered again. A layer of another type
    // (or no layer) has nothing to render: true, restart untouched.
    bool IsCacheValid(std::shared_ptr<ImageLayer> const& layer, kvn::image::KvDownsampleFactor factor,
                      RenderLevel& restart);
    // Stores value into the flag of that stage; a level the layer's type does not have is ignored.
    void SetCacheValid(std::shared_ptr<ImageLayer> const& layer, int level, kvn::image::KvDownsampleFactor factor,
                       bool value);
    // Drops the layer's images and marks what depended on them stale: 0, or 40 for a type outside 0..3.
    TSerr RemoveLayer(std::shared_ptr<ImageLayer> const& layer);

    // Layer intake: the layer's source images, window images and (foreground) keyed and work images,
    // every stage flag of it cleared; a foreground becomes the current one and gets its screen
    // colour detected. 0; 40 for a type outside 0..3; 55 out of memory; 44 for any other failure.
    TSerr SetLayer(std::shared_ptr<ImageLayer> const& layer, QImage const& picture);

    // Render steps.
    TSerr RenderLayer(std::shared_ptr<ImageLayer> const& layer, RenderLevel level, kvn::image::KvDownsampleFactor factor);
    TSerr RenderCanvasImage(kvn::image::KvDownsampleFactor factor, QImage& picture);
    TSerr RenderExportImage(QUuid const& foregroundId, QImage& picture);

    // Around an export run: the intermediate caches are freed before it and rebuilt, stale and
    // zero-filled, after it (0; 55 out of memory; 44 any other failure).
    void RemoveCacheBeforeExport();
    TSerr RestoreCacheAfterExport();
    // The picture laid over opaque white; every alpha becomes 255. Safe to call from several
    // threads at once on different pictures.
    void CompositeOntoWhite(QImage& picture);

private:
    friend class RenderProcessorInspector; // the tests' view of the caches

    std::unique_ptr<RenderProcessorImpl> d;
};

} // namespace tsr::app
