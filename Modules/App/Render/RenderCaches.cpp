/*
 * Builds the render caches' tables, with validity flags and images keyed by the two preview
 * factors, full size and quarter. The window caches measure the rectangle once and then allocate a
 * full-size entry and a quarter-size entry, each zero-filled as the header states.
 */
#include "Modules/App/Render/RenderCaches.h"

#include "Modules/App/Render/Masks/AlphaMask.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <QRect>

#include <climits>
#include <new>
#include <stdexcept>

namespace tsr::app {

using kvn::image::KvDownsampleFactor;
using kvn::image::KvImage8;
using kvn::image::KvPixelChannelOrder;

namespace {

struct WindowSizes {
    unsigned int width;
    unsigned int height;
    unsigned int quarterWidth;
    unsigned int quarterHeight;
};

WindowSizes MeasureWindow(QRect const& rect)
{
    // A rectangle whose right edge lies left of its left edge, or whose bottom lies above its top,
    // stops here before anything is allocated.
    if (!rect.isValid())
        throw std::runtime_error("Invalid screen dimensions");
    // In 64 bits: a rectangle spanning the whole int range is wider than an int.
    qint64 const width = qint64(rect.right()) - rect.left() + 1;
    qint64 const height = qint64(rect.bottom()) - rect.top() + 1;
    // A size beyond the unsigned range is reported as a failed allocation.
    if (width > qint64(UINT_MAX) || height > qint64(UINT_MAX))
        throw std::bad_alloc();
    // A quarter, rounded up: a 1081-pixel side gives 271.
    return {unsigned(width), unsigned(height), unsigned((width + 3) / 4), unsigned((height + 3) / 4)};
}

} // namespace

// Both factors get the same value, so a fresh table marks everything valid or everything stale at
// once.
ValidityFlags CreateBoolHash(bool value)
{
    ValidityFlags flags;
    flags.insert(kvn::image::KvDownsampleNone, value);
    flags.insert(kvn::image::KvDownsampleQuarter, value);
    return flags;
}

RenderImagePtr CreateRenderCache(RenderImagePtr const& source, KvPixelChannelOrder order)
{
    // Only the size is taken from the source; its pixels and channel order are not.
    return std::make_shared<KvImage8>(source->Width(), source->Height(), order, true);
}

ImageCache CreateWindowCache(QRect const& rect, KvPixelChannelOrder order)
{
    WindowSizes const sizes = MeasureWindow(rect);
    ImageCache cache;
    cache.insert(kvn::image::KvDownsampleNone, std::make_shared<KvImage8>(sizes.width, sizes.height, order, true));
    cache.insert(kvn::image::KvDownsampleQuarter,
                 std::make_shared<KvImage8>(sizes.quarterWidth, sizes.quarterHeight, order, true));
    return cache;
}

AlphaWindowCache CreateAlphaWindowCache(QRect const& rect)
{
    // Uses the same measurement as CreateWindowCache, so the coverage buffers and the window
    // images always match in size.
    WindowSizes const sizes = MeasureWindow(rect);
    AlphaWindowCache cache;
    cache.insert(kvn::image::KvDownsampleNone, std::make_shared<AlphaMask>(sizes.width, sizes.height, true));
    cache.insert(kvn::image::KvDownsampleQuarter,
                 std::make_shared<AlphaMask>(sizes.quarterWidth, sizes.quarterHeight, true));
    return cache;
}

} // namespace tsr::app
