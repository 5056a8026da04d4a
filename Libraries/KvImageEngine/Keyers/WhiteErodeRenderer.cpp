#include "KvImageEngine/Keyers/WhiteErodeRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Keyers/KvPixelBlock.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kvn::image {

namespace {

using namespace pixelblock;

// Columns eroded side by side in the column pass: one cache line of alpha per row.
constexpr std::size_t kLanes = 64;
// Rows of one tile of the column pass; a tile also reads window - 1 rows around it.
constexpr std::size_t kTileRows = 128;

// destination[j] = min(first[j], second[j]). first and second may overlap; neither overlaps
// destination.
void MinimumOf(unsigned char* __restrict destination, const unsigned char* __restrict first,
               const unsigned char* __restrict second, std::size_t count)
{
    std::size_t j = 0;
    for (; j + kPixels <= count; j += kPixels)
        for (std::size_t k = 0; k < kPixels; ++k)
            destination[j + k] = std::min(first[j + k], second[j + k]);
    for (; j < count; ++j)
        destination[j] = std::min(first[j], second[j]);
}

// The windowed minimum by doubling: after step k every position holds the minimum of the 2^k
// positions starting at it, so the minimum of any window w is the minimum of two overlapping
// power-of-two spans. The cost grows with log2(w), and the result is exactly the plain minimum.
//
// On entry `first` holds `positions` positions of `lanes` bytes each (positions >= window) and
// `second` is scratch of the same size. Returns the buffer holding the span minimum; `span` is
// the largest power of two not above window.
unsigned char* MinimumOverSpan(unsigned char* first, unsigned char* second, std::size_t positions, std::size_t lanes,
                               std::size_t window, std::size_t& span)
{
    span = 1;
    while (span * 2 <= window) {
        const std::size_t valid = positions - 2 * span + 1;
        MinimumOf(second, first, first + span * lanes, valid * lanes);
        std::swap(first, second);
        span *= 2;
    }
    return first;
}

void ExtractAlpha(unsigned char* alpha, const unsigned char* pixels, std::size_t count)
{
    std::uint32_t block[kPixels];
    unsigned char values[kPixels];
    std::size_t done = 0;
    for (; done + kPixels <= count; done += kPixels) {
        std::memcpy(block, pixels + 4 * done, sizeof block);
        for (std::size_t k = 0; k < kPixels; ++k)
            values[k] = static_cast<unsigned char>(Alpha(block[k]));
        std::memcpy(alpha + done, values, kPixels);
    }
    for (; done < count; ++done)
        alpha[done] = pixels[4 * done + 3];
}

// destination pixel = source colour with the given alpha; source and destination may coincide.
void MergeAlpha(const unsigned char* source, unsigned char* destination, const unsigned char* alpha, std::size_t count)
{
    std::uint32_t block[kPixels];
    std::size_t done = 0;
    for (; done + kPixels <= count; done += kPixels) {
        std::memcpy(block, source + 4 * done, sizeof block);
        for (std::size_t k = 0; k < kPixels; ++k)
            block[k] = WithAlpha(block[k], alpha[done + k]);
        std::memcpy(destination + 4 * done, block, sizeof block);
    }
    for (; done < count; ++done) {
        std::memmove(destination + 4 * done, source + 4 * done, 3);
        destination[4 * done + 3] = alpha[done];
    }
}

} // namespace

WhiteErodeRenderer::WhiteErodeRenderer(KvWhiteErodeDirection direction, int distance)
    : m_direction(direction), m_distance(std::max(distance, 0))
{
}

WhiteErodeRenderer::~WhiteErodeRenderer() = default;

int WhiteErodeRenderer::Type() const
{
    return 0;
}

