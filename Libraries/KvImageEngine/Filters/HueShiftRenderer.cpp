#include "KvImageEngine/Filters/HueShiftRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/VectorLanes.h"
#include "KvImageEngine/Filters/ChannelLayout.h"
#include "KvImageEngine/Filters/HlsLookup.h"
#include "KvImageEngine/Filters/HueSlot.h"
#include "KvImageEngine/Filters/StrengthMixTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
using lanes::I16x8;
using lanes::I32x4;
using lanes::U16x8;

// Eight pixels a step, one 16-bit lane each: every value of the conversion fits in 16 bits once the
// two divisions by a channel spread come from HlsLookup; the divisions by constants are exact
// multiplications (see ChannelByte).
struct HueShiftKernel
{
    const std::uint32_t* bounds;
    const std::int16_t* hueDifferences;
    const std::uint16_t* mix; // the strength mix, widened
    std::int16_t turn;        // 0..360

    // One channel of the conversion back, as a byte, from the bounds p (lower) and p + span at a
    // hue of 0..360. The four pieces of the hue ramp are one formula with a weight of 0..60:
    // p + (span x 60 + 30) / 60 is q and p + 30 / 60 is p. x / 60 is (x x 17477) >> 20 for
    // x <= 21630, and a level's byte (level x 255 + 180) / 360 = (17 level + 12) / 24, which is
    // (x x 2731) >> 16 for x <= 6132.
    static I16x8 ChannelByte(I16x8 lower, I16x8 span, I16x8 hue)
    {
        const I16x8 weight = lanes::Max(I16x8{}, lanes::Min(lanes::Min(hue, Splat(60)), Splat(240) - hue));
        const U16x8 ramp = U16x8(span * weight + 30);
        const I16x8 level = lower + I16x8(lanes::MultiplyHigh(ramp, SplatU(17477)) >> 4);
        return I16x8(lanes::MultiplyHigh(U16x8(level * 17 + 12), SplatU(2731)));
    }

    static I16x8 Splat(std::int16_t value) { return I16x8{} + value; }
    static U16x8 SplatU(std::uint16_t value) { return U16x8{} + value; }

    template <class Layout, bool mixing>
    void ShiftEight(const unsigned char* from, unsigned char* to) const
    {
        lanes::EightPixels eight = lanes::LoadEightPixels(from);
        const I16x8 red = eight.bytes[Layout::red], green = eight.bytes[Layout::green],
                    blue = eight.bytes[Layout::blue];
        const HueSlot::Eight slots = HueSlot::OfEight(red, green, blue);
        const I16x8 max = slots.max;

        // Bounds of the lightness and saturation, by max and min.
        const U16x8 boundsIndex = HlsLookup::BoundsIndex(U16x8(max), U16x8(slots.min));
        I32x4 boundsLow, boundsHigh;
        lanes::Gather32(bounds, boundsIndex, boundsLow, boundsHigh);
        const I16x8 lower = lanes::Narrow(boundsLow & 0xFFFF, boundsHigh & 0xFFFF);
        const I16x8 span = lanes::Narrow(boundsLow >> 16, boundsHigh >> 16);

        // The hue by the largest channel, red tested first, then green, turned.
        const I16x8 largest = slots.redLargest ? Splat(0) : (slots.greenLargest ? Splat(120) : Splat(240));
        I16x8 hue = lanes::Gather16(hueDifferences, slots.inRow) + largest;
        hue += (hue < 0) & 360;
        hue += turn;
        hue -= (hue > 359) & 360;

        const I16x8 redHue = hue + 120 - ((hue + 120 > 360) & 360);
        const I16x8 blueHue = hue - 120 + ((hue - 120 < 0) & 360);
        I16x8 newRed = ChannelByte(lower, span, redHue);
        I16x8 newGreen = ChannelByte(lower, span, hue);
        I16x8 newBlue = ChannelByte(lower, span, blueHue);
        if (mixing) {
            newRed = lanes::Gather16(mix, U16x8((red << 8) | newRed));
            newGreen = lanes::Gather16(mix, U16x8((green << 8) | newGreen));
            newBlue = lanes::Gather16(mix, U16x8((blue << 8) | newBlue));
        }
        eight.bytes[Layout::red] = newRed;
        eight.bytes[Layout::green] = newGreen;
        eight.bytes[Layout::blue] = newBlue;
        lanes::StoreEightPixels(to, eight);
    }

    template <class Layout, bool mixing>
    void Shift(const ColorFilterRenderer::PixelRun& run) const
    {
        lanes::ForEachEightPixels(run.source, run.destination, run.byteCount,
                                  [this](const unsigned char* from, unsigned char* to) {
                                      ShiftEight<Layout, mixing>(from, to);
                                  });
    }
};

template <class Layout>
void ShiftHues(const ColorFilterRenderer::PixelRun& run, const HueShiftKernel& kernel, double keep)
{
    if (keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (keep == 0.0) {
        kernel.Shift<Layout, false>(run);
    } else {
        kernel.Shift<Layout, true>(run);
    }
}
} // namespace

HueShiftRenderer::HueShiftRenderer(double shift, double strength) : m_turn(360.0 - shift), m_keep(1.0 - strength) {}

void HueShiftRenderer::Setup(KvAbstractImage*)
{
    // Built here on first use, so that the workers only read it.
    HlsLookup::Instance();
    // 0..360 for every shift the engine accepts, so a hue (0..359) plus the turn stays below 720
    // and one wrap brings it back; a renderer made directly with another shift is held to that.
    m_wholeTurn = m_turn > 0.0 ? static_cast<int>(std::trunc(std::min(m_turn, 360.0))) : 0;
    // The strength mix with 16-bit entries, which the pixel loop reads straight into its lanes.
    const auto mix = std::make_unique<StrengthMixTable>();
    mix->Build(m_keep);
    m_wideMix.assign(mix->Entries(), mix->Entries() + 256 * 256);
    m_pieces.Restart();
}

void HueShiftRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                              unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void HueShiftRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char, unsigned char) const
{
    const HlsLookup& lookup = HlsLookup::Instance();
    const HueShiftKernel kernel{lookup.Bounds(), lookup.HueDifferences(), m_wideMix.data(),
                                static_cast<std::int16_t>(m_wholeTurn)};
    const bool argb = source.PixelChannelOrder() == KvChannelOrderARGB;
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [&](const PixelRun& run) {
        if (argb)
            ShiftHues<ArgbLayout>(run, kernel, m_keep);
        else
            ShiftHues<BgraLayout>(run, kernel, m_keep);
    });
}

int KvImageProcessor::SetHueShift(double hue, double strength)
{
    if (IsOutside(hue, 0.0, 360.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<HueShiftRenderer>(hue, strength); });
}

} // namespace kvn::image
