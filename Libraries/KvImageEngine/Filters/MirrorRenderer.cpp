#include "KvImageEngine/Filters/MirrorRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kvn::image {

namespace {
// Pixels [first, first + count) of one row, taken from the same columns of the source row or,
// mirrored, from columns width - 1 - x.
void CopyRowPart(const unsigned char* sourceRow, unsigned char* destinationRow, std::size_t width, std::size_t first,
                 std::size_t count, bool mirrored)
{
    if (!mirrored) {
        std::memcpy(destinationRow + 4 * first, sourceRow + 4 * first, 4 * count);
        return;
    }
    const std::size_t last = width - 1;
    for (std::size_t x = first; x < first + count; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, sourceRow + 4 * (last - x), 4);
        std::memcpy(destinationRow + 4 * x, &pixel, 4);
    }
}
} // namespace

MirrorRenderer::MirrorRenderer(bool horizontal, bool vertical)
    : m_horizontal(horizontal), m_vertical(vertical), m_snapshotOnce(std::make_unique<std::once_flag>())
{
}

// Each step takes its own copy: the queue may run again over other pixels.
void MirrorRenderer::Setup(KvAbstractImage*)
{
    m_snapshotOnce = std::make_unique<std::once_flag>();
    m_snapshot.clear();
}

void MirrorRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                            unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

const unsigned char* MirrorRenderer::InPlaceSnapshot(const KvImage8& image)
{
    std::call_once(*m_snapshotOnce, [&] { m_snapshot.assign(image.Buffer(), image.Buffer() + image.BufferSize()); });
    return m_snapshot.data();
}

void MirrorRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    unsigned long firstPixel = 0, pixelCount = 0;
    GetPixelsPerThread(source.Width(), destination.Height(), threadIndex, threadCount, firstPixel, pixelCount);
    if (pixelCount == 0)
        return;
    const bool inPlace = source.Buffer() == destination.Buffer();
    if (inPlace && !m_horizontal && !m_vertical)
        return;
    const unsigned char* from = inPlace ? InPlaceSnapshot(source) : source.Buffer();
    unsigned char* to = destination.Buffer();
    const std::size_t width = source.Width(), height = destination.Height();
    const std::size_t rowBytes = 4 * width;

    // The range starts and ends anywhere in a row: walk it row part by row part.
    std::size_t pixel = firstPixel;
    const std::size_t end = firstPixel + pixelCount;
    while (pixel < end) {
        const std::size_t row = pixel / width, column = pixel % width;
        const std::size_t count = std::min(width - column, end - pixel);
        const std::size_t sourceRow = m_vertical ? height - 1 - row : row;
        CopyRowPart(from + sourceRow * rowBytes, to + row * rowBytes, width, column, count, m_horizontal);
        pixel += count;
    }
}

int KvImageProcessor::SetMirror(bool horizontal, bool vertical)
{
    return AddOperation([&] { return std::make_shared<MirrorRenderer>(horizontal, vertical); });
}

} // namespace kvn::image
