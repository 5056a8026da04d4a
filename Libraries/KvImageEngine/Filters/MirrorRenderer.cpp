/*
 * Mirrors 8-bit pictures left to right, top to bottom or both, with the work split among threads
 * by pixel range. Render checks the source and passes it to Render8, which gets this worker's
 * range from GetPixelsPerThread and walks it one row part at a time. When source and destination
 * are separate buffers, each part is copied from its partner row (CopyRowPart); when they share a
 * buffer, each part swaps pixels with their mirror partners (SwapRowPart). SetMirror adds the step
 * to the processor.
 */
#include "KvImageEngine/Filters/MirrorRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// Pixels [first, first + count) of one row, from the same columns of the source row or, mirrored,
// from columns width - 1 - x.
void CopyRowPart(const unsigned char* sourceRow, unsigned char* destinationRow, std::size_t width, std::size_t first,
                 std::size_t count, bool mirrored)
{
    if (!mirrored) {
        std::memcpy(destinationRow + 4 * first, sourceRow + 4 * first, 4 * count);
        return;
    }
    // The mirror column of x is last - x: with width 5, column 0 reads column 4 and column 2 reads
    // itself.
    const std::size_t last = width - 1;
    for (std::size_t x = first; x < first + count; ++x)
        PixelWord::Store(destinationRow + 4 * x, PixelWord::Load(sourceRow + 4 * (last - x)));
}

// In place: each pixel of the part whose mirror partner comes later in the image swaps with it;
// a pixel that is its own partner stays.
void SwapRowPart(unsigned char* pixels, std::size_t row, std::size_t partnerRow, std::size_t width,
                 std::size_t first, std::size_t count, bool mirrored)
{
    unsigned char* line = pixels + 4 * row * width;
    unsigned char* partnerLine = pixels + 4 * partnerRow * width;
    for (std::size_t x = first; x < first + count; ++x) {
        const std::size_t partnerX = mirrored ? width - 1 - x : x;
        // Only the pixel with the lower linear index of a pair swaps, and its partner skips, so
        // each pair swaps once. For example, with height 4 and vertical only, row 0 swaps with row
        // 3, and row 3 then finds its partner earlier and skips.
        if (partnerRow * width + partnerX <= row * width + x)
            continue;
        // The pixel is held in a word before its slot is overwritten, so the partner gets the old
        // value.
        const std::uint32_t pixel = PixelWord::Load(line + 4 * x);
        PixelWord::Store(line + 4 * x, PixelWord::Load(partnerLine + 4 * partnerX));
        PixelWord::Store(partnerLine + 4 * partnerX, pixel);
    }
}
} // namespace

MirrorRenderer::MirrorRenderer(bool horizontal, bool vertical) : m_horizontal(horizontal), m_vertical(vertical) {}

void MirrorRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                            unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void MirrorRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount) const
{
    unsigned long firstPixel = 0, pixelCount = 0;
    // This worker's share of the pixels, as a first index and a count; with none, there is nothing
    // to write.
    GetPixelsPerThread(source.Width(), destination.Height(), threadIndex, threadCount, firstPixel, pixelCount);
    if (pixelCount == 0)
        return;
    const bool inPlace = source.Buffer() == destination.Buffer();
    // With neither flag, a shared buffer already holds the result; separate buffers still go
    // through the memcpy path.
    if (inPlace && !m_horizontal && !m_vertical)
        return;
    const unsigned char* from = source.Buffer();
    unsigned char* to = destination.Buffer();
    const std::size_t width = source.Width(), height = destination.Height();

    // The range starts and ends anywhere in a row: walk it row part by row part.
    std::size_t pixel = firstPixel;
    const std::size_t end = firstPixel + pixelCount;
    while (pixel < end) {
        // For example, width 10 with a range of 20 pixels from 25 gives these parts: row 2 columns
        // 5..9, then all of row 3, then row 4 columns 0..4.
        const std::size_t row = pixel / width, column = pixel % width;
        const std::size_t count = std::min(width - column, end - pixel);
        const std::size_t partnerRow = m_vertical ? height - 1 - row : row;
        if (inPlace)
            SwapRowPart(to, row, partnerRow, width, column, count, m_horizontal);
        else
            CopyRowPart(from + 4 * partnerRow * width, to + 4 * row * width, width, column, count, m_horizontal);
        pixel += count;
    }
}

int KvImageProcessor::SetMirror(bool horizontal, bool vertical)
{
    return AddOperation([&] { return std::make_shared<MirrorRenderer>(horizontal, vertical); });
}

} // namespace kvn::image
