/*
 * Tones 8-bit pictures. Each pixel's mean grey picks a colour from a 256-entry tone table, and the
 * result is then mixed back toward the original by strength. The tone comes from plain grey, one
 * of nine toning tables, or a sepia ramp. Setup builds the mean table, the tone words and the mix
 * table, and restarts m_pieces. Render8_CPP passes the whole picture to m_pieces and, for each
 * run, copies, tones or tones and mixes, keeping alpha.
 */
#include "KvImageEngine/Filters/TintRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/KvToneTables.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// Types with no toning table, black and white among them, get nullptr, and Setup chooses their
// tone.
const ToneTableRows* ToningProcess(KvTintType type)
{
    switch (type) {
    case KvTintBronze: return &BronzeToneLT;
    case KvTintCyanotype: return &CyanotypeToneLT;
    case KvTintEmerald: return &EmeraldToneLT;
    case KvTintGold: return &GoldToneLT;
    case KvTintPalladium: return &PalladiumToneLT;
    case KvTintPlatinum: return &PlatinumToneLT;
    case KvTintPlatinumPalladium: return &PlatinumPalladiumToneLT;
    case KvTintSelenium: return &SeleniumToneLT;
    case KvTintSilver: return &SilverToneLT;
    default: return nullptr;
    }
}

// mix is false at full strength, where every pixel simply takes its tone.
template <bool mix>
void Tint(const ColorFilterRenderer::PixelRun& run, const unsigned char* mean, const std::uint32_t* tone,
          const StrengthMixTable& mixTable)
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const unsigned int blue = PixelWord::Byte(pixel, 0), green = PixelWord::Byte(pixel, 1),
                           red = PixelWord::Byte(pixel, 2);
        // The mean comes from the sum of the three channels, at most 765, so it stays inside the
        // 768-entry table: (30, 60, 90) sums to 180, which gives mean 60.
        std::uint32_t colour = tone[mean[blue + green + red]];
        if (mix) {
            // Each channel is mixed from the original and the tone through the table; the tone
            // word's alpha byte is zero.
            colour = PixelWord::Place(mixTable.Channel(blue, PixelWord::Byte(colour, 0)), 0) |
                     PixelWord::Place(mixTable.Channel(green, PixelWord::Byte(colour, 1)), 1) |
                     PixelWord::Place(mixTable.Channel(red, PixelWord::Byte(colour, 2)), 2);
        }
        // The tone word's alpha byte is empty, so the source alpha is ORed back in.
        PixelWord::Store(to + i, colour | (pixel & PixelWord::Place(0xFFu, 3)));
    }
}
} // namespace

// keep is 1 - strength; strength 0.3 gives keep 0.7.
TintRenderer::TintRenderer(KvTintType type, double strength) : m_type(type), m_keep(1.0 - strength) {}

void TintRenderer::Setup(KvAbstractImage*)
{
    for (int i = 0; i < 256; ++i) {
        // The sepia ramps: grey 0 gives (53, 30, 30), grey 100 gives (153, 120, 67) and grey 255
        // gives (255, 255, 222).
        m_redSepia[i] = static_cast<unsigned char>(std::min(255, i + 53));
        m_greenSepia[i] = static_cast<unsigned char>(std::min(255, std::max(30, i + 20)));
        m_blueSepia[i] = static_cast<unsigned char>(std::max(30, i - 33));
    }
    // The truncated mean for every channel sum: sums 3, 4 and 5 all give 1.
    for (int sum = 0; sum < 768; ++sum)
        m_mean[sum] = static_cast<unsigned char>(sum / 3);

    const ToneTableRows* process = ToningProcess(m_type);
    for (int grey = 0; grey < 256; ++grey) {
        KvPixel8_RGB tone;
        if (m_type == KvTintBlackAndWhite) {
            const auto level = static_cast<unsigned char>(grey);
            tone = KvPixel8_RGB{level, level, level};
        } else if (process) {
            tone = (*process)[grey];
        } else {
            tone = KvPixel8_RGB{m_redSepia[grey], m_greenSepia[grey], m_blueSepia[grey]};
        }
        // Colour words carry blue, green and red in bytes 0..2 and leave alpha zero, as Tint
        // needs.
        m_tone[grey] = PixelWord::Place(tone.blue, 0) | PixelWord::Place(tone.green, 1) | PixelWord::Place(tone.red, 2);
    }
    // The mix table is rebuilt on each Setup from m_keep.
    m_mix.Build(m_keep);
    m_pieces.Restart();
}

void TintRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                          unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void TintRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char, unsigned char) const
{
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [this](const PixelRun& run) {
        // The exact comparisons hold because strength 0 gives keep exactly 1.0 and strength 1
        // gives exactly 0.0; in place there is nothing to copy.
        if (m_keep == 1.0) {
            // Strength 0: every pixel mixes back to itself.
            if (!run.IsInPlace())
                std::memcpy(run.destination, run.source, run.byteCount);
        } else if (m_keep == 0.0) {
            // At full strength the mix would give the tone back, so the table lookups are skipped.
            Tint<false>(run, m_mean, m_tone, m_mix);
        } else {
            Tint<true>(run, m_mean, m_tone, m_mix);
        }
    });
}

int KvImageProcessor::SetTint(KvTintType type, double strength)
{
    // Strength outside 0..1 adds nothing and returns the error code.
    if (IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<TintRenderer>(type, strength); });
}

} // namespace kvn::image
