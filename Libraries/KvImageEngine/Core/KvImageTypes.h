#pragma once

#include <cstdint>

namespace kvn::image {

// Byte order of one pixel. Every image of the program is created with 1 (blue, green, red, alpha).
enum KvPixelChannelOrder : int {
    KvChannelOrderBGRA = 1,
    KvChannelOrderARGB = 2,
};

// Preview scale of a render: 0 full size, 1 half, 2 0.33, anything else a quarter.
enum KvDownsampleFactor : int {
    KvDownsampleNone = 0,
    KvDownsampleHalf = 1,
    KvDownsampleThird = 2,
    KvDownsampleQuarter = 3,
};

// Which bytes of a pixel an operation writes; 0..2 are not implemented.
enum KvChannelsToProcess : int {
    KvChannelsAlpha = 3,
    KvChannelsColour = 4,
    KvChannelsAll = 5,
};

enum KvBlendMode : int {
    BlendAdd = 0,
    BlendColorBurn = 1,
    BlendColorDodge = 2,
    BlendDarken = 3,
    BlendDifference = 4,
    BlendExclusion = 5,
    BlendHardLight = 6,
    BlendLighten = 7,
    BlendMultiply = 8,
    BlendNormal = 9,
    BlendOverlay = 10,
    BlendScreen = 11,
    BlendSoftLight = 12,
    BlendReplace = 13,
};

enum KvCompositeType : int {
    CompositeColourOnly = 0,
    CompositeOverCopy = 1,
    CompositeOver = 2,
};

// Enumerations whose values belong to one operation each; defined with that operation.
enum KvKeyColor : int;
enum KvChannel : int;
enum KvSpillType : int;
enum KvWhiteErodeDirection : int;
enum KvYUVBlurType : int;
enum KvTintType : int;
enum KvDepthOfFieldType : int;

struct KvPixel8_RGB
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Bit-depth code of an 8-bit image, the only depth there is.
constexpr unsigned int KvBitsPerChannel8 = 0;

// The scale of a preview factor: 1.0, 0.5, 0.33 (the double nearest 0.33), else 0.25.
double DownsampleValue(KvDownsampleFactor factor);

// A full-size pixel distance at the preview scale, truncated toward zero.
unsigned int ScaleToPreview(unsigned int distance, KvDownsampleFactor factor);
int ScaleToPreview(int distance, KvDownsampleFactor factor);

int NumberOfChannels(KvPixelChannelOrder order);

// True when value lies outside low..high (both allowed) or is not a number.
inline bool IsOutside(double value, double low, double high)
{
    return !(value >= low && value <= high);
}

} // namespace kvn::image
