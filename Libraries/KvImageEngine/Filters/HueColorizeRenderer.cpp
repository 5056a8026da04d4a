/*
 * Recolours 8-bit pixels to one fixed hue in the integer HLS model, keeping each pixel's lightness
 * and saturation. Setup converts every (largest, smallest) channel pair once into m_colours and
 * builds the strength mix. Render checks the source and calls Render8, which walks the claimed
 * pieces of the image and runs the Colorize loop for the pixel layout. Per pixel only max and min
 * are needed, so one table read replaces the conversion, and at partial strength each channel is
 * mixed with the original through m_mix. Setup must run before Render.
 */
#include "KvImageEngine/Filters/HueColorizeRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/ChannelLayout.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// mix is false at full strength, where the mix would give the new colour unchanged.
template <class Layout, bool mix>
void Colorize(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* colours, const StrengthMixTable& mixTable)
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        // The pixel is read as one 32-bit word and its channels are picked by Layout's byte
        // positions, so one loop serves both channel orders.
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const unsigned int red = PixelWord::Byte(pixel, Layout::red), green = PixelWord::Byte(pixel, Layout::green),
                           blue = PixelWord::Byte(pixel, Layout::blue);
        const unsigned int max = std::max(red, std::max(green, blue));
        const unsigned int min = std::min(red, std::min(green, blue));
        // For example (200, 100, 50) has max 200 and min 50, so it reads slot 200 << 8 | 50 =
        // 51250.
        const std::uint32_t colour = colours[(max << 8) | min];
        unsigned int newRed = colour & 0xFFu, newGreen = (colour >> 8) & 0xFFu, newBlue = colour >> 16;
        if (mix) {
            newRed = mixTable.Channel(red, newRed);
            newGreen = mixTable.Channel(green, newGreen);
            newBlue = mixTable.Channel(blue, newBlue);
        }
        // Only the three colour bytes are replaced; the alpha byte is copied from the source
        // pixel.
        PixelWord::Store(to + i, PixelWord::Place(newRed, Layout::red) | PixelWord::Place(newGreen, Layout::green) |
                                     PixelWord::Place(newBlue, Layout::blue) |
                                     (pixel & PixelWord::Place(0xFFu, Layout::alpha)));
    }
}

// Picks one loop per run from keep, so the per-pixel code has no strength test; 1.0 and 0.0 are
// compared exactly, and any other keep mixes.
template <class Layout>
void Colorize(const ColorFilterRenderer::PixelRun& run, const std::uint32_t* colours, double keep,
              const StrengthMixTable& mixTable)
{
    if (keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (keep == 0.0) {
        Colorize<Layout, false>(run, colours, mixTable);
    } else {
        Colorize<Layout, true>(run, colours, mixTable);
    }
}
} // namespace

// Strength 0.25 gives keep 0.75.
HueColorizeRenderer::HueColorizeRenderer(double hue, double strength) : m_hue(hue), m_keep(1.0 - strength) {}

void HueColorizeRenderer::Setup(KvAbstractImage*)
{
    KvPixel8_HLS hls;
    // The engine accepts 0..360; a renderer made directly with another hue is held to that range.
    hls.hue = m_hue > 0.0 ? static_cast<int>(std::trunc(std::min(m_hue, 360.0))) : 0;
    // Slots with min > max never occur for a real pixel and keep the 0 they were initialised with.
    for (int max = 0; max < 256; ++max) {
        // A grey keeps its colour: its saturation is 0 and its new hue defined.
        m_colours[(max << 8) | max] = std::uint32_t(max) * 0x010101u;
        for (int min = 0; min < max; ++min) {
            // Built from the same hls pieces as ConvertRGBtoHLS, so each entry equals converting
            // the pixel there and back with the new hue.
            hls.lightness = hls::Lightness(max + min);
            // With delta >= 1 and a span of at most 510 this is at least (360 + 255) / 510 = 1, so
            // ConvertHLStoRGB always takes its coloured path and writes rgb.
            hls.saturation = hls::Saturation(max + min, max - min);
            KvPixel8_RGB rgb;
            ConvertHLStoRGB(hls, rgb);
            // Packed red in the low byte, matching the unpacking in Colorize.
            m_colours[(max << 8) | min] =
                std::uint32_t(rgb.red) | std::uint32_t(rgb.green) << 8 | std::uint32_t(rgb.blue) << 16;
        }
    }
    m_mix.Build(m_keep);
    m_pieces.Restart();
}

void HueColorizeRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                 unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

// The thread index and count are not used: each call covers the whole image, and the work is
// divided by the pieces claimed through m_pieces.
void HueColorizeRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char, unsigned char) const
{
    // Checked once per call; any order other than ARGB takes the BGRA layout.
    const bool argb = source.PixelChannelOrder() == KvChannelOrderARGB;
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [&](const PixelRun& run) {
        if (argb)
            Colorize<ArgbLayout>(run, m_colours.data(), m_keep, m_mix);
        else
            Colorize<BgraLayout>(run, m_colours.data(), m_keep, m_mix);
    });
}

int KvImageProcessor::SetHueColorize(double hue, double strength)
{
    // Out-of-range input returns KvOutOfRange and adds no operation.
    if (IsOutside(hue, 0.0, 360.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<HueColorizeRenderer>(hue, strength); });
}

} // namespace kvn::image
