#include "Modules/App/Model/Items/EngineDistanceLimit.h"

#include "KvImageEngine/Core/KvAbstractImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tsr::app {

unsigned int EngineDistanceLimit(const kvn::image::KvAbstractImage* source, kvn::image::KvDownsampleFactor factor)
{
    if (source == nullptr)
        return 0;
    const unsigned int side = std::max(source->Width(), source->Height());
    // The engine multiplies by the preview scale and truncates; going back up with ceil keeps
    // every distance that lands inside the picture.
    const double fullSize = std::ceil(static_cast<double>(side) / kvn::image::DownsampleValue(factor));
    const double largest = static_cast<double>(std::numeric_limits<unsigned int>::max());
    return fullSize >= largest ? std::numeric_limits<unsigned int>::max() : static_cast<unsigned int>(fullSize);
}

} // namespace tsr::app