void WhiteErodeRenderer::Setup(KvAbstractImage* input)
{
    KV_CHECK(input->BitsPerChannel() == KvBitsPerChannel8 && input->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    const KvImage8& image = AsImage8(*input);
    m_width = image.Width();
    m_height = image.Height();
    const std::uint64_t pixels = std::uint64_t(m_width) * m_height;
    m_rowEroded = std::make_unique_for_overwrite<unsigned char[]>(pixels ? pixels : 1);
    if (pixels == 0)
        return;
    const int status = RunWorkerThreads(WorkerThreadCount(), [&](unsigned char index, unsigned char count) {
        unsigned int firstRow = 0, rowCount = 0;
        GetRowsPerThread(m_height, index, count, firstRow, rowCount);
        if (rowCount)
            ErodeRows(image, firstRow, rowCount);
    });
    if (status == KvOutOfMemory)
        throw std::bad_alloc();
    if (status != KvSuccess)
        throw std::runtime_error("Erosion worker failed");
}

void WhiteErodeRenderer::ErodeRows(const KvImage8& input, unsigned int firstRow, unsigned int rowCount)
{
    const std::size_t width = m_width;
    // A longer window already spans the whole row from every pixel: the result would not change.
    const std::size_t distance = std::min<std::size_t>(std::size_t(m_distance), width - 1);
    const std::size_t window = 2 * distance + 1;
    // Positions of padding before column 0, so that the window of column x starts at position x.
    const std::size_t lead = m_direction == KvErodeCentred ? distance : m_direction == KvErodeTrailing ? 2 * distance : 0;
    const std::size_t positions = width + window - 1;
    std::vector<unsigned char> first(positions), second(positions);

    for (unsigned int y = firstRow; y < firstRow + rowCount; ++y) {
        // The doubling steps write both buffers, so the padding is laid again for every row.
        std::memset(first.data(), 255, lead);
        ExtractAlpha(first.data() + lead, input.ScanLine(y), width);
        std::memset(first.data() + lead + width, 255, positions - lead - width);
        std::size_t span = 1;
        const unsigned char* spanMinimum = MinimumOverSpan(first.data(), second.data(), positions, 1, window, span);
        MinimumOf(m_rowEroded.get() + std::size_t(y) * width, spanMinimum, spanMinimum + (window - span), width);
    }
}

void WhiteErodeRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void WhiteErodeRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                 unsigned char threadCount) const
{
    KV_CHECK(m_rowEroded && source.Width() == m_width && source.Height() == m_height,
             "Erosion rendered without the row pass of its source");
    if (m_width == 0 || m_height == 0)
        return;
    unsigned int first = 0, count = 0;
    if (m_direction == KvErodeCentred) {
        GetRowsPerThread(m_width, threadIndex, threadCount, first, count);
        if (count)
            ErodeColumns(source, destination, first, count);
    } else {
        GetRowsPerThread(m_height, threadIndex, threadCount, first, count);
        if (count)
            CopyRows(source, destination, first, count);
    }
}

void WhiteErodeRenderer::ErodeColumns(const KvImage8& source, KvImage8& destination, unsigned int firstColumn,
                                      unsigned int columnCount) const
{
    const std::size_t width = m_width;
    const std::size_t height = m_height;
    const std::size_t distance = std::min<std::size_t>(std::size_t(m_distance), height - 1);
    const std::size_t window = 2 * distance + 1;
    // Tiles at least as tall as the window keep the rows read around a tile below its own rows.
    const std::size_t tileRows = std::min(height, std::max(kTileRows, window));
    const std::size_t maxPositions = tileRows + window - 1;
    std::vector<unsigned char> first(maxPositions * kLanes), second(maxPositions * kLanes);
    const unsigned char* rowEroded = m_rowEroded.get();
    const std::size_t end = std::size_t(firstColumn) + columnCount;

    // Tiles outside, strips inside: the strips of one tile touch the same rows, so the pages of
    // those rows stay mapped in the TLB while the whole band is done.
    for (std::size_t y0 = 0; y0 < height; y0 += tileRows) {
        const std::size_t rows = std::min(tileRows, height - y0);
        for (std::size_t x0 = firstColumn; x0 < end; x0 += kLanes) {
            const std::size_t lanes = std::min(kLanes, end - x0);
            const std::size_t positions = rows + window - 1;
            // Position p holds image row y0 - distance + p; rows and columns outside are 255.
            for (std::size_t p = 0; p < positions; ++p) {
                unsigned char* lane = first.data() + p * kLanes;
                const std::size_t row = y0 + p;
                if (row < distance || row - distance >= height) {
                    std::memset(lane, 255, kLanes);
                    continue;
                }
                const unsigned char* from = rowEroded + (row - distance) * width + x0;
                if (lanes == kLanes) {
                    std::memcpy(lane, from, kLanes);
                } else {
                    std::memcpy(lane, from, lanes);
                    std::memset(lane + lanes, 255, kLanes - lanes);
                }
            }
            std::size_t span = 1;
            const unsigned char* spanMinimum =
                MinimumOverSpan(first.data(), second.data(), positions, kLanes, window, span);
            unsigned char* eroded = spanMinimum == first.data() ? second.data() : first.data();
            MinimumOf(eroded, spanMinimum, spanMinimum + (window - span) * kLanes, rows * kLanes);
            for (std::size_t r = 0; r < rows; ++r)
                MergeAlpha(source.ScanLine(unsigned(y0 + r)) + 4 * x0, destination.ScanLine(unsigned(y0 + r)) + 4 * x0,
                           eroded + r * kLanes, lanes);
        }
    }
}

void WhiteErodeRenderer::CopyRows(const KvImage8& source, KvImage8& destination, unsigned int firstRow,
                                  unsigned int rowCount) const
{
    for (unsigned int y = firstRow; y < firstRow + rowCount; ++y)
        MergeAlpha(source.ScanLine(y), destination.ScanLine(y), m_rowEroded.get() + std::size_t(y) * m_width, m_width);
}

int KvImageKeyer::SetWhiteErode(KvWhiteErodeDirection direction, int distance)
{
    if (distance < 0)
        return kvn::KvOutOfRange;
    const int scaled = ScaleToPreview(distance, DownsampleFactor());
    return AddOperation([&] { return std::make_shared<WhiteErodeRenderer>(direction, scaled); });
}

} // namespace kvn::image
