#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn::image {
class KvAbstractImage;
}

namespace tsr::app {

// The largest full-size distance (blur radius, erode distance) worth handing to an engine whose
// source picture is `source` at the preview `factor`: once the engine has scaled it, it spans the
// picture's larger side. Distances read from a file are clamped to it so that a huge number never
// reaches an engine; every distance that fits the picture passes unchanged. 0 without a picture.
unsigned int EngineDistanceLimit(const kvn::image::KvAbstractImage* source, kvn::image::KvDownsampleFactor factor);

} // namespace tsr::app
