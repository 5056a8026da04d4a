/*
 * Converts between 8-bit RGB and the integer HLS model by composing the hls pieces, so filter
 * tables built from those pieces give the same bytes.
 */
#include "KvImageEngine/Filters/KvHlsConversion.h"

#include <algorithm>

namespace kvn::image {

int ConvertRGBtoHLS(const KvPixel8_RGB& rgb, KvPixel8_HLS& hls)
{
    const int red = rgb.red, green = rgb.green, blue = rgb.blue;
    const int max = std::max({red, green, blue});
    const int min = std::min({red, green, blue});
    hls.lightness = hls::Lightness(max + min);
    // A grey still gets its lightness; hue -1 marks the hue as undefined.
    if (max == min) {
        hls.hue = -1;
        hls.saturation = 0;
        return 0;
    }
    const int delta = max - min;
    hls.saturation = hls::Saturation(max + min, delta);
    // Example (200, 100, 50): delta 150, offsets 0, 40 and 60; red is largest, so hue = 60 - 40 =
    // 20.
    hls.hue = hls::Hue(red, green, max, hls::HueOffset(max - red, delta), hls::HueOffset(max - green, delta),
                       hls::HueOffset(max - blue, delta));
    return 0;
}

int ConvertHLStoRGB(const KvPixel8_HLS& hls, KvPixel8_RGB& rgb)
{
    if (hls.saturation == 0) {
        // Rounded like the coloured channels: truncating would turn 120 of the 256 greys one
        // level darker on the way back (grey 1 would come back as 0).
        if (hls.hue == -1)
            rgb.red = rgb.green = rgb.blue = hls::ChannelToByte(hls.lightness);
        return 0;
    }
    const int q = hls::UpperBound(hls.lightness, hls.saturation);
    // The bounds lie symmetrically about the lightness.
    const int p = 2 * hls.lightness - q;
    // Red reads the ramp 120 degrees ahead and blue 120 behind; HueToChannel folds these back
    // once.
    rgb.red = hls::ChannelToByte(hls::HueToChannel(p, q, hls.hue + 120));
    rgb.green = hls::ChannelToByte(hls::HueToChannel(p, q, hls.hue));
    rgb.blue = hls::ChannelToByte(hls::HueToChannel(p, q, hls.hue - 120));
    return 0;
}

int ConvertHueToRGB(int p, int q, int hue)
{
    return hls::HueToChannel(p, q, hue);
}

} // namespace kvn::image
