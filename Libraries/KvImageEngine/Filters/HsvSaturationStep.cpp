#include "KvImageEngine/Filters/HsvSaturationStep.h"

#include "KvCommon/KvCheck.h"

#include <memory>

namespace kvn::image {

namespace {
// Every hue the HSV model gives a colour, as its sextant and the fraction that sextant's third level
// needs (f or 1 - f, see HsvSaturationStep), by (largest
// channel, delta, difference of the other two): 3 x 65536 entries, built once per process with the
// reciprocal of delta that the model multiplies by, and read-only afterwards.
class HueTable
{
public:
    static const HueTable& Get()
    {
        static const HueTable table;
        return table;
    }

    std::unique_ptr<unsigned char[]> sextants;
    std::unique_ptr<double[]> fractions;

private:
    HueTable()
        : sextants(new unsigned char[HueSlot::kHueSlotCount]()), fractions(new double[HueSlot::kHueSlotCount]())
    {
        for (int delta = 1; delta < 256; ++delta) {
            const double reciprocal = 1.0 / double(delta);
            for (int difference = -delta; difference <= delta; ++difference) {
                const double offsets[3] = {0.0, 2.0, 4.0};
                for (int row = 0; row < 3; ++row) {
                    double hue = double(difference) * reciprocal;
                    if (row != 0)
                        hue = hue + offsets[row];
                    hue = hue * 60.0;
                    if (hue < 0.0)
                        hue = hue + 360.0;
                    if (hue == 360.0)
                        hue = 0.0;
                    const int sextant = static_cast<int>(hue / 60.0);
                    KV_CHECK(sextant >= 0 && sextant < 6, "HSV hue out of range");
                    const int index = HueSlot::Of(row, delta, difference);
                    sextants[index] = static_cast<unsigned char>(sextant);
                    const double fraction = hue / 60.0 - double(sextant);
                    fractions[index] = sextant % 2 == 1 ? fraction : 1.0 - fraction;
                }
            }
        }
    }
};
} // namespace

void HsvSaturationStep::Fill(double factor)
{
    m_scaled.assign(256 * 256, 0.0);
    m_lowLevels.assign(256 * 256, 0);
    for (int max = 0; max < 256; ++max) {
        // Black's reciprocal is 0, so its saturation is 0 (the model never divides by its value).
        const double reciprocal = max == 0 ? 0.0 : 1.0 / double(max);
        const double value = double(max);
        for (int delta = 0; delta <= max; ++delta) {
            double scaled = 0.0;
            if (factor > 0.0) {
                scaled = double(delta) * reciprocal * factor;
                if (scaled > 1.0)
                    scaled = 1.0;
            }
            const int index = max << 8 | delta;
            m_scaled[index] = scaled;
            m_lowLevels[index] = static_cast<std::uint16_t>(
                unsigned(max) | unsigned(static_cast<int>(value * (1.0 - scaled))) << 8);
        }
    }
    m_hueSextants = HueTable::Get().sextants.get();
    m_hueRampFractions = HueTable::Get().fractions.get();
}

} // namespace kvn::image
