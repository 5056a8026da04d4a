#pragma once

#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Compositors/KvOverOperator.h"
#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// A soft glow: a blurred copy of the image (made in Setup by a nested processor, inside a
// rectangle) is blended back into each colour byte with a blend mode, at a strength that follows
// the copy's alpha and the opacity; the result, carrying the source's alpha, is composited over
// what the destination pixel holds.
class SoftFocusRenderer : public AbstractRenderer
{
public:
    // radius and bounds at full size; opacity 0..1.
    SoftFocusRenderer(KvBlendMode mode, unsigned int radius, double opacity, const kvn::maths::KvRect& bounds,
                      double renderScale, KvDownsampleFactor factor, KvLookupTables& tables);
    ~SoftFocusRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // This worker's byte range of the destination.
    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    KvBlendMode m_blendMode;
    unsigned int m_radius;
    double m_opacity;
    kvn::maths::KvRect m_bounds;
    double m_renderScale;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    std::shared_ptr<KvImage8> m_blurred;

    // Resolved in Setup on the calling thread; the workers only read them.
    blend::ResolvedBlend m_blend;
    blend::OverTables m_over;
    unsigned char m_strength[256] = {};  // blurred alpha x opacity
    unsigned char m_identity[256] = {};  // the source alpha is the coverage as it is
};

} // namespace kvn::image
