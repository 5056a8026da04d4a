#pragma once

#include "KvImageEngine/Filters/HueSlot.h"

#include <cstdint>

namespace kvn::image {

// The integer HLS conversion as lookups, for the per-pixel hue filters: the divisions of a pixel's
// saturation, bounds and hue become reads of tables built from the very same integer pieces
// (KvHlsConversion.h), so a filter gives exactly the bytes of the conversion functions. Built once
// per process on first use (about 1 MB) and read-only afterwards, so any number of workers may
// read it.
class HlsLookup
{
public:
    static const HlsLookup& Instance();

    // The lower lightness bound p and the span q - p of the colours with this largest and
    // smallest channel, and the bytes of both bounds, packed as p | span << 16 | byte(p) << 32 |
    // byte(q) << 40. A grey (max == min) gets its own lightness and span 0, so that Channel gives
    // the grey back whatever the weight.
    std::uint64_t Bounds(unsigned int max, unsigned int min) const { return m_bounds[(max << 8) | min]; }

    // Hue 0..359 of a colour (0 for a grey), red tested first, then green.
    int Hue(int red, int green, int blue, int max, int min) const
    {
        return m_hue[HueSlot::Of(red, green, blue, max, max - min)];
    }

    // The hue held in a slot of HueSlot (0 for the slots no colour takes).
    int HueInSlot(int slot) const { return m_hue[slot]; }

    // One channel as a byte from packed bounds and the weight (0..60) of its hue.
    unsigned char Channel(std::uint64_t bounds, unsigned int weight) const
    {
        const unsigned int lower = bounds & 0xFFFFu, span = (bounds >> 16) & 0xFFFFu;
        return m_toByte[lower + (span * weight + 30u) / 60u];
    }

    // How far up the ramp from the lower to the upper bound a hue of -360..720 lies, in 60ths
    // (the conversion folds the hue once).
    static unsigned int Weight(int hue);

private:
    HlsLookup();

    std::uint64_t m_bounds[256 * 256] = {};
    // By the largest channel (red, green, blue), delta and the difference of the other two.
    std::uint16_t m_hue[HueSlot::kHueSlotCount] = {};
    unsigned char m_toByte[361] = {};
};

} // namespace kvn::image
