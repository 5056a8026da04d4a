#include "KvImageEngine/Effects/DiffuseRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <cstddef>
#include <cstring>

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
    const std::size_t pixels = bytes / 4;
    // The Normal blend of BlendPixel, which needs no table, four pixels side by side.
    using blend::I32x4;
    using blend::U32x4;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const unsigned char* f = blurred + 4 * p;
        const I32x4 strength = {m_strength[f[3]], m_strength[f[7]], m_strength[f[11]], m_strength[f[15]]};
        U32x4 pixel, glow;
        std::memcpy(&pixel, from + 4 * p, 16);
        std::memcpy(&glow, f, 16);
        U32x4 out = pixel & 0xFF000000u;
#pragma GCC unroll 3
        for (int shift = 0; shift < 24; shift += 8)
            out |= U32x4(blend::Weighted(blend::ChannelOf(pixel, shift), blend::ChannelOf(glow, shift), strength))
                   << shift;
        std::memcpy(to + 4 * p, &out, 16);
    }
    for (; p < pixels; ++p) {
        const int strength = m_strength[blurred[4 * p + 3]];
        const unsigned char alpha = from[4 * p + 3];
        for (int c = 0; c < 3; ++c)
            to[4 * p + c] = static_cast<unsigned char>(blend::Weighted(from[4 * p + c], blurred[4 * p + c], strength));
        to[4 * p + 3] = alpha;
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
