#pragma once

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Effects/WholeImageBlurRenderer.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// An out-of-focus look: the whole image blurred (in Setup, by a nested processor) and its colour
// bytes stretched by a levels table so that highlights bloom. The output is the blurred image,
// alpha included; the input is never written.
class DefocusRenderer : public WholeImageBlurRenderer
{
public:
    // radius in full-size pixels; bloom 0..0.8.
    DefocusRenderer(unsigned int radius, double bloom, double renderScale, KvDownsampleFactor factor,
                    KvLookupTables& tables);

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const override;

private:
    void SetupTables() override;

    double m_bloom;
    unsigned char m_levels[256] = {};
};

} // namespace kvn::image
