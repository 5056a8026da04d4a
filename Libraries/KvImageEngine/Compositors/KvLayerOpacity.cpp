#include "KvImageEngine/Compositors/KvLayerOpacity.h"

#include "KvCommon/KvCheck.h"

#include <cstddef>

namespace kvn::image {

void ChangeLayerOpacity(KvAbstractImage* image, double opacity)
{
    if (image->BitsPerChannel() == KvBitsPerChannel8)
        SetOpacity(&AsImage8(*image), opacity);
}

void SetOpacity(KvImage8* image, double opacity)
{
    KV_CHECK(image->PixelChannelOrder() == KvChannelOrderBGRA, "Not implemented");
    // Only 256 alphas exist, so the double-precision product is taken once per alpha.
    unsigned char scaled[256];
    for (int alpha = 0; alpha < 256; ++alpha) {
        const double value = alpha * opacity;
        scaled[alpha] = value <= 0.0 ? 0 : value >= 255.0 ? 255 : static_cast<unsigned char>(value);
    }
    unsigned char* pixels = image->Buffer();
    const std::size_t bytes = image->BufferSize();
    for (std::size_t offset = 3; offset < bytes; offset += 4)
        pixels[offset] = scaled[pixels[offset]];
}

} // namespace kvn::image
