#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageFunctions.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "Modules/App/Model/Masks/DualControlMaskHandle.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"
#include "Modules/App/Render/Masks/AlphaMask.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <new>

namespace tsr::app {

namespace {

using HandlePointer = std::shared_ptr<AbstractMaskHandle>;

// The control point a handle gives the segment that leaves it.
QPointF LeavingControlPoint(AbstractMaskHandle const& handle)
{
    if (auto const* mono = dynamic_cast<MonoControlMaskHandle const*>(&handle))
        return mono->Position() + mono->ControlPosition();
    if (auto const* dual = dynamic_cast<DualControlMaskHandle const*>(&handle))
        return dual->Position() + dual->RightControlPosition();
    return handle.Position();
}

// The control point a handle gives the segment that arrives at it. A mono-control handle uses its
// one offset on both sides, so both of its curves bend towards the same point.
QPointF ArrivingControlPoint(AbstractMaskHandle const& handle)
{
    if (auto const* mono = dynamic_cast<MonoControlMaskHandle const*>(&handle))
        return mono->Position() + mono->ControlPosition();
    if (auto const* dual = dynamic_cast<DualControlMaskHandle const*>(&handle))
        return dual->Position() + dual->LeftControlPosition();
    return handle.Position();
}

// Appends the segment from one handle to the next: straight between two corners, else a cubic
// curve whose control point at a corner end is the corner itself.
void CublicBetweenHandles(HandlePointer const& from, HandlePointer const& to, QPainterPath& path)
{
    if (from->Type() == MaskHandleCorner && to->Type() == MaskHandleCorner) {
        path.lineTo(to->Position());
        return;
    }
    path.cubicTo(LeavingControlPoint(*from), ArrivingControlPoint(*to), to->Position());
}

// The mask's outline, always closed back to its first handle. A new path fills odd-even.
QPainterPath OutlinePath(Mask const& mask)
{
    QPainterPath path;
    if (mask.Begin() == mask.End())
        return path;
    path.moveTo((*mask.Begin())->Position());
    for (auto it = mask.Begin() + 1; it != mask.End(); ++it)
        CublicBetweenHandles(*(it - 1), *it, path);
    CublicBetweenHandles(*(mask.End() - 1), *mask.Begin(), path);
    return path;
}

// The engine reads four bytes per pixel with alpha last; pictures of another format are brought
// to that one first.
void MakeArgb32(QImage& picture)
{
    if (picture.format() == QImage::Format_ARGB32)
        return;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        throw std::bad_alloc();
}

} // namespace

AlphaMaskRenderer::AlphaMaskRenderer(unsigned int width, unsigned int height, kvn::image::KvDownsampleFactor factor)
    : m_downsampleValue(kvn::image::DownsampleValue(factor)), m_cacheWidth(width), m_cacheHeight(height)
{
}

AlphaMaskRenderer::~AlphaMaskRenderer() = default;

void AlphaMaskRenderer::RenderMask(std::shared_ptr<Mask> const& mask, std::shared_ptr<QImage> const& picture,
                                   QTransform const& transform)
{
    if (!mask || !picture || picture->isNull())
        return;
    const QPainterPath outline = OutlinePath(*mask);
    if (outline.isEmpty())
        return;
    QPainter painter(picture.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(transform, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 255));
    painter.drawPath(outline);
}

bool AlphaMaskRenderer::FeatherMask(int radius, std::shared_ptr<QImage> const& picture, kvn::KvLookupTables& tables,
                                    bool remove, bool inverted, QPainterPath const& cropPath)
{
    if (!picture || picture->isNull())
        return false;
    MakeArgb32(*picture);
    const unsigned int width = static_cast<unsigned int>(picture->width());
    const unsigned int height = static_cast<unsigned int>(picture->height());

    // Feathers come from project files: a blur wider than the picture changes nothing more, and
    // the magnitude of the most negative int does not fit in an int.
    const std::int64_t magnitude = radius < 0 ? -std::int64_t(radius) : std::int64_t(radius);
    const auto blurRadius = static_cast<unsigned int>(std::min<std::int64_t>(magnitude, std::max(width, height)));

    // A radius of 0 leaves every value as drawn, so the copy and the engine pass are skipped.
    if (blurRadius > 0) {
        QImage source = picture->copy();
        if (source.isNull())
            throw std::bad_alloc();
        const auto sourceImage = kvn::image::CreateImage(source.bits(), width, height, kvn::image::KvChannelOrderBGRA);
        const auto targetImage =
            kvn::image::CreateImage(picture->bits(), width, height, kvn::image::KvChannelOrderBGRA);
        kvn::image::KvImageProcessor processor(sourceImage, targetImage, tables, kvn::image::KvDownsampleNone);
        if (processor.SetStackBlur(blurRadius, true, true, kvn::image::KvChannelsAlpha) != 0)
            return false;
        if (processor.RenderQueueCount() == 0)
            return false;
        if (processor.Render() != 0)
            return false;
    }

    if (remove)
        return true;

    if (!inverted)
        picture->invertPixels(QImage::InvertRgba);
    // Under the odd-even rule the picture's rectangle followed by the crop region covers what lies
    // outside the crop region; that part is kept whatever the outline says.
    QPainterPath outsideCrop;
    outsideCrop.addRect(0, 0, picture->width(), picture->height());
    outsideCrop.addPath(cropPath);
    outsideCrop.setFillRule(Qt::OddEvenFill);
    QPainter painter(picture.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 255));
    painter.drawPath(outsideCrop);
    return true;
}

void AlphaMaskRenderer::CreateAlphaMaskCache(std::shared_ptr<AlphaMask> const& alphaMask,
                                             std::shared_ptr<QImage> const& picture)
{
    if (!alphaMask || !picture || picture->isNull())
        return;
    QImage converted;
    QImage const* source = picture.get();
    if (source->format() != QImage::Format_ARGB32) {
        converted = source->convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull())
            throw std::bad_alloc();
        source = &converted;
    }
    const unsigned int columns = std::min(static_cast<unsigned int>(source->width()), alphaMask->Width());
    const unsigned int rows = std::min(static_cast<unsigned int>(source->height()), alphaMask->Height());
    for (unsigned int y = 0; y < rows; ++y) {
        auto const* pixels = reinterpret_cast<QRgb const*>(source->constScanLine(static_cast<int>(y)));
        unsigned char* coverage = alphaMask->Buffer() + std::uint64_t(y) * alphaMask->Width();
        for (unsigned int x = 0; x < columns; ++x)
            coverage[x] = static_cast<unsigned char>(qAlpha(pixels[x]));
    }
}

void AlphaMaskRenderer::InvalidateAllMaskCache()
{
    for (auto& entry : m_maskCache) {
        entry->fullValid = false;
        entry->quarterValid = false;
    }
}

void AlphaMaskRenderer::InvalidateMaskCache(QUuid const& id)
{
    const auto it = m_maskCache.constFind(id);
    if (it == m_maskCache.constEnd())
        return;
    (*it)->fullValid = false;
    (*it)->quarterValid = false;
}

void AlphaMaskRenderer::RemoveMaskCache(QUuid const& id)
{
    m_maskCache.remove(id);
}

bool AlphaMaskRenderer::HasMaskCache(QUuid const& id) const
{
    return m_maskCache.contains(id);
}

} // namespace tsr::app
