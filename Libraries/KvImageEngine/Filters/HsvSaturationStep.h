#pragma once

#include "KvImageEngine/Filters/HueSlot.h"

namespace kvn::image {

namespace hsv {
// Bit offsets of value (0), p (8) and the third level (16: q in the odd sextants, t in the even
// ones) that red, green and blue take in a sextant, packed as red | green << 8 | blue << 16.
constexpr unsigned int Picks(unsigned int red, unsigned int green, unsigned int blue)
{
    return 8 * red | (8 * green) << 8 | (8 * blue) << 16;
}
} // namespace hsv

// Scales a colour's saturation in the floating-point HSV model (value = the largest channel). The
// divisions are replaced by lookups: the reciprocals of the values, and the sextant and fraction of
// every hue that a pair of channel differences can give, so the per-pixel work is a few
// multiplications. Shared by the saturation filter and the bleach-bypass look, which must give the
// same bytes.
class HsvSaturationStep
{
public:
    // Fills the reciprocal table and fetches the hue table; call before Apply.
    void Fill();

    // Rewrites red, green and blue (0..255 each) with the saturation multiplied by factor. A factor
    // that leaves no saturation gives the grey of the value; more than full saturation is capped.
    void Apply(int& red, int& green, int& blue, double factor) const
    {
        const int max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        const int min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        if (!(factor > 0.0)) {
            red = green = blue = max;
            return;
        }
        const int delta = max - min;
        // Black has no saturation (its reciprocal entry is 0, not infinity); so has a grey, whose
        // hue entry is 0: with no saturation p, q and t all equal the value.
        double scaled = double(delta) * m_reciprocalValue[max] * factor;
        if (scaled > 1.0)
            scaled = 1.0;
        const int hue = HueIndex(red, green, blue, max, delta);
        const double value = double(max);
        // Each sextant uses value, p and one of q = V(1 - s f) (odd sextants) and
        // t = V(1 - s (1 - f)) (even ones); the table holds f or 1 - f to match.
        const unsigned int levels =
            unsigned(max) | unsigned(static_cast<int>(value * (1.0 - scaled))) << 8 |
            unsigned(static_cast<int>(value * (1.0 - scaled * m_hueRampFractions[hue]))) << 16;
        constexpr unsigned int sextantPicks[6] = {hsv::Picks(0, 2, 1), hsv::Picks(2, 0, 1), hsv::Picks(1, 0, 2),
                                                  hsv::Picks(1, 2, 0), hsv::Picks(2, 1, 0), hsv::Picks(0, 1, 2)};
        const unsigned int pick = sextantPicks[m_hueSextants[hue]];
        red = int((levels >> (pick & 0xFFu)) & 0xFFu);
        green = int((levels >> ((pick >> 8) & 0xFFu)) & 0xFFu);
        blue = int((levels >> (pick >> 16)) & 0xFFu);
    }

    // Where the hue of a colour lies in the hue table: by the channel that is largest (red tested
    // first, then green), delta and the difference of the other two.
    static int HueIndex(int red, int green, int blue, int max, int delta)
    {
        return HueSlot::Of(red, green, blue, max, delta);
    }

private:
    double m_reciprocalValue[256] = {}; // 1 / v for v = 1..255; 0 for black
    // By HueIndex, for the hue h (0 <= h < 360): the sextant i = trunc(h / 60), and with
    // f = h / 60 - i, f in the odd sextants and 1 - f in the even ones.
    const unsigned char* m_hueSextants = nullptr;
    const double* m_hueRampFractions = nullptr;
};

} // namespace kvn::image
