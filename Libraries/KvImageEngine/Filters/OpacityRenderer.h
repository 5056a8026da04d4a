#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Multiplies alpha by a factor; the colour bytes are copied. Also run directly, without Setup,
// by the compositor to fade its background in place.
class OpacityRenderer : public ColorFilterRenderer
{
public:
    // opacity 0..1.
    OpacityRenderer(double opacity, const kvtl::CPUExtensions& extensions);

    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;
    // Reserved for a vector path; gives exactly the bytes of Render8_CPP.
    void Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                      unsigned char threadCount) const;

private:
    kvtl::CPUExtensions m_extensions;
    double m_opacity;
    // trunc(alpha x opacity) for every alpha, built here rather than in Setup because the
    // compositor renders without calling Setup.
    unsigned char m_alphaTable[256] = {};
};

} // namespace kvn::image
