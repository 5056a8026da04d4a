#include "KvImageEngine/Effects/DefocusRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

namespace kvn::image {

DefocusRenderer::DefocusRenderer(unsigned int radius, double bloom, double renderScale, KvDownsampleFactor factor,
                                 KvLookupTables& tables)
    : m_radius(radius), m_bloom(bloom), m_renderScale(renderScale), m_downsampleFactor(factor), m_tables(tables)
{
}

DefocusRenderer::~DefocusRenderer() = default;

int DefocusRenderer::Type() const
{
    return 1;
}

void DefocusRenderer::Setup(KvAbstractImage* input)
{
    m_blurred.reset();
    const double bloom = !(m_bloom > 0.0) ? 0.0 : (m_bloom > 0.8 ? 0.8 : m_bloom);
    for (int i = 0; i < 256; ++i)
        m_levels[i] = effects::TruncateToByte(((i / 255.0) / (1.0 - bloom)) * 255.0);
    m_blurred = KvBlurredCopy::Make(*input, m_radius,
                                    KvBlurredCopy::WholeImage(input->Width(), input->Height(), m_downsampleFactor),
                                    m_renderScale, m_downsampleFactor, m_tables);
}

void DefocusRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void DefocusRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    if (!m_blurred || m_blurred->Width() != source.Width() || m_blurred->Height() != source.Height())
        return;
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(destination.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    const unsigned char* blurred = m_blurred->Buffer() + offset;
    unsigned char* to = destination.Buffer() + offset;
    for (unsigned long i = 0; i < bytes; i += 4) {
        to[i + 0] = m_levels[blurred[i + 0]];
        to[i + 1] = m_levels[blurred[i + 1]];
        to[i + 2] = m_levels[blurred[i + 2]];
        to[i + 3] = blurred[i + 3];
    }
}

int KvImageProcessor::SetDefocus(unsigned int radius, double bloom, double renderScale)
{
    if (IsOutside(bloom, 0.0, 0.8))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<DefocusRenderer>(radius, bloom, renderScale, DownsampleFactor(), LookupTables());
    });
}

} // namespace kvn::image
