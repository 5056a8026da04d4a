#include "Modules/App/Render/Steps/RenderTransforms.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace tsr::app::helper {

namespace {

using kvn::image::KvImage8;

// An engine buffer seen as a picture, without copying: channel order 1 is the memory layout of
// ARGB32 on this processor.
QImage Wrap(KvImage8& image)
{
    return QImage(image.Buffer(), static_cast<int>(image.Width()), static_cast<int>(image.Height()),
                  static_cast<qsizetype>(image.Width()) * 4, QImage::Format_ARGB32);
}

QImage WrapReadOnly(KvImage8 const& image)
{
    return QImage(image.Buffer(), static_cast<int>(image.Width()), static_cast<int>(image.Height()),
                  static_cast<qsizetype>(image.Width()) * 4, QImage::Format_ARGB32);
}

// Byte 3 of a pixel is the top byte of its little-endian word; whole words keep the loops
// vectorisable.
static_assert(std::endian::native == std::endian::little, "channel order 1 is ARGB32 only on little-endian processors");
constexpr std::uint32_t kAlphaMask = 0xFF000000u;

void SetBackToOpaque(QImage& picture)
{
    unsigned char* bytes = picture.bits();
    auto const pixels = static_cast<std::size_t>(picture.sizeInBytes()) / 4u;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i * 4u, sizeof word);
        word |= kAlphaMask;
        std::memcpy(bytes + i * 4u, &word, sizeof word);
    }
}

// The alpha bytes of `from` become those of `to`; both have the same size and no row padding.
void CombineImages(QImage const& from, QImage& to)
{
    unsigned char const* source = from.constBits();
    unsigned char* target = to.bits();
    auto const pixels = static_cast<std::size_t>(to.sizeInBytes()) / 4u;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint32_t alpha;
        std::uint32_t colour;
        std::memcpy(&alpha, source + i * 4u, sizeof alpha);
        std::memcpy(&colour, target + i * 4u, sizeof colour);
        colour = (colour & ~kAlphaMask) | (alpha & kAlphaMask);
        std::memcpy(target + i * 4u, &colour, sizeof colour);
    }
}

void Draw(QImage& target, QImage const& picture, QTransform const& transform, bool smooth)
{
    QPainter painter(&target);
    painter.setTransform(transform, false);
    if (smooth) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.drawImage(QPointF(0.0, 0.0), picture);
}

void TransformImage(KvImage8 const& source, KvImage8& destination, QTransform const& transform, bool smooth)
{
    if (source.Width() == 0 || source.Height() == 0 || destination.Width() == 0 || destination.Height() == 0)
        return;

    QImage const sourcePicture = WrapReadOnly(source);
    QImage opaque = sourcePicture.copy();
    QImage destinationPicture = Wrap(destination);
    // The destination as it was before any drawing: the alpha draw goes onto it.
    QImage alpha = destinationPicture.copy();
    if (sourcePicture.isNull() || opaque.isNull() || destinationPicture.isNull() || alpha.isNull())
        throw std::bad_alloc();

    SetBackToOpaque(opaque);
    Draw(destinationPicture, opaque, transform, smooth);
    Draw(alpha, sourcePicture, transform, smooth);
    CombineImages(alpha, destinationPicture);
}

// Packed 32-bit ARGB, the only form the drawing reads and writes.
bool IsPackedArgb32(QImage const& picture)
{
    return picture.format() == QImage::Format_ARGB32
        && picture.bytesPerLine() == static_cast<qsizetype>(picture.width()) * 4;
}

// The picture itself when it is packed ARGB32 already, else a packed ARGB32 copy of it.
QImage PackedArgb32(QImage const& picture)
{
    if (IsPackedArgb32(picture))
        return picture;
    QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    if (!converted.isNull() && !IsPackedArgb32(converted))
        converted = converted.copy(); // converted over a padded buffer
    if (converted.isNull())
        throw std::bad_alloc();
    return converted;
}

} // namespace

void RenderTransforms(RenderImagePtr const& source, RenderImagePtr const& destination, QTransform const& transform,
                      bool smooth)
{
    auto const* source8 = dynamic_cast<KvImage8 const*>(source.get());
    auto* destination8 = dynamic_cast<KvImage8*>(destination.get());
    if (source8 == nullptr || destination8 == nullptr)
        return;

    if (transform.type() != QTransform::TxNone) {
        TransformImage(*source8, *destination8, transform, smooth);
        return;
    }

    if (source8->BitsPerChannel() != kvn::image::KvBitsPerChannel8
        || source8->PixelChannelOrder() != kvn::image::KvChannelOrderBGRA)
        return;
    std::memset(destination8->Buffer(), 0, destination8->BufferByteSize());
    std::size_t const sourceRow = static_cast<std::size_t>(source8->Width()) * 4;
    std::size_t const destinationRow = static_cast<std::size_t>(destination8->Width()) * 4;
    std::size_t const rowBytes = std::min(sourceRow, destinationRow);
    unsigned int const rows = std::min(source8->Height(), destination8->Height());
    for (unsigned int y = 0; y < rows; ++y)
        std::memcpy(destination8->Buffer() + y * destinationRow, source8->Buffer() + y * sourceRow, rowBytes);
}

void TransformImage(QImage& source, QImage& destination, QTransform const& transform, bool smooth)
{
    if (source.isNull() || destination.isNull())
        return;
    // The source is only read: a packed one is used in place, without a copy.
    QImage const packedSource = PackedArgb32(source);
    if (!IsPackedArgb32(destination))
        destination = PackedArgb32(destination);
    // bits() gives the destination its pixels alone, so the caller's object receives the drawing.
    KvImage8 const sourceImage(const_cast<unsigned char*>(packedSource.constBits()),
                               static_cast<unsigned int>(packedSource.width()),
                               static_cast<unsigned int>(packedSource.height()), kvn::image::KvChannelOrderBGRA);
    KvImage8 destinationImage(destination.bits(), static_cast<unsigned int>(destination.width()),
                              static_cast<unsigned int>(destination.height()), kvn::image::KvChannelOrderBGRA);
    TransformImage(sourceImage, destinationImage, transform, smooth);
}

} // namespace tsr::app::helper
