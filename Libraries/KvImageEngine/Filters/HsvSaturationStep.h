#pragma once

namespace kvn::image {

// Scales a colour's saturation in the floating-point HSV model (value = the largest channel), with
// the divisions replaced by two reciprocal tables. Shared by the saturation filter and the
// bleach-bypass look, which must give the same bytes.
class HsvSaturationStep
{
public:
    // Fills the reciprocal tables; call before Apply.
    void Fill();

    // Rewrites red, green and blue (0..255 each) with the saturation multiplied by factor. A factor
    // that leaves no saturation gives the grey of the value; more than full saturation is capped.
    void Apply(int& red, int& green, int& blue, double factor) const
    {
        const int max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        const int min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        const int delta = max - min;
        double saturation = 0.0;
        double hue = 0.0;
        if (max != 0) {
            saturation = double(delta) * m_reciprocalValue[max];
            if (saturation != 0.0) {
                const double reciprocal = m_reciprocalDelta[delta + 255];
                if (red == max)
                    hue = double(green - blue) * reciprocal;
                else if (green == max)
                    hue = double(blue - red) * reciprocal + 2.0;
                else
                    hue = double(red - green) * reciprocal + 4.0;
                hue = hue * 60.0;
                if (hue < 0.0)
                    hue = hue + 360.0;
            }
        }
        double scaled = saturation * factor;
        if (!(scaled > 0.0)) {
            red = green = blue = max;
            return;
        }
        if (scaled > 1.0)
            scaled = 1.0;
        if (hue == 360.0)
            hue = 0.0;
        const double value = double(max);
        const int sextant = static_cast<int>(hue / 60.0);
        const double fraction = hue / 60.0 - double(sextant);
        const int p = static_cast<int>(value * (1.0 - scaled));
        const int q = static_cast<int>(value * (1.0 - scaled * fraction));
        const int t = static_cast<int>(value * (1.0 - scaled * (1.0 - fraction)));
        switch (sextant) {
        case 0: red = max; green = t; blue = p; break;
        case 1: red = q; green = max; blue = p; break;
        case 2: red = p; green = max; blue = t; break;
        case 3: red = p; green = q; blue = max; break;
        case 4: red = t; green = p; blue = max; break;
        case 5: red = max; green = p; blue = q; break;
        default: break;
        }
    }

private:
    double m_reciprocalDelta[511] = {}; // 1 / d for d = -255..255 (entry 255, for 0, never read)
    double m_reciprocalValue[256] = {}; // 1 / v for v = 0..255 (entry 0 never read)
};

} // namespace kvn::image
