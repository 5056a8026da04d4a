#include "KvImageEngine/Filters/HueShiftRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/ChannelLayout.h"
#include "KvImageEngine/Filters/HlsLookup.h"
#include "KvImageEngine/Filters/StrengthMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// The whole conversion there and back runs on lookups (HlsLookup); mix is false at full strength.
template <class Layout, bool mix>
void ShiftHues(const ColorFilterRenderer::PixelRun& run, int turn, double keep)
{
    const HlsLookup& lookup = HlsLookup::Instance();
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const int red = from[i + Layout::red], green = from[i + Layout::green], blue = from[i + Layout::blue];
        const unsigned char alpha = from[i + Layout::alpha];
        const int max = std::max(red, std::max(green, blue));
        const int min = std::min(red, std::min(green, blue));
        int newRed = red, newGreen = green, newBlue = blue;
        if (max != min) {
            const int delta = max - min;
            int hue = lookup.Hue(red, green, blue, max, delta) + turn;
            if (hue > 359)
                hue -= 360;
            const HlsLookup::Bounds bounds = lookup.PairBounds(lookup.PairIndex(max + min, delta));
            newRed = lookup.Channel(bounds, hue + 120);
            newGreen = lookup.Channel(bounds, hue);
            newBlue = lookup.Channel(bounds, hue - 120);
        }
        if (mix) {
            newRed = StrengthMix::Channel(red, newRed, keep);
            newGreen = StrengthMix::Channel(green, newGreen, keep);
            newBlue = StrengthMix::Channel(blue, newBlue, keep);
        }
        to[i + Layout::red] = static_cast<unsigned char>(newRed);
        to[i + Layout::green] = static_cast<unsigned char>(newGreen);
        to[i + Layout::blue] = static_cast<unsigned char>(newBlue);
        to[i + Layout::alpha] = alpha;
    }
}

template <class Layout>
void ShiftHues(const ColorFilterRenderer::PixelRun& run, int turn, double keep)
{
    if (keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (keep == 0.0) {
        ShiftHues<Layout, false>(run, turn, keep);
    } else {
        ShiftHues<Layout, true>(run, turn, keep);
    }
}
} // namespace

HueShiftRenderer::HueShiftRenderer(double shift, double strength) : m_turn(360.0 - shift), m_keep(1.0 - strength) {}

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
    // 0..360 for every shift the engine accepts, so a coloured hue (0..359) plus the turn stays below
    // 720 and one wrap brings it back; a renderer made directly with another shift is held to that.
    const int turn = m_turn > 0.0 ? static_cast<int>(std::trunc(std::min(m_turn, 360.0))) : 0;
    if (source.PixelChannelOrder() == KvChannelOrderARGB)
        ShiftHues<ArgbLayout>(run, turn, m_keep);
    else
        ShiftHues<BgraLayout>(run, turn, m_keep);
}

int KvImageProcessor::SetHueShift(double hue, double strength)
{
    if (IsOutside(hue, 0.0, 360.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<HueShiftRenderer>(hue, strength); });
}

} // namespace kvn::image
