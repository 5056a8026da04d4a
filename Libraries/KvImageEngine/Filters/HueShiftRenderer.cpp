#include "KvImageEngine/Filters/HueShiftRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/ChannelLayout.h"
#include "KvImageEngine/Filters/HlsLookup.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// The conversion there and back runs on lookups: the bounds from HlsLookup, and where the shifted
// hue puts each channel straight from the colour's hue slot (built in Setup from HlsLookup's hues). A grey's bounds are its own level with no
// span, so it comes back whatever its hue. mix is false at full strength.
template <class Layout, bool mix>
void ShiftHues(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* wordsBySlot,
               const StrengthMixTable& mixTable)
{
    const HlsLookup& lookup = HlsLookup::Instance();
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const int red = int(PixelWord::Byte(pixel, Layout::red)), green = int(PixelWord::Byte(pixel, Layout::green)),
                  blue = int(PixelWord::Byte(pixel, Layout::blue));
        const int max = std::max(red, std::max(green, blue));
        const int min = std::min(red, std::min(green, blue));
        const std::uint32_t word = wordsBySlot[HueSlot::Of(red, green, blue, max, max - min)];
        const std::uint64_t bounds = lookup.Bounds(unsigned(max), unsigned(min));
        // The bytes of the lower bound, the upper bound and the ramp.
        const std::uint32_t levels =
            std::uint32_t(bounds >> 32) | std::uint32_t(lookup.Channel(bounds, word >> 24)) << 16;
        unsigned int newRed = (levels >> (word & 0xFFu)) & 0xFFu;
        unsigned int newGreen = (levels >> ((word >> 8) & 0xFFu)) & 0xFFu;
        unsigned int newBlue = (levels >> ((word >> 16) & 0xFFu)) & 0xFFu;
        if (mix) {
            newRed = mixTable.Channel(unsigned(red), newRed);
            newGreen = mixTable.Channel(unsigned(green), newGreen);
            newBlue = mixTable.Channel(unsigned(blue), newBlue);
        }
        PixelWord::Store(to + i, PixelWord::Place(newRed, Layout::red) | PixelWord::Place(newGreen, Layout::green) |
                                     PixelWord::Place(newBlue, Layout::blue) |
                                     (pixel & PixelWord::Place(0xFFu, Layout::alpha)));
    }
}

template <class Layout>
void ShiftHues(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* wordsBySlot, double keep,
               const StrengthMixTable& mixTable)
{
    if (keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (keep == 0.0) {
        ShiftHues<Layout, false>(run, wordsBySlot, mixTable);
    } else {
        ShiftHues<Layout, true>(run, wordsBySlot, mixTable);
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
    const int turn = m_turn > 0.0 ? static_cast<int>(std::trunc(std::min(m_turn, 360.0))) : 0;
    for (int hue = 0; hue < 360; ++hue) {
        int shifted = hue + turn;
        if (shifted > 359)
            shifted -= 360;
        // Channel hues 120 degrees apart: at most one lies on a ramp (weight 1..59).
        const unsigned int weights[3] = {HlsLookup::Weight(shifted + 120), HlsLookup::Weight(shifted),
                                         HlsLookup::Weight(shifted - 120)};
        std::uint32_t word = 0;
        int ramps = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const unsigned int weight = weights[channel];
            std::uint32_t offset = 0;
            if (weight == 60) {
                offset = 8;
            } else if (weight != 0) {
                offset = 16;
                word |= weight << 24;
                ++ramps;
            }
            word |= offset << (8 * channel);
        }
        KV_CHECK(ramps <= 1, "two hue ramps");
        m_hueWords[hue] = word;
    }
    m_wordsBySlot.resize(HueSlot::kHueSlotCount);
    const HlsLookup& lookup = HlsLookup::Instance();
    for (int slot = 0; slot < HueSlot::kHueSlotCount; ++slot)
        m_wordsBySlot[std::size_t(slot)] = m_hueWords[lookup.HueInSlot(slot)];
    m_mix.Build(m_keep);
}

void HueShiftRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                              unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void HueShiftRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                               unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    if (run.IsEmpty())
        return;
    if (source.PixelChannelOrder() == KvChannelOrderARGB)
        ShiftHues<ArgbLayout>(run, m_wordsBySlot.data(), m_keep, m_mix);
    else
        ShiftHues<BgraLayout>(run, m_wordsBySlot.data(), m_keep, m_mix);
}

int KvImageProcessor::SetHueShift(double hue, double strength)
{
    if (IsOutside(hue, 0.0, 360.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<HueShiftRenderer>(hue, strength); });
}

} // namespace kvn::image
