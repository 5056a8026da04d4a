#pragma once

#include "Modules/App/Render/RenderCaches.h"

class QImage;

namespace tsr::app::helper {

// Reverses the four bytes of every pixel (blue, green, red, alpha becomes alpha, red, green, blue
// and back). Only pictures of 32 bits a pixel are touched; an empty pointer or an image that is
// not a KvImage8 is left alone.
void FlipColors(QImage& picture);
void FlipColors(RenderImagePtr& image);

} // namespace tsr::app::helper
