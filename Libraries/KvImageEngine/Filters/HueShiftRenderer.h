#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

#include <cstdint>
#include <vector>

namespace kvn::image {

// Turns every coloured pixel's hue back by the shift (forward by 360 - shift degrees), keeping its
// lightness and saturation, and mixes the result with the original by the strength; greys stay as
// they are. Works in the integer HLS model and honours both channel orders (2 is alpha, red,
// green, blue; anything else is taken as order 1).
class HueShiftRenderer : public ColorFilterRenderer
{
public:
    // shift in degrees 0..360, strength 0..1.
    HueShiftRenderer(double shift, double strength);

    // Holds the turn to the range the pixel loop relies on, builds the strength mix and restarts
    // the workers' claims.
    void Setup(KvAbstractImage* source) override;

    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    double m_turn; // 360 - shift
    double m_keep; // 1 - strength
    int m_wholeTurn = 0;
    std::vector<std::uint16_t> m_wideMix; // the strength mix (StrengthMixTable), widened
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
