#include "KvImageEngine/Filters/HlsLookup.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"

#include <algorithm>

namespace kvn::image {

const HlsLookup& HlsLookup::Instance()
{
    static const HlsLookup lookup;
    return lookup;
}

HlsLookup::HlsLookup()
{
    int next = 0;
    for (int sum = 0; sum <= 510; ++sum) {
        const int deltas = std::min(sum, 510 - sum);
        m_pairRow[sum] = next - 1; // delta starts at 1
        for (int delta = 1; delta <= deltas; ++delta) {
            const int lightness = hls::Lightness(sum);
            const int upper = hls::UpperBound(lightness, hls::Saturation(sum, delta));
            const int lower = 2 * lightness - upper;
            // Channel() relies on these to replace the branches of the conversion by a weight.
            KV_CHECK(0 <= lower && lower <= upper && upper <= 360, "HLS bounds out of order");
            m_bounds[next].lower = static_cast<std::int16_t>(lower);
            m_bounds[next].upper = static_cast<std::int16_t>(upper);
            ++next;
        }
    }
    KV_CHECK(next == kPairCount, "HLS pair count");

    int offset = 0;
    for (int delta = 1; delta <= 255; ++delta) {
        m_hueOffsetRow[delta] = offset;
        for (int below = 0; below <= delta; ++below)
            m_hueOffset[offset++] = static_cast<unsigned char>(hls::HueOffset(below, delta));
    }

    // With lower <= upper, HueToChannel is lower + ((upper - lower) x weight + 30) / 60 with the
    // weight 0..60 of the folded hue.
    for (int hue = -360; hue <= 720; ++hue) {
        const int weight = hls::HueToChannel(0, 60, hue);
        m_hueWeight[hue + 360] = static_cast<unsigned char>(weight);
    }
    for (int value = 0; value <= 360; ++value)
        m_toByte[value] = hls::ChannelToByte(value);
}

} // namespace kvn::image
