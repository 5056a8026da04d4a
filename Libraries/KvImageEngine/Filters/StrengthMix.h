#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// How the looks that take a strength mix their result with the original pixel: keep is
// 1 - strength, so 0 gives the filtered channel and 1 the original one.
struct StrengthMix
{
    // trunc((original - filtered) x keep + filtered) in double precision, limited to 0..255.
    static unsigned char Channel(int original, int filtered, double keep)
    {
        return ColorFilterRenderer::ClampToByte(double(original - filtered) * keep + double(filtered));
    }
};

} // namespace kvn::image
