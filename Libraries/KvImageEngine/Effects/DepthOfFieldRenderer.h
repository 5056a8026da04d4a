#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvPoint2F.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// The focus shape of a depth of field; any other value puts every pixel in focus.
enum KvDepthOfFieldType : int {
    KvDepthOfFieldLine = 0,  // a line through the focus point at the given angle
    KvDepthOfFieldPoint = 1, // radial, round the focus point
};

// A shallow depth of field: pixels near a focus line (or point) stay sharp, and the farther a pixel
// lies from it, the more it is replaced by a blurred copy of the image (made in Setup by a nested
// processor, inside a rectangle; transparent black outside it). All four bytes are mixed, and
// each pixel only depends on the same pixel of the source and the copy, so it runs in place.
//
// The focus point and the distances live in a frame whose y axis points up: the pixel in column x
// and row y is the point (x, -y).
class DepthOfFieldRenderer : public AbstractRenderer
{
public:
    // angle in degrees (90 gives a horizontal focus line); spread and range as fractions of
    // length (pixels); transparency 0..1 keeps that share of the sharp image everywhere.
    DepthOfFieldRenderer(KvDepthOfFieldType type, const kvn::maths::KvPoint2F& focusPoint, double angle,
                         unsigned int radius, double spread, double range, double transparency, double length,
                         const kvn::maths::KvRect& bounds, double renderScale, KvDownsampleFactor factor,
                         KvLookupTables& tables);
    ~DepthOfFieldRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Mixes this worker's run of rows.
    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    KvDepthOfFieldType m_type;
    kvn::maths::KvPoint2F m_focusPoint;
    kvn::maths::KvPoint2F m_secondPoint;
    double m_angle;
    unsigned int m_radius;
    double m_spread;
    double m_range;
    double m_opacity;
    double m_length;
    kvn::maths::KvRect m_bounds;
    double m_renderScale;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    double m_focusLineLength;
    // Blend weight by distance in thousandths of the length.
    unsigned char m_weights[1001] = {};
    std::shared_ptr<KvImage8> m_blurred;
};

} // namespace kvn::image
