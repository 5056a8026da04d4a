#include "KvImageEngine/Filters/HsvSaturationStep.h"

#include "KvCommon/KvCheck.h"

#include <memory>

namespace kvn::image {

namespace {
using lanes::F64x2;
using lanes::I16x8;
using lanes::I32x4;
using lanes::U16x8;

// Every hue the HSV model gives a colour, as its sextant and the fraction that sextant's third level
// needs (f or 1 - f, see HsvSaturationStep), by (largest channel, delta, difference of the other
// two): 3 x 65536 entries, built once per process with the reciprocal of delta that the model
// multiplies by, and read-only afterwards.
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
                    // The pixel loop relies on this: it has no case for another sextant.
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

// trunc(value x (1 - s x fraction)) for eight lanes, in four pairs of doubles.
[[gnu::always_inline]] inline I16x8 Level(const F64x2 value[4], const F64x2 scaled[4], const F64x2 fraction[4])
{
    I32x4 halves[2];
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half)
        halves[half] = lanes::Truncate(value[2 * half] * (1.0 - scaled[2 * half] * fraction[2 * half]),
                                       value[2 * half + 1] * (1.0 - scaled[2 * half + 1] * fraction[2 * half + 1]));
    return lanes::Narrow(halves[0], halves[1]);
}
} // namespace

void HsvSaturationStep::Fill(double factor)
{
    m_scaled.assign(256 * 256, 0.0);
    for (int max = 1; max < 256; ++max) {
        // Black keeps saturation 0 (the model never divides by its value).
        const double reciprocal = 1.0 / double(max);
        for (int delta = 0; delta <= max; ++delta) {
            double scaled = 0.0;
            if (factor > 0.0) {
                scaled = double(delta) * reciprocal * factor;
                if (scaled > 1.0)
                    scaled = 1.0;
            }
            m_scaled[std::size_t(max << 8 | delta)] = scaled;
        }
    }
    m_hueSextants = HueTable::Get().sextants.get();
    m_hueRampFractions = HueTable::Get().fractions.get();
}

void HsvSaturationStep::ApplyEight(I16x8& red, I16x8& green, I16x8& blue) const
{
    const HueSlot::Eight eight = HueSlot::OfEight(red, green, blue);
    const I16x8 max = eight.max, delta = eight.delta;

    // The hue slot by the largest channel, red tested first, then green; a grey takes slot 0,
    // whose levels all come out as the value because its saturation is 0.
    const I16x8 row = eight.redLargest ? I16x8{} : (eight.greenLargest ? I16x8{} + 1 : I16x8{} + 2);
    const U16x8 inRow = eight.inRow;
    const I32x4 slots[2] = {lanes::WidenLow(inRow) + (lanes::WidenLow(U16x8(row)) << 16),
                            lanes::WidenHigh(inRow) + (lanes::WidenHigh(U16x8(row)) << 16)};
    const U16x8 byValue = U16x8((max << 8) | delta);
    const I32x4 valueSlots[2] = {lanes::WidenLow(byValue), lanes::WidenHigh(byValue)};
    const I32x4 maxes[2] = {lanes::WidenLow(U16x8(max)), lanes::WidenHigh(U16x8(max))};

    F64x2 value[4], scaled[4], fraction[4], one[4];
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
        lanes::GatherDoubles(m_scaled.data(), valueSlots[half], scaled[2 * half], scaled[2 * half + 1]);
        lanes::GatherDoubles(m_hueRampFractions, slots[half], fraction[2 * half], fraction[2 * half + 1]);
        value[2 * half] = lanes::LowToDouble(maxes[half]);
        value[2 * half + 1] = lanes::HighToDouble(maxes[half]);
        one[2 * half] = one[2 * half + 1] = lanes::Splat(1.0);
    }
    // p = V (1 - s), and the third level: q = V (1 - s f) in the odd sextants, t = V (1 - s (1 - f))
    // in the even ones.
    const I16x8 p = Level(value, scaled, one);
    const I16x8 third = Level(value, scaled, fraction);
    const I16x8 sextant = lanes::GatherBytes(m_hueSextants, slots[0], slots[1]);

    // By sextant 0..5, (red, green, blue) is (V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V),
    // (V, p, q).
    const I16x8 in0 = sextant == 0, in1 = sextant == 1, in2 = sextant == 2, in3 = sextant == 3, in4 = sextant == 4,
                in5 = sextant == 5;
    red = (in0 | in5) ? max : ((in2 | in3) ? p : third);
    green = (in1 | in2) ? max : ((in4 | in5) ? p : third);
    blue = (in3 | in4) ? max : ((in0 | in1) ? p : third);
}

} // namespace kvn::image
