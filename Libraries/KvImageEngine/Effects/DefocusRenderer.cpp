/*
 * Makes an out-of-focus look: SetupTables fills a 256-entry levels table from the clamped bloom,
 * and Render8_CPP maps each worker's share of the blurred copy, held by the WholeImageBlurRenderer
 * base, through that table into the destination.
 */
#include "KvImageEngine/Effects/DefocusRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

namespace kvn::image {

DefocusRenderer::DefocusRenderer(unsigned int radius, double bloom, double renderScale, KvDownsampleFactor factor,
                                 KvLookupTables& tables)
    : WholeImageBlurRenderer(radius, renderScale, factor, tables), m_bloom(bloom)
{
}

void DefocusRenderer::SetupTables()
{
    // A NaN or non-positive bloom counts as 0 and one above 0.8 as 0.8, so the divisor 1 - bloom
    // stays at least 0.2; with bloom 0.5, byte 100 becomes 200 and every byte from 128 up reaches
    // 255.
    const double bloom = !(m_bloom > 0.0) ? 0.0 : (m_bloom > 0.8 ? 0.8 : m_bloom);
    for (int i = 0; i < 256; ++i)
        m_levels[i] = effects::TruncateToByte(((i / 255.0) / (1.0 - bloom)) * 255.0);
}

void DefocusRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    const WorkerBytes share = WorkerShare(source, destination, threadIndex, threadCount);
    const unsigned long bytes = share.bytes;
    const unsigned char* blurred = share.blurred;
    unsigned char* to = share.destination;
    // Alpha is taken from the blurred copy, not the source.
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
