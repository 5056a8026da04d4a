#include "KvImageEngine/Filters/HlsLookup.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"

namespace kvn::image {

const HlsLookup& HlsLookup::Instance()
{
    static const HlsLookup lookup;
    return lookup;
}

unsigned int HlsLookup::Weight(int hue)
{
    // With lower <= upper, HueToChannel(p, q, h) is p + ((q - p) x weight + 30) / 60.
    return static_cast<unsigned int>(hls::HueToChannel(0, 60, hue));
}

HlsLookup::HlsLookup()
{
    for (int value = 0; value <= 360; ++value)
        m_toByte[value] = hls::ChannelToByte(value);

    for (int max = 0; max < 256; ++max) {
        const int grey = hls::Lightness(2 * max);
        KV_CHECK(hls::ChannelToByte(grey) == max, "HLS grey does not come back");
        m_bounds[(max << 8) | max] = std::uint32_t(grey);
        for (int min = 0; min < max; ++min) {
            const int lightness = hls::Lightness(max + min);
            const int upper = hls::UpperBound(lightness, hls::Saturation(max + min, max - min));
            const int lower = 2 * lightness - upper;
            // Channel() relies on this to replace the branches of the conversion by a weight.
            KV_CHECK(0 <= lower && lower <= upper && upper <= 360, "HLS bounds out of order");
            m_bounds[(max << 8) | min] = std::uint32_t(lower) | std::uint32_t(upper - lower) << 16;
        }
    }

    for (int delta = 1; delta < 256; ++delta)
        for (int below = 0; below <= delta; ++below)
            m_hueOffset[(delta << 8) | below] = static_cast<unsigned char>(hls::HueOffset(below, delta));
}

} // namespace kvn::image
