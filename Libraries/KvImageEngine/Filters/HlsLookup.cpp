#include "KvImageEngine/Filters/HlsLookup.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"

namespace kvn::image {

const HlsLookup& HlsLookup::Instance()
{
    static const HlsLookup lookup;
    return lookup;
}

HlsLookup::HlsLookup()
{
    for (int max = 0; max < 256; ++max) {
        const int grey = hls::Lightness(2 * max);
        KV_CHECK(hls::ChannelToByte(grey) == max, "HLS grey does not come back");
        m_bounds[BoundsIndex(unsigned(max), unsigned(max))] = std::uint32_t(grey);
        for (int min = 0; min < max; ++min) {
            const int lightness = hls::Lightness(max + min);
            const int upper = hls::UpperBound(lightness, hls::Saturation(max + min, max - min));
            const int lower = 2 * lightness - upper;
            // The pixel loops rely on this to replace the branches of the conversion by a weight.
            KV_CHECK(0 <= lower && lower <= upper && upper <= 360, "HLS bounds out of order");
            m_bounds[BoundsIndex(unsigned(max), unsigned(min))] = std::uint32_t(lower) | std::uint32_t(upper - lower)
                                                                                             << 16;
        }
    }

    // The hue of a colour with red largest, unturned: the other two offsets are all it depends on,
    // and green or blue largest only add 120 or 240 degrees.
    for (int delta = 1; delta < 256; ++delta)
        for (int difference = -delta; difference <= delta; ++difference) {
            const int belowGreen = difference >= 0 ? delta - difference : delta;
            const int belowBlue = difference >= 0 ? delta : delta + difference;
            const int hue = hls::HueOffset(belowBlue, delta) - hls::HueOffset(belowGreen, delta);
            KV_CHECK(-60 <= hue && hue <= 60, "HLS hue out of range");
            m_hueDifferences[HueIndex(delta, difference)] = static_cast<std::int16_t>(hue);
        }
}

} // namespace kvn::image
