/*
 * Maps preview factors to scale values and scales pixel distances by them, truncating toward zero.
 */
#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn::image {

double DownsampleValue(KvDownsampleFactor factor)
{
    switch (factor) {
    case KvDownsampleNone:
        return 1.0;
    case KvDownsampleHalf:
        return 0.5;
    case KvDownsampleThird:
        return 0.33;
    default:
        return 0.25;
    }
}

unsigned int ScaleToPreview(unsigned int distance, KvDownsampleFactor factor)
{
    // Example: 100 at a third gives 33; 7 at a half gives 3.5, which truncates to 3.
    return static_cast<unsigned int>(static_cast<double>(distance) * DownsampleValue(factor));
}

int ScaleToPreview(int distance, KvDownsampleFactor factor)
{
    return static_cast<int>(static_cast<double>(distance) * DownsampleValue(factor));
}

int NumberOfChannels(KvPixelChannelOrder)
{
    // Every channel order has four bytes per pixel, so the argument is ignored.
    return 4;
}

} // namespace kvn::image
