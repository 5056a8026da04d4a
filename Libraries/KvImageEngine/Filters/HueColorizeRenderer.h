#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"
#include "KvImageEngine/Filters/StrengthMixTable.h"

#include <array>
#include <cstdint>

namespace kvn::image {

// Gives every coloured pixel one hue, keeping its lightness and saturation, and mixes the result
// with the original by the strength; greys stay as they are. Works in the integer HLS model and
// honours both channel orders (2 is alpha, red, green, blue; anything else is taken as order 1).
class HueColorizeRenderer : public ColorFilterRenderer
{
public:
    // hue in degrees 0..360, strength 0..1.
    HueColorizeRenderer(double hue, double strength);

    // With the hue fixed, a pixel's new colour depends only on its largest and smallest channel;
    // Setup converts every such pair once.
    void Setup(KvAbstractImage* source) override;
    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    double m_hue;
    double m_keep; // 1 - strength
    // By max << 8 | min: red | green << 8 | blue << 16 (a grey keeps its level).
    std::array<std::uint32_t, 256 * 256> m_colours = {};
    StrengthMixTable m_mix;
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
