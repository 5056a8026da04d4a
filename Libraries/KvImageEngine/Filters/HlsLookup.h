#pragma once

#include "KvImageEngine/Filters/HueSlot.h"

#include <cstdint>

namespace kvn::image {

// The divisions of the integer HLS conversion (KvHlsConversion.h) as two small tables, for the
// per-pixel hue filters. Built once per process on first use from the very same integer pieces, so a
// filter gives exactly the bytes of the conversion functions, and read-only afterwards, so any number
// of workers may read them. Together about 260 KB, which stays in a core's cache.
class HlsLookup
{
public:
    static const HlsLookup& Instance();

    // Where the colours with this largest and smallest channel (min <= max) are in Bounds; for
    // unsigned numbers or lanes of them.
    template <class Unsigned>
    static constexpr Unsigned BoundsIndex(Unsigned max, Unsigned min)
    {
        return ((max * (max + 1)) >> 1) + min;
    }

    // The lower lightness bound p and the span q - p of those colours, as p | span << 16. A grey
    // (max == min) gets its own lightness and span 0, so every channel comes back as the grey.
    const std::uint32_t* Bounds() const { return m_bounds; }

    // Where a colour's hue is in HueDifferences: by delta = max - min (1..255) and the difference
    // of the two channels after the largest in the order red, green, blue, red (-delta..delta).
    // Below 65536, and 0 for a grey.
    static constexpr unsigned int HueIndex(int delta, int difference)
    {
        return unsigned(HueSlot::Of(0, delta, difference));
    }

    // The hue before the largest channel's 0, 120 or 240 degrees are added and a negative hue
    // is turned once: -60..60.
    const std::int16_t* HueDifferences() const { return m_hueDifferences; }

private:
    HlsLookup();

    std::uint32_t m_bounds[256 * 257 / 2] = {}; // BoundsIndex(255, 255) + 1
    std::int16_t m_hueDifferences[1 << 16] = {}; // 16 bits: the pixel loops read whole lanes
};

} // namespace kvn::image
