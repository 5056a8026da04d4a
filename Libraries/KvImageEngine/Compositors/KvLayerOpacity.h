#pragma once

#include "KvImageEngine/Core/KvImage8.h"

namespace kvn::image {

// Scales an 8-bit image's alpha by opacity in place (other depths are left alone).
void ChangeLayerOpacity(KvAbstractImage* image, double opacity);

// Every alpha becomes alpha x opacity truncated toward zero and limited to 0..255; colour bytes
// stay. Runs on the calling thread. Only blue-green-red-alpha images are accepted.
void SetOpacity(KvImage8* image, double opacity);

} // namespace kvn::image
