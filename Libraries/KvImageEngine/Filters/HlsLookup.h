#pragma once

#include <cstdint>

namespace kvn::image {

// The integer HLS conversion as lookups, for the per-pixel hue filters: the divisions of a pixel's
// saturation, bounds and hue become reads of tables built from the very same integer pieces
// (KvHlsConversion.h), so a filter gives exactly the bytes of the conversion functions. Built once
// per process on first use and read-only afterwards, so any number of workers may read it.
class HlsLookup
{
public:
    static const HlsLookup& Instance();

    // The lower lightness bound p and the span q - p of the colours with this largest and
    // smallest channel, packed as p | span << 16. A grey (max == min) gets its own lightness and
    // span 0, so that Channel gives the grey back whatever the weight.
    std::uint32_t Bounds(unsigned int max, unsigned int min) const { return m_bounds[(max << 8) | min]; }

    // Hue 0..359 of a colour (0 for a grey), red tested first, then green.
    int Hue(int red, int green, int blue, int max, int min) const
    {
        const unsigned char* offsets = m_hueOffset + ((max - min) << 8);
        const int redOffset = offsets[max - red], greenOffset = offsets[max - green], blueOffset = offsets[max - blue];
        int hue;
        if (red == max)
            hue = blueOffset - greenOffset;
        else if (green == max)
            hue = redOffset - blueOffset + 120;
        else
            hue = greenOffset - redOffset + 240;
        return hue < 0 ? hue + 360 : hue;
    }

    // One channel as a byte from packed bounds and the weight (0..60) of its hue.
    unsigned char Channel(std::uint32_t bounds, unsigned int weight) const
    {
        const unsigned int lower = bounds & 0xFFFFu, span = bounds >> 16;
        return m_toByte[lower + (span * weight + 30u) / 60u];
    }

    // A channel on the 0..360 scale as a byte.
    unsigned char ToByte(unsigned int value) const { return m_toByte[value]; }

    // How far up the ramp from the lower to the upper bound a hue of -360..720 lies, in 60ths
    // (the conversion folds the hue once).
    static unsigned int Weight(int hue);

private:
    HlsLookup();

    std::uint32_t m_bounds[256 * 256] = {};
    unsigned char m_hueOffset[256 * 256] = {}; // [delta][max - channel]
    unsigned char m_toByte[361] = {};
};

} // namespace kvn::image
