#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QMap>
#include <QUuid>

#include <memory>

class QImage;
class QPainterPath;
class QTransform;

namespace kvn {
class KvLookupTables;
}
namespace kvn::image {
class KvAbstractImage;
}

namespace tsr::app {

class AlphaMask;
class Mask;
class MaskList;

// Turns a foreground's masks into feathered 8-bit coverage and combines it into the alpha channel
// of an image, on every processor core.
//
// The preview keeps one cache entry per mask id, with a buffer of the window size and one of the
// quarter preview size, each redrawn only after it was invalidated; the pipeline forwards the
// application's invalidations here. The cache belongs to the thread that renders the preview.
// The uncached entry points (the shadow source and the export) keep no state and may run on any
// thread, as long as their image is not shared.
//
// Coverage after FeatherMask, with c the blurred outline (255 inside):
//   remove masks:           c everywhere
//   retain, not inverted:   255 - c inside the crop region, 255 outside
//   retain, inverted:       c inside the crop region, 255 outside
// and the combination into an image's alpha A with the coverage byte m:
//   retain:                 max(A, 255 - m)
//   remove, not inverted:   min(A, 255 - m)
//   remove, inverted:       min(A, m)
// so a retain mask gives back alpha inside its outline but never outside the crop region, and a
// remove mask takes alpha away inside its outline everywhere.
class AlphaMaskRenderer {
public:
    using ImagePtr = std::shared_ptr<kvn::image::KvAbstractImage>;

    // The size of the full-size cache buffers (the window cache) and the factor of the small ones.
    AlphaMaskRenderer(unsigned int width, unsigned int height, kvn::image::KvDownsampleFactor factor);
    ~AlphaMaskRenderer();

    AlphaMaskRenderer(AlphaMaskRenderer const&) = delete;
    AlphaMaskRenderer& operator=(AlphaMaskRenderer const&) = delete;

    // The preview's mask stage: image is the window image at factor (0, or the quarter size at 3),
    // transform maps mask coordinates to its pixels, cropPath is the region the crop key leaves in
    // the same pixels. Each mask's coverage comes from the cache and is drawn only when stale; its
    // feather is scaled by |Mask::Scale| * Mask::Zoom * DownsampleValue(factor).
    void ApplyCachedAlphaMasks(MaskList const& masks, ImagePtr const& image, kvn::KvLookupTables& tables,
                               QTransform const& transform, QPainterPath const& cropPath,
                               kvn::image::KvDownsampleFactor factor);
    // Draws every mask afresh at the image's size; the feather is scaled by DownsampleValue(factor).
    static void ApplyAlphaMasks(MaskList const& masks, ImagePtr const& image, kvn::KvLookupTables& tables,
                                QTransform const& transform, QPainterPath const& cropPath,
                                kvn::image::KvDownsampleFactor factor);
    // The full-size export: as ApplyAlphaMasks with the feather unscaled.
    static void ApplyExportAlphaMasks(MaskList const& masks, ImagePtr const& image, kvn::KvLookupTables& tables,
                                      QTransform const& transform, QPainterPath const& cropPath);

    // Fills the mask's outline (closed, odd-even, antialiased) in opaque black into picture, which
    // callers hand in transparent, so its alpha becomes the coverage. Mask::IsClosed is not looked at.
    static void RenderMask(std::shared_ptr<Mask> const& mask, std::shared_ptr<QImage> const& picture,
                           QTransform const& transform);
    // Blurs the picture's alpha by |radius| (limited to the picture's larger side) and, for a retain
    // mask, turns it into the retain form confined to cropPath (see above). False when the blur
    // could not run; the picture is then left without the retain step.
    static bool FeatherMask(int radius, std::shared_ptr<QImage> const& picture, kvn::KvLookupTables& tables,
                            bool remove, bool inverted, QPainterPath const& cropPath);
    // Copies the picture's alpha into the buffer over the part both cover; the rest of the buffer
    // keeps its bytes.
    static void CreateAlphaMaskCache(std::shared_ptr<AlphaMask> const& alphaMask,
                                     std::shared_ptr<QImage> const& picture);
    // Combines the coverage into the image's alpha over the part both cover, one band of rows per
    // processor core. False when a worker could not be started or joined (the bands that ran are
    // combined), or when the image is not an 8-bit image.
    static bool CompositeMask(std::shared_ptr<AlphaMask> alphaMask, ImagePtr const& image, bool remove,
                              bool inverted);

    // Cache maintenance; ids without an entry are ignored and get none.
    void InvalidateAllMaskCache();
    void InvalidateMaskCache(QUuid const& id);
    void RemoveMaskCache(QUuid const& id);
    // Whether the cache holds an entry for the mask id, current or not.
    bool HasMaskCache(QUuid const& id) const;

private:
    struct CacheData {
        bool fullValid = false;
        bool quarterValid = false;
        std::shared_ptr<AlphaMask> fullMask;
        std::shared_ptr<AlphaMask> quarterMask;
    };

    std::shared_ptr<CacheData> CacheEntry(QUuid const& id);

    double m_downsampleValue;
    QMap<QUuid, std::shared_ptr<CacheData>> m_maskCache;
    unsigned int m_cacheWidth;
    unsigned int m_cacheHeight;
};

} // namespace tsr::app
