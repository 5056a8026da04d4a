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
    // A coloured pixel's (max + min, max - min) pair: delta runs 1..min(sum, 510 - sum).
    static constexpr int kPairCount = 65025;

    struct Bounds
    {
        std::int16_t lower = 0; // p
        std::int16_t upper = 0; // q
    };

    static const HlsLookup& Instance();

    int PairIndex(int maxPlusMin, int delta) const { return m_pairRow[maxPlusMin] + delta; }
    Bounds PairBounds(int pairIndex) const { return m_bounds[pairIndex]; }

    // Hue (0..359) of a coloured pixel with delta = max - min > 0.
    int Hue(int red, int green, int blue, int max, int delta) const
    {
        const unsigned char* offsets = m_hueOffset + m_hueOffsetRow[delta];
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

    // One channel as a byte at a hue of -360..720, from bounds with lower <= upper.
    unsigned char Channel(Bounds bounds, int hue) const
    {
        const int p = bounds.lower;
        const unsigned weight = m_hueWeight[hue + 360];
        return m_toByte[p + int((unsigned(bounds.upper - p) * weight + 30u) / 60u)];
    }

private:
    HlsLookup();

    int m_pairRow[511] = {};
    Bounds m_bounds[kPairCount] = {};
    int m_hueOffsetRow[256] = {};
    unsigned char m_hueOffset[256 * 257 / 2] = {};
    // How far a hue lies up the ramp from the lower to the upper bound, in 60ths.
    unsigned char m_hueWeight[1081] = {};
    unsigned char m_toByte[361] = {};
};

} // namespace kvn::image
