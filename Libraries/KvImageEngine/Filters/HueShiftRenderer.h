#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"
#include "KvImageEngine/Filters/StrengthMixTable.h"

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

    // Works out, for each of the 360 hues, where the shifted hue puts each channel: at the lower or
    // the upper lightness bound, or (one channel at most) on the ramp between them.
    void Setup(KvAbstractImage* source) override;

    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    double m_turn; // 360 - shift
    double m_keep; // 1 - strength
    // By hue: for red | green << 8 | blue << 16, the bit offset of its byte among lower bound (0),
    // upper bound (8) and ramp (16); the ramp's weight (0..60) in the top byte.
    std::uint32_t m_hueWords[360] = {};
    // m_hueWords by HueSlot, so a pixel makes one read for its hue and its channel choice.
    std::vector<std::uint32_t> m_wordsBySlot;
    StrengthMixTable m_mix;
};

} // namespace kvn::image
