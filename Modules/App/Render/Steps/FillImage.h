#pragma once

#include "Modules/App/Render/RenderCaches.h"

namespace kvn::image {
class KvImage8;
}

namespace tsr::app::helper {

// Every pixel becomes the bytes blue, green, red, alpha (the low eight bits of each argument).
// Four equal values fill every byte whatever the image's layout; unequal ones are written only
// into 8-bit images in channel order 1 and leave any other image as it was. A null image, or a
// shared image that is not a KvImage8, is left alone.
void FillImage(kvn::image::KvImage8* image, unsigned int red, unsigned int green, unsigned int blue,
               unsigned int alpha);
void FillImage(RenderImagePtr const& image, unsigned int red, unsigned int green, unsigned int blue,
               unsigned int alpha);

} // namespace tsr::app::helper
