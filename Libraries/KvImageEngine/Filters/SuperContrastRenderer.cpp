/*
 * Builds the levels table that ChannelTableRenderer applies to the chosen channels, from a black
 * point and a white point. The processor adds the step for any channels, and the keyer adds it for
 * alpha only. Setup must fill m_table before rendering.
 */
#include "KvImageEngine/Filters/SuperContrastRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

SuperContrastRenderer::SuperContrastRenderer(double blackLevel, double whiteLevel, KvChannelsToProcess channels,
                                             const kvtl::CPUExtensions& extensions)
    : ChannelTableRenderer(channels, extensions), m_blackLevel(blackLevel), m_whiteLevel(whiteLevel)
{
}

void SuperContrastRenderer::Setup(KvAbstractImage*)
{
    // Levels become bytes by truncation: 0.5 gives 127.
    const int black = static_cast<int>(m_blackLevel * 255.0);
    const int white = static_cast<int>(m_whiteLevel * 255.0);
    // The white test comes first, so with the black point above the white point every byte is
    // either 0 or 255 and the scale is never used.
    const double scale = white >= black ? 256.0 / (white - black + 1) : 0.0;
    for (int i = 0; i < 256; ++i) {
        if (i > white)
            m_table[i] = 255;
        else if (i < black)
            m_table[i] = 0;
        else
            m_table[i] = ClampToByte(scale * (i - black));
    }
}

int KvImageProcessor::SetSuperContrast(double blackLevel, double whiteLevel, KvChannelsToProcess channels)
{
    // Each level is checked on its own; a black point above the white point is accepted.
    if (IsOutside(blackLevel, 0.0, 1.0) || IsOutside(whiteLevel, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SuperContrastRenderer>(blackLevel, whiteLevel, channels, kvtl::CPUExtensions{});
    });
}

int KvImageKeyer::SetAlphaSuperContrast(double blackLevel, double whiteLevel)
{
    if (IsOutside(blackLevel, 0.0, 1.0) || IsOutside(whiteLevel, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        // The keyer always works on alpha.
        return std::make_shared<SuperContrastRenderer>(blackLevel, whiteLevel, KvChannelsAlpha, kvtl::CPUExtensions{});
    });
}

} // namespace kvn::image
