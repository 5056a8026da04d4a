#pragma once

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvAbstractImage.h"

namespace kvn::image {

// The Add calls refuse layers that do not match the background, so a mismatch inside an operation
// is a programming error: it stops the program, naming the property.
inline void CheckLayerMatchesBackground(const KvAbstractImage& layer, const KvAbstractImage& background)
{
    KV_CHECK(layer.Width() == background.Width(), "Width of foreground and background layers does not match");
    KV_CHECK(layer.Height() == background.Height(), "Height of foreground and background layers does not match");
    KV_CHECK(layer.BitsPerChannel() == background.BitsPerChannel(),
             "BPC of foreground and background layers does not match");
    KV_CHECK(layer.PixelChannelOrder() == background.PixelChannelOrder(),
             "Pixel channel order of foreground and background layers does not match");
}

} // namespace kvn::image
