#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// A diffuse glow: each colour byte moves toward its value in a blurred copy of the whole image
// (made in Setup by a nested processor), by the copy's alpha times the opacity; alpha is copied
// from the source.
class DiffuseRenderer : public AbstractRenderer
{
public:
    // radius in full-size pixels; opacity 0..1.
    DiffuseRenderer(unsigned int radius, double opacity, double renderScale, KvDownsampleFactor factor,
                    KvLookupTables& tables);
    ~DiffuseRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // This worker's byte range of the destination.
    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    unsigned int m_radius;
    double m_opacity;
    double m_renderScale;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    std::shared_ptr<KvImage8> m_blurred;
    unsigned char m_strength[256] = {}; // blurred alpha x opacity
};

} // namespace kvn::image
