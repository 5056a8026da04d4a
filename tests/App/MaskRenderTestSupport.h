#pragma once

// Helpers for the tests of the mask renderer: masks from point lists, small engine images with a
// known alpha, reading alpha back, and forcing the worker count.

#include "KvCommon/KvLookupTables.h"
#include "KvCommon/KvSystem.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Render/Masks/AlphaMask.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

namespace tsr::app::test {

// One set of tables for the whole program, built eagerly and only read afterwards.
inline kvn::KvLookupTables& MaskTables()
{
    static kvn::KvLookupTables tables(true);
    return tables;
}

// Forces the worker count for the lifetime of the object.
class ScopedCoreCount {
public:
    explicit ScopedCoreCount(int count) { kvn::KvSystem::SetCPUCoreCountOverride(count); }
    ~ScopedCoreCount() { kvn::KvSystem::SetCPUCoreCountOverride(0); }
    ScopedCoreCount(ScopedCoreCount const&) = delete;
    ScopedCoreCount& operator=(ScopedCoreCount const&) = delete;
};

struct MaskOptions {
    bool remove = true;
    bool inverted = false;
    int feather = 0;
    bool closed = true;
    bool enabled = true;
    float scale = 1.0f;
    float zoom = 1.0f;
};

// A mask whose outline runs through the given corners.
inline std::shared_ptr<Mask> CornerMask(std::vector<QPointF> const& corners, MaskOptions const& options = {})
{
    auto mask = std::make_shared<Mask>(QStringLiteral("m"), options.remove, options.inverted, options.closed,
                                       options.enabled, options.feather, options.scale, options.zoom);
    for (QPointF const& corner : corners)
        mask->Add(std::make_shared<MaskHandle>(corner));
    return mask;
}

inline std::vector<QPointF> Rectangle(double left, double top, double right, double bottom)
{
    return {QPointF(left, top), QPointF(right, top), QPointF(right, bottom), QPointF(left, bottom)};
}

inline std::shared_ptr<QImage> TransparentPicture(int width, int height)
{
    auto picture = std::make_shared<QImage>(width, height, QImage::Format_ARGB32);
    picture->fill(0);
    return picture;
}

inline int AlphaAt(QImage const& picture, int x, int y)
{
    return qAlpha(picture.pixel(x, y));
}

// An engine image in blue, green, red, alpha order whose pixel (x, y) has the colour bytes
// x, y, x + y and the given alpha.
inline std::shared_ptr<kvn::image::KvImage8> PatternImage(unsigned int width, unsigned int height,
                                                          unsigned char alpha)
{
    auto image = std::make_shared<kvn::image::KvImage8>(width, height, kvn::image::KvChannelOrderBGRA, false);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* pixel = image->Buffer() + (std::uint64_t(y) * width + x) * 4;
            pixel[0] = static_cast<unsigned char>(x);
            pixel[1] = static_cast<unsigned char>(y);
            pixel[2] = static_cast<unsigned char>(x + y);
            pixel[3] = alpha;
        }
    return image;
}

inline int AlphaAt(kvn::image::KvImage8 const& image, unsigned int x, unsigned int y)
{
    return image.Buffer()[(std::uint64_t(y) * image.Width() + x) * 4 + 3];
}

inline std::vector<unsigned char> Bytes(kvn::image::KvImage8 const& image)
{
    return std::vector<unsigned char>(image.Buffer(), image.Buffer() + image.BufferByteSize());
}

// The alpha channel, row by row.
inline std::vector<unsigned char> Alphas(kvn::image::KvImage8 const& image)
{
    std::vector<unsigned char> alphas;
    for (std::uint64_t i = 0; i < std::uint64_t(image.Width()) * image.Height(); ++i)
        alphas.push_back(image.Buffer()[i * 4 + 3]);
    return alphas;
}

inline std::vector<unsigned char> Alphas(QImage const& picture)
{
    std::vector<unsigned char> alphas;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            alphas.push_back(static_cast<unsigned char>(AlphaAt(picture, x, y)));
    return alphas;
}

// Colour bytes only, to show that compositing never changes them.
inline std::vector<unsigned char> Colours(kvn::image::KvImage8 const& image)
{
    std::vector<unsigned char> colours;
    for (std::uint64_t i = 0; i < image.BufferByteSize(); ++i)
        if (i % 4 != 3)
            colours.push_back(image.Buffer()[i]);
    return colours;
}

} // namespace tsr::app::test
