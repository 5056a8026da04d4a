#pragma once

#include "KvImageEngine/Filters/HueSlot.h"

#include <cstdint>
#include <vector>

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
    // The tables one pass reads, as plain pointers: a loop copies this into a local so that its
    // byte stores cannot make the compiler reload the pointers for every pixel.
    struct Kernel
    {
        const double* scaled;            // by max << 8 | delta
        const std::uint16_t* lowLevels;  // by max << 8 | delta: value | p << 8
        const unsigned char* hueSextants;
        const double* hueRampFractions;

        // Rewrites red, green and blue (0..255 each) with the saturation multiplied by the factor
        // given to Fill. A factor that leaves no saturation gives the grey of the value; more than
        // full saturation is capped.
        void Apply(int& red, int& green, int& blue) const
        {
            const int max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
            const int min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
            const int delta = max - min;
            Finish(unsigned(max) << 8 | unsigned(delta), HueIndex(red, green, blue, max, delta), red, green, blue);
        }

        // Apply for a colour whose value << 8 | delta and hue index are known.
        void Finish(unsigned int byValueAndDelta, int hue, int& red, int& green, int& blue) const
        {
            const int max = int(byValueAndDelta >> 8);
            const double s = scaled[byValueAndDelta];
            // Each sextant uses value, p and one of q = V(1 - s f) (odd sextants) and
            // t = V(1 - s (1 - f)) (even ones); the table holds f or 1 - f to match.
            const unsigned int levels =
                unsigned(lowLevels[byValueAndDelta]) |
                unsigned(static_cast<int>(double(max) * (1.0 - s * hueRampFractions[hue]))) << 16;
            constexpr unsigned int sextantPicks[6] = {hsv::Picks(0, 2, 1), hsv::Picks(2, 0, 1),
                                                      hsv::Picks(1, 0, 2), hsv::Picks(1, 2, 0),
                                                      hsv::Picks(2, 1, 0), hsv::Picks(0, 1, 2)};
            const unsigned int pick = sextantPicks[hueSextants[hue]];
            red = int((levels >> (pick & 0xFFu)) & 0xFFu);
            green = int((levels >> ((pick >> 8) & 0xFFu)) & 0xFFu);
            blue = int((levels >> (pick >> 16)) & 0xFFu);
        }
    };

    // Builds the tables for one saturation factor; call before Apply.
    void Fill(double factor);

    Kernel Tables() const { return {m_scaled.data(), m_lowLevels.data(), m_hueSextants, m_hueRampFractions}; }

    void Apply(int& red, int& green, int& blue) const { Tables().Apply(red, green, blue); }

    // Where the hue of a colour lies in the hue table: by the channel that is largest (red tested
    // first, then green), delta and the difference of the other two.
    static int HueIndex(int red, int green, int blue, int max, int delta)
    {
        return HueSlot::Of(red, green, blue, max, delta);
    }

private:
    // The scaled saturation min(1, delta x (1 / value) x factor), 0 for black, a grey and a factor
    // that leaves no saturation (then p, q and t all equal the value), and the bytes of the value and
    // p = V(1 - s), by value and delta: the per-pixel work left is the third level.
    std::vector<double> m_scaled;
    std::vector<std::uint16_t> m_lowLevels;
    // By HueIndex, for the hue h (0 <= h < 360): the sextant i = trunc(h / 60), and with
    // f = h / 60 - i, f in the odd sextants and 1 - f in the even ones.
    const unsigned char* m_hueSextants = nullptr;
    const double* m_hueRampFractions = nullptr;
};

} // namespace kvn::image
