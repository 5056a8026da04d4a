#include "KvImageEngine/Filters/BrightnessRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cmath>
#include <memory>

namespace kvn::image {

BrightnessRenderer::BrightnessRenderer(double brightness, KvChannelsToProcess channels,
                                       const kvtl::CPUExtensions& extensions)
    : m_extensions(extensions), m_brightness(brightness), m_channels(channels)
{
}

void BrightnessRenderer::Setup(KvAbstractImage*)
{
    const double shift = std::trunc(m_brightness * 255.0);
    for (int i = 0; i < 256; ++i)
        m_table[i] = ClampToByte(i + shift);
}

void BrightnessRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                unsigned char threadCount)
{
    RequireStrictSource(*source);
    if (m_extensions.sse2 == 0)
        Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
    else
        Render8_SSE2(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void BrightnessRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                     unsigned char threadCount) const
{
    ApplyChannelTable(ThreadRun(source, destination, threadIndex, threadCount), m_table, m_channels);
}

void BrightnessRenderer::Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                      unsigned char threadCount) const
{
    Render8_CPP(source, destination, threadIndex, threadCount);
}

int KvImageProcessor::SetBrightness(double brightness, KvChannelsToProcess channels)
{
    if (IsOutside(brightness, -1.0, 1.0))
        return kvn::KvOutOfRange;
    if (channels == 0 || channels == 1 || channels == 2)
        return kvn::KvNotImplemented;
    return AddOperation([&] { return std::make_shared<BrightnessRenderer>(brightness, channels, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
