/*
 * Glows an image by pulling each colour byte toward a blurred copy of the whole image held by the
 * WholeImageBlurRenderer base: SetupTables turns each alpha of the copy into a strength, and
 * Render8_CPP mixes each worker's share of pixels with blend::Weighted, four at a time and then
 * one by one.
 */
#include "KvImageEngine/Effects/DiffuseRenderer.h"

#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <cstddef>
#include <cstring>

namespace kvn::image {

DiffuseRenderer::DiffuseRenderer(unsigned int radius, double opacity, double renderScale, KvDownsampleFactor factor,
                                 KvLookupTables& tables)
    : WholeImageBlurRenderer(radius, renderScale, factor, tables), m_opacity(opacity)
{
}

void DiffuseRenderer::SetupTables()
{
    // Alpha times opacity, truncated: with opacity 0.5, alpha 255 gives 127 and alpha 1 gives 0.
    for (int alpha = 0; alpha < 256; ++alpha)
        m_strength[alpha] = effects::TruncateToByte(alpha * m_opacity);
}

void DiffuseRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    const WorkerBytes share = WorkerShare(source, destination, threadIndex, threadCount);
    const unsigned char* from = share.source;
    const unsigned char* blurred = share.blurred;
    unsigned char* to = share.destination;
    const std::size_t pixels = share.bytes / 4;
    // The Normal blend of BlendPixel, which needs no table, four pixels side by side.
    using blend::I32x4;
    using blend::U32x4;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const unsigned char* f = blurred + 4 * p;
        // Each strength comes from the blurred pixel's alpha, byte 3 of each of the four pixels.
        const I32x4 strength = {m_strength[f[3]], m_strength[f[7]], m_strength[f[11]], m_strength[f[15]]};
        U32x4 pixel, glow;
        std::memcpy(&pixel, from + 4 * p, 16);
        std::memcpy(&glow, f, 16);
        // The source alpha, the top byte of each lane, is kept; only the three colour bytes below
        // it are replaced.
        U32x4 out = pixel & 0xFF000000u;
#pragma GCC unroll 3
        for (int shift = 0; shift < 24; shift += 8)
            out |= U32x4(blend::Weighted(blend::ChannelOf(pixel, shift), blend::ChannelOf(glow, shift), strength))
                   << shift;
        std::memcpy(to + 4 * p, &out, 16);
    }
    // The last zero to three pixels take the scalar form of the same blend.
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
    // Opacities outside 0..1 are rejected before any renderer is queued.
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<DiffuseRenderer>(radius, opacity, renderScale, DownsampleFactor(), LookupTables());
    });
}

} // namespace kvn::image
