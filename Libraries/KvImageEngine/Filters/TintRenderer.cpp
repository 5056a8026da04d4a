#include "KvImageEngine/Filters/TintRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/KvToneTables.h"
#include "KvImageEngine/Filters/StrengthMix.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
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
void Tint(const ColorFilterRenderer::PixelRun& run, const unsigned char* mean, const KvPixel8_RGB* tone, double keep)
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const int blue = from[i], green = from[i + 1], red = from[i + 2];
        const unsigned char alpha = from[i + 3];
        const KvPixel8_RGB colour = tone[mean[blue + green + red]];
        if (mix) {
            to[i] = StrengthMix::Channel(blue, colour.blue, keep);
            to[i + 1] = StrengthMix::Channel(green, colour.green, keep);
            to[i + 2] = StrengthMix::Channel(red, colour.red, keep);
        } else {
            to[i] = colour.blue;
            to[i + 1] = colour.green;
            to[i + 2] = colour.red;
        }
        to[i + 3] = alpha;
    }
}
} // namespace

TintRenderer::TintRenderer(KvTintType type, double strength) : m_type(type), m_keep(1.0 - strength) {}

void TintRenderer::Setup(KvAbstractImage*)
{
    for (int i = 0; i < 256; ++i) {
        m_redSepia[i] = static_cast<unsigned char>(std::min(255, i + 53));
        m_greenSepia[i] = static_cast<unsigned char>(std::min(255, std::max(30, i + 20)));
        m_blueSepia[i] = static_cast<unsigned char>(std::max(30, i - 33));
    }
    for (int sum = 0; sum < 768; ++sum)
        m_mean[sum] = static_cast<unsigned char>(sum / 3);

    const ToneTableRows* process = ToningProcess(m_type);
    for (int grey = 0; grey < 256; ++grey) {
        if (m_type == KvTintBlackAndWhite) {
            const auto level = static_cast<unsigned char>(grey);
            m_tone[grey] = KvPixel8_RGB{level, level, level};
        } else if (process) {
            m_tone[grey] = (*process)[grey];
        } else {
            m_tone[grey] = KvPixel8_RGB{m_redSepia[grey], m_greenSepia[grey], m_blueSepia[grey]};
        }
    }
}

void TintRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                          unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void TintRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                               unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    if (run.IsEmpty())
        return;
    if (m_keep == 1.0) {
        // Strength 0: every pixel mixes back to itself.
        if (!run.IsInPlace())
            std::memcpy(run.destination, run.source, run.byteCount);
    } else if (m_keep == 0.0) {
        Tint<false>(run, m_mean, m_tone, m_keep);
    } else {
        Tint<true>(run, m_mean, m_tone, m_keep);
    }
}

int KvImageProcessor::SetTint(KvTintType type, double strength)
{
    if (IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<TintRenderer>(type, strength); });
}

} // namespace kvn::image
