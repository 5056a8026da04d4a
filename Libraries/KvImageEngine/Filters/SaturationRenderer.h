#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"
#include "KvImageEngine/Filters/HsvSaturationStep.h"

namespace kvn::image {

// Scales every pixel's saturation in the HSV model: 1 keeps the colours (to within a level), 0
// turns them grey at their largest channel, 2 doubles the saturation up to full.
class SaturationRenderer : public ColorFilterRenderer
{
public:
    // saturation 0..2; divideBy255 is the engine's table, which the computation does not need.
    SaturationRenderer(double saturation, const float* divideBy255);

    void Setup(KvAbstractImage* source) override;
    // A source that is not 8-bit is left alone; any channel order but 1 stops the program.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    double m_saturation;
    [[maybe_unused]] const float* m_divideBy255; // kept for callers that hand it in; unused here
    HsvSaturationStep m_step;
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
