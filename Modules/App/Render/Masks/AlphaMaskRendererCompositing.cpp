// The compositing half of AlphaMaskRenderer: the three ways the render stages apply a foreground's
// masks to an image, and the combination of one coverage buffer into an image's alpha.

#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Render/Masks/AlphaMask.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace tsr::app {

namespace {

using kvn::image::KvImage8;

// What every worker of one CompositeMask call shares. The shared pointers keep the buffer and the
// image alive until the last worker has been joined.
struct CompositeData {
    std::shared_ptr<AlphaMask> alphaMask;
    AlphaMaskRenderer::ImagePtr image;
    bool remove = false;
    bool inverted = false;
};

struct RaiseAlpha {
    unsigned char operator()(unsigned char alpha, unsigned char coverage) const
    {
        return std::max<unsigned char>(alpha, 255 - coverage);
    }
};
struct LowerAlphaOutside {
    unsigned char operator()(unsigned char alpha, unsigned char coverage) const
    {
        return std::min<unsigned char>(alpha, 255 - coverage);
    }
};
struct LowerAlphaInside {
    unsigned char operator()(unsigned char alpha, unsigned char coverage) const
    {
        return std::min<unsigned char>(alpha, coverage);
    }
};

// One row: pixels are four bytes with alpha last. Blocks of a fixed length, copied into locals as
// whole pixels, let the compiler turn the block loop into vector code; writing a pixel back with
// its own colour bytes is harmless because each row belongs to one worker. The tail runs one
// pixel at a time.
template <typename Combine>
void CombineRow(unsigned char* pixels, unsigned char const* coverage, unsigned int columns, Combine combine)
{
    constexpr unsigned int kBlock = 16;
    unsigned int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + kBlock <= columns; x += kBlock) {
            std::uint32_t block[kBlock];
            unsigned char mask[kBlock];
            std::memcpy(block, pixels + std::uint64_t(x) * 4, sizeof block);
            std::memcpy(mask, coverage + x, sizeof mask);
            for (unsigned int i = 0; i < kBlock; ++i) {
                const auto alpha = static_cast<unsigned char>(block[i] >> 24);
                block[i] = (block[i] & 0x00FFFFFFu) | (std::uint32_t(combine(alpha, mask[i])) << 24);
            }
            std::memcpy(pixels + std::uint64_t(x) * 4, block, sizeof block);
        }
    }
    for (; x < columns; ++x)
        pixels[std::uint64_t(x) * 4 + 3] = combine(pixels[std::uint64_t(x) * 4 + 3], coverage[x]);
}

template <typename Combine>
void CombineRows(KvImage8& image, AlphaMask const& alphaMask, unsigned int firstRow, unsigned int rowCount,
                 unsigned int columns, Combine combine)
{
    for (unsigned int y = firstRow; y < firstRow + rowCount; ++y) {
        unsigned char* pixels = image.Buffer() + std::uint64_t(y) * image.Width() * 4;
        unsigned char const* coverage = alphaMask.Buffer() + std::uint64_t(y) * alphaMask.Width();
        CombineRow(pixels, coverage, columns, combine);
    }
}

// One band of ceil(rows / bandCount) rows of the overlap of image and buffer; with fewer rows
// than bands the last workers have nothing to do.
void CompositeWorkerThread(CompositeData const& data, unsigned char bandIndex, unsigned char bandCount)
{
    KvImage8& image = kvn::image::AsImage8(*data.image);
    AlphaMask const& alphaMask = *data.alphaMask;
    const unsigned int columns = std::min(image.Width(), alphaMask.Width());
    const unsigned int rows = std::min(image.Height(), alphaMask.Height());
    unsigned int firstRow = 0;
    unsigned int rowCount = 0;
    kvn::image::GetRowsPerThread(rows, bandIndex, bandCount, firstRow, rowCount);
    if (rowCount == 0 || columns == 0)
        return;
    if (!data.remove)
        CombineRows(image, alphaMask, firstRow, rowCount, columns, RaiseAlpha{});
    else if (!data.inverted)
        CombineRows(image, alphaMask, firstRow, rowCount, columns, LowerAlphaOutside{});
    else
        CombineRows(image, alphaMask, firstRow, rowCount, columns, LowerAlphaInside{});
}

bool HasPixels(AlphaMaskRenderer::ImagePtr const& image)
{
    return image && image->BitsPerChannel() == kvn::image::KvBitsPerChannel8 && image->Width() > 0
        && image->Height() > 0;
}

bool IsApplied(Mask const& mask)
{
    return mask.IsEnabled() && mask.IsClosed();
}

