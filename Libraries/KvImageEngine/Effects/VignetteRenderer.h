#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvRect.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// Tints the border of a rectangle toward a colour: pixels inside an ellipse centred on the
// rectangle stay as they are, pixels beyond a soft band around it take the colour, and the band
// rises along a power curve. Only the colour bytes of the rectangle's pixels are written, so it
// runs in place.
class VignetteRenderer : public AbstractRenderer
{
public:
    // Stretches, softness and curvature 0..2, opacity 0..1; bounds already at the preview scale.
    VignetteRenderer(const KvPixel8_RGB& colour, double horizontalStretch, double verticalStretch, double softness,
                     double curvature, double opacity, const kvn::maths::KvRect& bounds, KvDownsampleFactor factor,
                     KvLookupTables& tables);

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Tints this worker's run of the rectangle's rows.
    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    KvPixel8_RGB m_colour;
    double m_horizontalStretch;
    double m_verticalStretch;
    double m_softness;
    double m_curvature;
    double m_opacity;
    kvn::maths::KvRect m_bounds;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    // Band profile by thousandths of the band, and the tint strength of every weight.
    unsigned char m_profile[1001] = {};
    unsigned char m_strength[256] = {};
};

} // namespace kvn::image
