/*
 * Fills the shared 256-entry table with each level plus a fixed shift, then validates and queues
 * the filter; the pixel loop lives in ChannelTableRenderer.
 */
#include "KvImageEngine/Filters/BrightnessRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cmath>
#include <memory>

namespace kvn::image {

BrightnessRenderer::BrightnessRenderer(double brightness, KvChannelsToProcess channels,
                                       const kvtl::CPUExtensions& extensions)
    : ChannelTableRenderer(channels, extensions), m_brightness(brightness)
{
}

void BrightnessRenderer::Setup(KvAbstractImage*)
{
    // The shift is truncated toward zero: 0.5 gives 127, so level 200 becomes 327 and is clamped
    // to 255; -0.5 gives -127, so level 100 becomes 0.
    const double shift = std::trunc(m_brightness * 255.0);
    for (int i = 0; i < 256; ++i)
        m_table[i] = ClampToByte(i + shift);
}

int KvImageProcessor::SetBrightness(double brightness, KvChannelsToProcess channels)
{
    if (IsOutside(brightness, -1.0, 1.0))
        return kvn::KvOutOfRange;
    // Selections 0, 1 and 2 are refused before any renderer is made.
    if (channels == 0 || channels == 1 || channels == 2)
        return kvn::KvNotImplemented;
    return AddOperation([&] { return std::make_shared<BrightnessRenderer>(brightness, channels, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
