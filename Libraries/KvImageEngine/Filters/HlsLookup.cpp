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

namespace {
std::uint64_t Pack(int lower, int span)
{
    return std::uint64_t(lower) | std::uint64_t(span) << 16 | std::uint64_t(hls::ChannelToByte(lower)) << 32 |
           std::uint64_t(hls::ChannelToByte(lower + span)) << 40;
}
} // namespace

HlsLookup::HlsLookup()
{
    for (int value = 0; value <= 360; ++value)
        m_toByte[value] = hls::ChannelToByte(value);

    for (int max = 0; max < 256; ++max) {
        const int grey = hls::Lightness(2 * max);
        KV_CHECK(hls::ChannelToByte(grey) == max, "HLS grey does not come back");
        m_bounds[(max << 8) | max] = Pack(grey, 0);
        for (int min = 0; min < max; ++min) {
            const int lightness = hls::Lightness(max + min);
            const int upper = hls::UpperBound(lightness, hls::Saturation(max + min, max - min));
            const int lower = 2 * lightness - upper;
            // Channel() relies on this to replace the branches of the conversion by a weight.
            KV_CHECK(0 <= lower && lower <= upper && upper <= 360, "HLS bounds out of order");
            m_bounds[(max << 8) | min] = Pack(lower, upper - lower);
        }
    }

    // The channel that is largest decides the formula; the other two are max - delta and
    // max - delta + |difference| in some order, which is all the offsets depend on.
    for (int delta = 1; delta < 256; ++delta)
        for (int difference = -delta; difference <= delta; ++difference) {
            const int belowFirst = difference >= 0 ? delta - difference : delta;   // first of the pair
            const int belowSecond = difference >= 0 ? delta : delta + difference; // second of the pair
            const int first = hls::HueOffset(belowFirst, delta), second = hls::HueOffset(belowSecond, delta);
            // Red largest: difference = green - blue, hue = blue offset - green offset.
            m_hue[HueSlot::Of(0, delta, difference)] = static_cast<std::uint16_t>(hls::Hue(1, 0, 1, 0, first, second));
            // Green largest: difference = blue - red, hue = red offset - blue offset + 120.
            m_hue[HueSlot::Of(1, delta, difference)] = static_cast<std::uint16_t>(hls::Hue(0, 1, 1, second, 0, first));
            // Blue largest: difference = red - green, hue = green offset - red offset + 240.
            m_hue[HueSlot::Of(2, delta, difference)] = static_cast<std::uint16_t>(hls::Hue(0, 0, 1, first, second, 0));
        }
}

} // namespace kvn::image
