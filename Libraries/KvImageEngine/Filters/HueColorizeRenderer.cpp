#include "KvImageEngine/Filters/HueColorizeRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/ChannelLayout.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"
#include "KvImageEngine/Filters/StrengthMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// mix is false at full strength, where the mix would give the new colour unchanged.
template <class Layout, bool mix>
void Colorize(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* colours, double keep)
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
            const std::uint32_t colour = colours[lookup.PairIndex(max + min, max - min)];
            newRed = int(colour & 0xFF);
            newGreen = int((colour >> 8) & 0xFF);
            newBlue = int(colour >> 16);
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
void Colorize(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* colours, double keep)
{
    if (keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (keep == 0.0) {
        Colorize<Layout, false>(run, colours, keep);
    } else {
        Colorize<Layout, true>(run, colours, keep);
    }
}
} // namespace

HueColorizeRenderer::HueColorizeRenderer(double hue, double strength) : m_hue(hue), m_keep(1.0 - strength) {}

void HueColorizeRenderer::Setup(KvAbstractImage*)
{
    const HlsLookup& lookup = HlsLookup::Instance();
    KvPixel8_HLS hls;
    // The engine accepts 0..360; a renderer made directly with another hue is held to that range.
    hls.hue = m_hue > 0.0 ? static_cast<int>(std::trunc(std::min(m_hue, 360.0))) : 0;
    for (int sum = 1; sum < 510; ++sum) {
        hls.lightness = hls::Lightness(sum);
        const int deltas = std::min(sum, 510 - sum);
        for (int delta = 1; delta <= deltas; ++delta) {
            hls.saturation = hls::Saturation(sum, delta);
            KvPixel8_RGB rgb;
            ConvertHLStoRGB(hls, rgb);
            m_colours[lookup.PairIndex(sum, delta)] =
                std::uint32_t(rgb.red) | std::uint32_t(rgb.green) << 8 | std::uint32_t(rgb.blue) << 16;
        }
    }
}

void HueColorizeRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                 unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void HueColorizeRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    if (run.IsEmpty())
        return;
    if (source.PixelChannelOrder() == KvChannelOrderARGB)
        Colorize<ArgbLayout>(run, m_colours.data(), m_keep);
    else
        Colorize<BgraLayout>(run, m_colours.data(), m_keep);
}

int KvImageProcessor::SetHueColorize(double hue, double strength)
{
    if (IsOutside(hue, 0.0, 360.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<HueColorizeRenderer>(hue, strength); });
}

} // namespace kvn::image
