#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"

namespace kvn::image {

class KvImage8;

// Makes everything outside a rectangle transparent. The rectangle is given by the share of the
// width (left, right) or height (top, bottom) to remove on each side; margins that meet or cross
// leave nothing opaque. Colours and the alpha inside the rectangle are copied.
class AlphaCrop : public AbstractRenderer
{
public:
    // Each margin lies in 0..1 (KvImageKeyer checks them).
    AlphaCrop(double left, double top, double right, double bottom);

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    double m_left;
    double m_top;
    double m_right;
    double m_bottom;
};

} // namespace kvn::image
