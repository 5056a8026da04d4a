#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// An out-of-focus look: the whole image blurred (in Setup, by a nested processor) and its colour
// bytes stretched by a levels table so that highlights bloom. The output is the blurred image,
// alpha included; the input is never written.
class DefocusRenderer : public AbstractRenderer
{
public:
    // radius in full-size pixels; bloom 0..0.8.
    DefocusRenderer(unsigned int radius, double bloom, double renderScale, KvDownsampleFactor factor,
                    KvLookupTables& tables);
    ~DefocusRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // This worker's byte range of the destination.
    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    unsigned int m_radius;
    double m_bloom;
    double m_renderScale;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    unsigned char m_levels[256] = {};
    std::shared_ptr<KvImage8> m_blurred;
};

} // namespace kvn::image
