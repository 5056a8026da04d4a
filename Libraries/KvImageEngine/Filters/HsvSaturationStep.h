#pragma once

#include "KvImageEngine/Core/VectorLanes.h"
#include "KvImageEngine/Filters/HueSlot.h"

#include <vector>

namespace kvn::image {

// Scales a colour's saturation in the floating-point HSV model (value = the largest channel), eight
// colours at a time. The divisions are replaced by lookups: the scaled saturation by value and
// delta, and the sextant and fraction of every hue that a pair of channel differences can give, so
// the per-pixel work left is the few multiplications of the levels, in double precision as the
// model has them. Shared by the saturation filter and the bleach-bypass look, which must give the
// same bytes.
class HsvSaturationStep
{
public:
    // Builds the tables for one saturation factor; call before ApplyEight.
    void Fill(double factor);

    // Rewrites eight colours (0..255 in each lane) with the saturation multiplied by the factor
    // given to Fill. A factor that leaves no saturation gives the grey of the value, and so does a
    // grey or black colour; more than full saturation is capped.
    void ApplyEight(lanes::I16x8& red, lanes::I16x8& green, lanes::I16x8& blue) const;

private:
    // The scaled saturation min(1, delta x (1 / value) x factor) by value << 8 | delta: 0 for
    // black, a grey and a factor that leaves no saturation, so that every level equals the value.
    std::vector<double> m_scaled;
    // By HueSlot, for the hue h (0 <= h < 360): the sextant i = trunc(h / 60), and with
    // f = h / 60 - i, f in the odd sextants and 1 - f in the even ones.
    const unsigned char* m_hueSextants = nullptr;
    const double* m_hueRampFractions = nullptr;
};

} // namespace kvn::image
