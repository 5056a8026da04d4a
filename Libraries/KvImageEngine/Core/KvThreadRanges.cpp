/*
 * Splits a count of pixels or rows into contiguous slices of equal size, one per worker, computed
 * in 64 bits. Pixel ranges become byte ranges by multiplying by four.
 */
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <algorithm>
#include <cstdint>

namespace kvn::image {

namespace {
void SplitRange(std::uint64_t total, unsigned char threadIndex, unsigned char threadCount,
                std::uint64_t& offset, std::uint64_t& count)
{
    // A worker count of zero is treated as one, so the division is defined.
    const std::uint64_t workers = threadCount ? threadCount : 1;
    // Example: 10 rows over 4 workers gives 3 per worker, with offsets 0, 3, 6, 9 and counts 3, 3,
    // 3, 1.
    const std::uint64_t per = (total + workers - 1) / workers;
    // Clipping to the total gives trailing workers an empty slice when slices run out: 5 rows over
    // 4 workers yields counts 2, 2, 1, 0.
    offset = std::min<std::uint64_t>(per * threadIndex, total);
    count = std::min<std::uint64_t>(per, total - offset);
}
} // namespace

void GetPixelsPerThread(unsigned int width, unsigned int height, unsigned char threadIndex,
                        unsigned char threadCount, unsigned long& pixelOffset, unsigned long& pixelCount)
{
    std::uint64_t offset = 0, count = 0;
    SplitRange(std::uint64_t(width) * height, threadIndex, threadCount, offset, count);
    pixelOffset = offset;
    pixelCount = count;
}

void GetBufferSizePerThread(unsigned int width, unsigned int height, unsigned char threadIndex,
                            unsigned char threadCount, unsigned long& byteOffset, unsigned long& byteCount)
{
    // Byte ranges are the pixel ranges times four bytes per pixel.
    GetPixelsPerThread(width, height, threadIndex, threadCount, byteOffset, byteCount);
    byteOffset *= 4;
    byteCount *= 4;
}

void GetRowsPerThread(unsigned int height, unsigned char threadIndex, unsigned char threadCount,
                      unsigned int& firstRow, unsigned int& rowCount)
{
    std::uint64_t offset = 0, count = 0;
    SplitRange(height, threadIndex, threadCount, offset, count);
    firstRow = static_cast<unsigned int>(offset);
    rowCount = static_cast<unsigned int>(count);
}

} // namespace kvn::image
