#pragma once

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Effects/WholeImageBlurRenderer.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// A diffuse glow: each colour byte moves toward its value in a blurred copy of the whole image
// (made in Setup by a nested processor), by the copy's alpha times the opacity; alpha is copied
// from the source.
class DiffuseRenderer : public WholeImageBlurRenderer
{
public:
    // radius in full-size pixels; opacity 0..1.
    DiffuseRenderer(unsigned int radius, double opacity, double renderScale, KvDownsampleFactor factor,
                    KvLookupTables& tables);

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const override;

private:
    void SetupTables() override;

    double m_opacity;
    unsigned char m_strength[256] = {}; // blurred alpha x opacity
};

} // namespace kvn::image
