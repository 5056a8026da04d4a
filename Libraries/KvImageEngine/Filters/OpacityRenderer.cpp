#include "KvImageEngine/Filters/OpacityRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

OpacityRenderer::OpacityRenderer(double opacity, const kvtl::CPUExtensions& extensions)
    : m_extensions(extensions), m_opacity(opacity)
{
    for (int alpha = 0; alpha < 256; ++alpha)
        m_alphaTable[alpha] = ClampToByte(alpha * m_opacity);
}

void OpacityRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    RequireStrictSource(*source);
    if (m_extensions.sse2 == 0)
        Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
    else
        Render8_SSE2(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void OpacityRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    ApplyChannelTable(ThreadRun(source, destination, threadIndex, threadCount), m_alphaTable, KvChannelsAlpha);
}

void OpacityRenderer::Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                   unsigned char threadCount) const
{
    Render8_CPP(source, destination, threadIndex, threadCount);
}

int KvImageProcessor::SetOpacity(double opacity)
{
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<OpacityRenderer>(opacity, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
