#pragma once

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// The blurred copy the lens effects mix with: a fresh image of the input's size, zero-filled, into
// which a nested KvImageProcessor renders one bounded stack blur of the input (both directions,
// colour selection 4, every byte blurred inside the rectangle, 0, 0, 0, 0 outside it).
class KvBlurredCopy
{
public:
    // radius and bounds at full size (the nested processor scales them by factor); renderScale
    // sets the blur's unsampled margin. Throws when the blur cannot be queued or rendered (the
    // exception carries the nested status back to the engine), so a failed copy is never used.
    static std::shared_ptr<KvImage8> Make(const KvAbstractImage& input, unsigned int radius,
                                          const kvn::maths::KvRect& bounds, double renderScale,
                                          KvDownsampleFactor factor, KvLookupTables& tables);

    // The whole image of this size in full-size coordinates: corner (0, 0), width and height, times
    // the reciprocal of the preview scale, so that the nested scaling gives the whole image back.
    static kvn::maths::KvRect WholeImage(unsigned int width, unsigned int height, KvDownsampleFactor factor);
};

} // namespace kvn::image
