#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QHash>
#include <QUuid>

#include <memory>

class QImage;
class QRect;

namespace kvn::image {
class KvAbstractImage;
}

namespace tsr::app {

class AlphaMask;
class ImageLayer;

// The tables of the render caches. Only two preview factors ever appear as keys: 0 (full window
// size) and 3 (a quarter). Tables share images by pointer; replacing an entry never copies pixels.
using RenderImagePtr = std::shared_ptr<kvn::image::KvAbstractImage>;
using ImageCache = QHash<kvn::image::KvDownsampleFactor, RenderImagePtr>;
using LayerImageCache = QHash<QUuid, ImageCache>;
using ValidityFlags = QHash<kvn::image::KvDownsampleFactor, bool>;
using LayerValidityFlags = QHash<QUuid, ValidityFlags>;
using AlphaWindowCache = QHash<kvn::image::KvDownsampleFactor, std::shared_ptr<AlphaMask>>;

// {factor 0: value, factor 3: value}.
ValidityFlags CreateBoolHash(bool value);

// A zero-filled image of the source's width and height in the given order. The source must exist.
RenderImagePtr CreateRenderCache(RenderImagePtr const& source, kvn::image::KvPixelChannelOrder order);

// {0: zero-filled image of the rectangle's size, 3: zero-filled image of a quarter of it, rounded
// up}. Throws std::runtime_error "Invalid screen dimensions" for an invalid rectangle and
// std::bad_alloc when the images cannot be allocated.
ImageCache CreateWindowCache(QRect const& rect, kvn::image::KvPixelChannelOrder order);

// The coverage buffers of the window: zero-filled, of the window images' sizes at 0 and 3.
// Throws as CreateWindowCache.
AlphaWindowCache CreateAlphaWindowCache(QRect const& rect);

// The source images of a layer's picture: {0: the picture in 32-bit ARGB turned upright by the
// EXIF orientation 6 or 8 of the layer's file, 3: the same scaled to a quarter of its width by the
// nearest pixel (only when withQuarter is set), never narrower or lower than 1 pixel}. For a
// foreground it also detects the picture's dominant screen colour and stores it on the layer.
// Throws std::runtime_error "Cannot load image" for a null picture, std::bad_alloc when memory
// runs out, and the runtime errors of the colour detection's worker threads.
ImageCache CreateImageCache(std::shared_ptr<ImageLayer> const& layer, QImage const& picture,
                            kvn::image::KvPixelChannelOrder order, bool withQuarter);

} // namespace tsr::app
