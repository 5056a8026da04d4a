#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn::image {

// A colour in the integer HLS model: hue in degrees (-1 for a grey, whose hue is undefined, else
// 0..359), lightness and saturation on a 0..360 scale.
struct KvPixel8_HLS
{
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
};

// Integer RGB <-> HLS. Every division truncates toward zero after adding half the divisor, so every
// grey and colours such as (200, 100, 50) come back unchanged. Whole-degree hues and 361 lightness
// levels cannot tell apart all 16.7 million colours, though: the others come back within 3 levels
// a channel. Both return 0.
int ConvertRGBtoHLS(const KvPixel8_RGB& rgb, KvPixel8_HLS& hls);
// A grey (saturation 0, hue -1) becomes lightness x 255 / 360, rounded, in all three channels;
// saturation 0 with a defined hue writes nothing, so the output keeps its previous bytes. Hues
// below 0 or above 360 are folded once.
int ConvertHLStoRGB(const KvPixel8_HLS& hls, KvPixel8_RGB& rgb);
// One channel on the 0..360 scale from the two lightness bounds p and q at a hue.
int ConvertHueToRGB(int p, int q, int hue);

// The arithmetic of the conversions, in pieces, so that the filters' lookup tables are built from
// exactly the same integers as the functions above.
namespace hls {

// Lightness from max + min of the three bytes (0..510).
constexpr int Lightness(int maxPlusMin)
{
    return (maxPlusMin * 360 + 255) / 510;
}

// Saturation of a colour with max + min and max - min (delta > 0).
constexpr int Saturation(int maxPlusMin, int delta)
{
    const int span = Lightness(maxPlusMin) <= 180 ? maxPlusMin : 510 - maxPlusMin;
    return (delta * 360 + span / 2) / span;
}

// Degrees (0..60) that a channel lies below the maximum, relative to delta > 0.
constexpr int HueOffset(int belowMax, int delta)
{
    return (belowMax * 60 + delta / 2) / delta;
}

// Hue from the three channel offsets of HueOffset; red is tested first, then green.
constexpr int Hue(int red, int green, int max, int redOffset, int greenOffset, int blueOffset)
{
    int hue;
    if (red == max)
        hue = blueOffset - greenOffset;
    else if (green == max)
        hue = redOffset - blueOffset + 120;
    else
        hue = greenOffset - redOffset + 240;
    if (hue < 0)
        hue += 360;
    if (hue > 360)
        hue -= 360;
    return hue;
}

// Upper lightness bound of a coloured pixel (saturation > 0); the lower bound is 2 x lightness - q.
constexpr int UpperBound(int lightness, int saturation)
{
    if (lightness <= 180)
        return (lightness * (360 + saturation) + 180) / 360;
    return lightness + saturation - (lightness * saturation + 180) / 360;
}

constexpr int HueToChannel(int p, int q, int hue)
{
    if (hue < 0)
        hue += 360;
    else if (hue > 360)
        hue -= 360;
    if (hue < 60)
        return p + ((q - p) * hue + 30) / 60;
    if (hue < 180)
        return q;
    if (hue < 240)
        return p + ((q - p) * (240 - hue) + 30) / 60;
    return p;
}

// A channel on the 0..360 scale as a byte.
constexpr unsigned char ChannelToByte(int value)
{
    return static_cast<unsigned char>((value * 255 + 180) / 360);
}

} // namespace hls

} // namespace kvn::image
