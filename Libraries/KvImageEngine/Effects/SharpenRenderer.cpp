/*
 * Builds a sharpen lookup table and maps each colour byte of a worker's range through it.
 * SetupTables is run by the base Setup before the blurred copy is made. Each colour byte is then
 * looked up by its source value and its blurred value, and alpha is copied unchanged. SetSharpen
 * checks that both fractions lie in 0..1 before queuing the renderer.
 */
#include "KvImageEngine/Effects/SharpenRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <cstdlib>

namespace kvn::image {

SharpenRenderer::SharpenRenderer(unsigned int radius, double sharpness, double threshold, double renderScale,
                                 KvDownsampleFactor factor, KvLookupTables& tables)
    : WholeImageBlurRenderer(radius, renderScale, factor, tables), m_sharpness(sharpness), m_threshold(threshold)
{
}

void SharpenRenderer::SetupTables()
{
    m_sharpenTable.assign(256 * 256, 0);
    // The threshold becomes a byte: 0.5 gives TruncateToByte(127.5) = 127.
    const int threshold = effects::TruncateToByte(m_threshold * 255.0);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // Pairs whose doubled gap is below the threshold keep the source value: with threshold
            // 127, a=100 and b=40, 2x60=120 < 127, so diff is 0 and the result is 100.
            const int diff = 2 * std::abs(a - b) < threshold ? 0 : a - b;
            // Otherwise a moves away from b by sharpness x (a - b), clamped to a byte: a=200,
            // b=150 and sharpness 0.5 give 225.
            m_sharpenTable[(a << 8) | b] = effects::TruncateToByte(diff * m_sharpness + a);
        }
}

void SharpenRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                  unsigned char threadCount) const
{
    const WorkerBytes share = WorkerShare(source, destination, threadIndex, threadCount);
    const unsigned long bytes = share.bytes;
    const unsigned char* from = share.source;
    const unsigned char* blurred = share.blurred;
    unsigned char* to = share.destination;
    const unsigned char* table = m_sharpenTable.data();
    // bytes is 0 when WorkerShare finds no matching copy, so nothing is written.
    for (unsigned long i = 0; i < bytes; i += 4) {
        const unsigned char alpha = from[i + 3];
        to[i + 0] = table[(from[i + 0] << 8) | blurred[i + 0]];
        to[i + 1] = table[(from[i + 1] << 8) | blurred[i + 1]];
        to[i + 2] = table[(from[i + 2] << 8) | blurred[i + 2]];
        to[i + 3] = alpha;
    }
}

int KvImageProcessor::SetSharpen(unsigned int radius, double sharpness, double threshold, double renderScale)
{
    if (IsOutside(sharpness, 0.0, 1.0) || IsOutside(threshold, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SharpenRenderer>(radius, sharpness, threshold, renderScale, DownsampleFactor(),
                                                 LookupTables());
    });
}

} // namespace kvn::image
