#pragma once

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Effects/WholeImageBlurRenderer.h"

#include <vector>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// An unsharp mask: each colour byte moves away from its value in a blurred copy of the image, in
// proportion to the sharpness, unless the two differ by less than half the threshold. The copy
// is made in Setup by a nested processor; alpha is copied from the source.
class SharpenRenderer : public WholeImageBlurRenderer
{
public:
    // radius in full-size pixels; sharpness and threshold 0..1.
    SharpenRenderer(unsigned int radius, double sharpness, double threshold, double renderScale,
                    KvDownsampleFactor factor, KvLookupTables& tables);

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const override;

private:
    void SetupTables() override;

    double m_sharpness;
    double m_threshold;
    // Result by [source value][blurred value].
    std::vector<unsigned char> m_sharpenTable;
};

} // namespace kvn::image
