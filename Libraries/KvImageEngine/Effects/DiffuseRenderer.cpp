#include "KvImageEngine/Effects/DiffuseRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

namespace kvn::image {

DiffuseRenderer::DiffuseRenderer(unsigned int radius, double opacity, double renderScale, KvDownsampleFactor factor,
                                 KvLookupTables& tables)
    : m_radius(radius), m_opacity(opacity), m_renderScale(renderScale), m_downsampleFactor(factor), m_tables(tables)
{
}

DiffuseRenderer::~DiffuseRenderer() = default;

int DiffuseRenderer::Type() const
{
    return 1;
}

void DiffuseRenderer::Setup(KvAbstractImage* input)
{
    m_blurred.reset();
    for (int alpha = 0; alpha < 256; ++alpha)
        m_strength[alpha] = effects::TruncateToByte(alpha * m_opacity);
    m_blurred = KvBlurredCopy::Make(*input, m_radius,
                                    KvBlurredCopy::WholeImage(input->Width(), input->Height(), m_downsampleFactor),
                                    m_renderScale, m_downsampleFactor, m_tables);
}

void DiffuseRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void DiffuseRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    if (!m_blurred || m_blurred->Width() != source.Width() || m_blurred->Height() != source.Height())
        return;
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(destination.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    const unsigned char* from = source.Buffer() + offset;
    const unsigned char* blurred = m_blurred->Buffer() + offset;
    unsigned char* to = destination.Buffer() + offset;
    for (unsigned long i = 0; i < bytes; i += 4) {
        // The Normal blend of BlendPixel, which needs no table.
        const int strength = m_strength[blurred[i + 3]];
        const unsigned char alpha = from[i + 3];
        to[i + 0] = static_cast<unsigned char>(blend::Weighted(from[i + 0], blurred[i + 0], strength));
        to[i + 1] = static_cast<unsigned char>(blend::Weighted(from[i + 1], blurred[i + 1], strength));
        to[i + 2] = static_cast<unsigned char>(blend::Weighted(from[i + 2], blurred[i + 2], strength));
        to[i + 3] = alpha;
    }
}

int KvImageProcessor::SetDiffuse(unsigned int radius, double opacity, double renderScale)
{
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<DiffuseRenderer>(radius, opacity, renderScale, DownsampleFactor(), LookupTables());
    });
}

} // namespace kvn::image