// A transparent picture to draw one mask's coverage into.
std::shared_ptr<QImage> NewCoveragePicture(unsigned int width, unsigned int height)
{
    if (width > unsigned(std::numeric_limits<int>::max()) || height > unsigned(std::numeric_limits<int>::max()))
        throw std::bad_alloc();
    auto picture = std::make_shared<QImage>(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (picture->isNull())
        throw std::bad_alloc();
    picture->fill(0);
    return picture;
}

int FeatherRadius(double radius)
{
    return ToIntegerInRange<int>(radius, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Draws, feathers and combines every applied mask at the image's own size.
void ApplyFreshMasks(MaskList const& masks, AlphaMaskRenderer::ImagePtr const& image, kvn::KvLookupTables& tables,
                     QTransform const& transform, QPainterPath const& cropPath, double featherScale)
{
    if (!HasPixels(image))
        return;
    for (auto it = masks.Begin(); it != masks.End(); ++it) {
        std::shared_ptr<Mask> const& mask = *it;
        if (!mask || !IsApplied(*mask))
            continue;
        auto picture = NewCoveragePicture(image->Width(), image->Height());
        AlphaMaskRenderer::RenderMask(mask, picture, transform);
        AlphaMaskRenderer::FeatherMask(FeatherRadius(double(mask->Feather()) * featherScale), picture, tables,
                                       mask->IsRemove(), mask->IsInverted(), cropPath);
        auto coverage = std::make_shared<AlphaMask>(image->Width(), image->Height(), true);
        AlphaMaskRenderer::CreateAlphaMaskCache(coverage, picture);
        picture.reset();
        AlphaMaskRenderer::CompositeMask(std::move(coverage), image, mask->IsRemove(), mask->IsInverted());
    }
}

} // namespace

std::shared_ptr<AlphaMaskRenderer::CacheData> AlphaMaskRenderer::CacheEntry(QUuid const& id)
{
    const auto it = m_maskCache.constFind(id);
    if (it != m_maskCache.constEnd())
        return *it;
    auto entry = std::make_shared<CacheData>();
    entry->fullMask = std::make_shared<AlphaMask>(m_cacheWidth, m_cacheHeight, true);
    entry->quarterMask =
        std::make_shared<AlphaMask>(static_cast<unsigned int>(std::ceil(double(m_cacheWidth) * m_downsampleValue)),
                                    static_cast<unsigned int>(std::ceil(double(m_cacheHeight) * m_downsampleValue)),
                                    true);
    m_maskCache.insert(id, entry);
    return entry;
}

void AlphaMaskRenderer::ApplyCachedAlphaMasks(MaskList const& masks, ImagePtr const& image,
                                              kvn::KvLookupTables& tables, QTransform const& transform,
                                              QPainterPath const& cropPath, kvn::image::KvDownsampleFactor factor)
{
    if (!HasPixels(image))
        return;
    const bool fullSize = factor == kvn::image::KvDownsampleNone;
    for (auto it = masks.Begin(); it != masks.End(); ++it) {
        std::shared_ptr<Mask> const& mask = *it;
        if (!mask || !IsApplied(*mask))
            continue;
        const auto entry = CacheEntry(mask->Id());
        std::shared_ptr<AlphaMask> const& coverage = fullSize ? entry->fullMask : entry->quarterMask;
        bool& valid = fullSize ? entry->fullValid : entry->quarterValid;
        if (coverage->Width() == 0 || coverage->Height() == 0)
            continue;
        if (!valid) {
            auto picture = NewCoveragePicture(coverage->Width(), coverage->Height());
            RenderMask(mask, picture, transform);
            // Scale and zoom are single precision; the product is taken in double, as written.
            const double radius = ((double(mask->Feather()) * std::fabs(double(mask->Scale())))
                                   * double(mask->Zoom()))
                * kvn::image::DownsampleValue(factor);
            FeatherMask(FeatherRadius(radius), picture, tables, mask->IsRemove(), mask->IsInverted(), cropPath);
            CreateAlphaMaskCache(coverage, picture);
            valid = true;
        }
        CompositeMask(coverage, image, mask->IsRemove(), mask->IsInverted());
    }
}

void AlphaMaskRenderer::ApplyAlphaMasks(MaskList const& masks, ImagePtr const& image, kvn::KvLookupTables& tables,
                                        QTransform const& transform, QPainterPath const& cropPath,
                                        kvn::image::KvDownsampleFactor factor)
{
    ApplyFreshMasks(masks, image, tables, transform, cropPath, kvn::image::DownsampleValue(factor));
}

void AlphaMaskRenderer::ApplyExportAlphaMasks(MaskList const& masks, ImagePtr const& image,
                                              kvn::KvLookupTables& tables, QTransform const& transform,
                                              QPainterPath const& cropPath)
{
    ApplyFreshMasks(masks, image, tables, transform, cropPath, 1.0);
}

bool AlphaMaskRenderer::CompositeMask(std::shared_ptr<AlphaMask> alphaMask, ImagePtr const& image, bool remove,
                                      bool inverted)
{
    if (!alphaMask || !image || image->BitsPerChannel() != kvn::image::KvBitsPerChannel8)
        return false;
    const CompositeData data{std::move(alphaMask), image, remove, inverted};
    try {
        const int status = kvn::image::RunWorkerThreads(
            kvn::image::WorkerThreadCount(),
            [&data](unsigned char bandIndex, unsigned char bandCount) {
                CompositeWorkerThread(data, bandIndex, bandCount);
            });
        return status == 0;
    } catch (std::runtime_error const&) {
        // A worker could not be started or joined; the bands that ran are combined.
        return false;
    }
}

} // namespace tsr::app
