/*
 * Turns a decoded picture into the pixel caches that rendering reads, and resets the processor's
 * per-layer state when a layer gets a new picture. CreateImageCache converts the picture to ARGB32
 * and turns it upright from the camera orientation stored with the layer's file. It then copies it
 * into engine images keyed by downsample factor, full size and optionally quarter size. For a
 * foreground layer it also detects the key colour from the full copy. SetLayer calls it, rebuilds
 * the window caches, and clears the validity flags that the layer's type uses, so the next render
 * recomputes them. It turns any exception into a status code.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/EXIF.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Render/RenderCaches.h"
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "KvCommon/KvSystem.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;
using kvn::image::KvImage8;
using kvn::image::KvPixelChannelOrder;

namespace {

// These two factors are the keys of every ImageCache built here and of the processor's keyed
// images.
constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

// A null result from the conversion is treated as a failed allocation, so the caller's handler
// sees std::bad_alloc rather than an empty image.
QImage ToArgb32(QImage const& picture)
{
    QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    if (converted.isNull() || !converted.constBits())
        throw std::bad_alloc();
    return converted;
}

// The picture's bytes as they lie in memory: an ARGB32 pixel is blue, green, red, alpha on the
// little-endian machines we run on, which is channel order 1.
std::shared_ptr<KvImage8> CopyPixels(QImage const& argb, KvPixelChannelOrder order)
{
    // The target is filled as packed rows of width x 4 bytes, copied one scanline at a time from
    // the QImage.
    auto image = std::make_shared<KvImage8>(unsigned(argb.width()), unsigned(argb.height()), order, false);
    std::size_t const rowBytes = std::size_t(argb.width()) * 4;
    unsigned char* target = image->Buffer();
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(target + std::size_t(y) * rowBytes, argb.constScanLine(y), rowBytes);
    return image;
}

// A quarter of the width, truncated, by the nearest pixel. Pictures narrower than 4 pixels, or so
// flat that the proportional height rounds to 0, still get a picture of at least 1 x 1.
QImage QuarterOf(QImage const& argb)
{
    // For example, a width of 1003 gives 250.75, truncated to 250; a width of 3 gives 0.75, which
    // becomes 0 and then 1.
    int const width = std::max(1, int(std::trunc(argb.width() * kvn::image::DownsampleValue(kQuarter))));
    QImage quarter = argb.scaledToWidth(width, Qt::FastTransformation);
    // Example: 1000 x 1 scaled to width 250 has a proportional height of 0.25, so scaledToWidth
    // gives nothing; the fallback asks for max(1, qRound(0.25)) = 1 row.
    if (quarter.isNull()) {
        int const height = std::max(1, qRound(qreal(argb.height()) * width / argb.width()));
        quarter = argb.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return ToArgb32(quarter);
}

} // namespace

ImageCache CreateImageCache(std::shared_ptr<ImageLayer> const& layer, QImage const& picture,
                            KvPixelChannelOrder order, bool withQuarter)
{
    // A null picture means the picture could not be decoded; the exception is caught by SetLayer's
    // handler.
    if (picture.isNull())
        throw std::runtime_error("Cannot load image");
    QImage argb = ToArgb32(picture);

    // Cameras record how they were held; the picture is turned upright here. Half turns and
    // mirrored orientations are left as decoded.
    switch (EXIF::CameraOrientation(layer->Path())) {
    case 6:
        argb = ToArgb32(argb.transformed(QTransform().rotate(90), Qt::SmoothTransformation));
        break;
    case 8:
        argb = ToArgb32(argb.transformed(QTransform().rotate(-90), Qt::SmoothTransformation));
        break;
    default:
        break;
    }

    // The full copy is kept in a local as well, because key colour detection needs it after
    // insertion.
    ImageCache cache;
    if (withQuarter)
        cache.insert(kQuarter, CopyPixels(QuarterOf(argb), order));
    std::shared_ptr<KvImage8> const full = CopyPixels(argb, order);
    cache.insert(kFull, full);

    // Only foregrounds are keyed. Detection runs on the full-size copy using every CPU core, and
    // green is the value passed in before detection.
    if (layer->Type() == LayerTypeForeground) {
        kvn::image::KvKeyColor color = kvn::image::KvKeyColorGreen;
        kvn::image::AutoDetectKeyColor(full.get(), kvn::KvSystem::GetCPUCoreCount(), &color);
        layer->SetDominantKeyColor(color);
    }
    return cache;
}

// A processor without private data reports a store failure, and a null layer reports "not drawn".
// Either way nothing is touched.
TSerr RenderProcessor::SetLayer(std::shared_ptr<ImageLayer> const& layer, QImage const& picture)
{
    if (!d)
        return TSImageStoreFailed;
    if (!layer)
        return TSLayerTypeNotDrawn;
    try {
        QUuid const& id = layer->Id();
        QRect const& rect = d->m_windowCacheRect;
        KvPixelChannelOrder const order = d->m_pixelOrder;

        // The layer's window cache is replaced before the type is checked, so an unknown type
        // still gets a fresh entry before returning TSLayerTypeNotDrawn.
        d->m_layerImages[id] = CreateWindowCache(rect, order);
        switch (layer->Type()) {
        case LayerTypeForeground: {
            // The keyed, shadow, work and alpha caches and the key, mask and shadow flags are not
            // indexed by layer id. A new foreground therefore replaces them, and every flag set
            // false makes the next render redo keying, mask and shadow.
            d->m_sourceImages[id] = CreateImageCache(layer, picture, order, true);
            ImageCache const& source = d->m_sourceImages[id];
            d->m_keyedImages[kFull] = CreateRenderCache(source.value(kFull), order);
            // The quarter entry exists because CreateImageCache was called with withQuarter true.
            d->m_keyedImages[kQuarter] = CreateRenderCache(source.value(kQuarter), order);
            d->m_shadowImages.clear();
            d->m_foregroundWorkImages = CreateWindowCache(rect, order);
            d->m_alphaWindowCache = CreateAlphaWindowCache(rect);
            d->m_transformedImages[id] = CreateWindowCache(rect, order);
            d->m_filterValid[id] = CreateBoolHash(false);
            d->m_transformValid[id] = CreateBoolHash(false);
            d->m_keyValid = CreateBoolHash(false);
            d->m_maskValid = CreateBoolHash(false);
            d->m_shadowValid = CreateBoolHash(false);
            break;
        }
        // Backgrounds are not keyed, so only their transformed cache and their filter and
        // transform flags are reset.
        case LayerTypeBackground:
            d->m_sourceImages[id] = CreateImageCache(layer, picture, order, true);
            d->m_transformedImages[id] = CreateWindowCache(rect, order);
            d->m_filterValid[id] = CreateBoolHash(false);
            d->m_transformValid[id] = CreateBoolHash(false);
            break;
        // Overlay and image layers keep no transformed window cache or filter flag here; only the
        // source and the transform flag are renewed.
        case LayerTypeOverlay:
        case LayerTypeImage:
            d->m_sourceImages[id] = CreateImageCache(layer, picture, order, true);
            d->m_transformValid[id] = CreateBoolHash(false);
            break;
        default:
            return TSLayerTypeNotDrawn;
        }
        return TSSuccess;
    } catch (std::exception const& e) {
        return kvn::ConvertExceptionToKverr(e, kvn::KvRuntimeError) == kvn::KvOutOfMemory ? TSOutOfMemory
                                                                                          : TSImageStoreFailed;
    }
}

} // namespace tsr::app
