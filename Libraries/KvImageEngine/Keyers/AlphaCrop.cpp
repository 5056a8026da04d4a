/*
 * Clears the alpha of every pixel outside a rectangle set by four fractional margins and leaves
 * all other bytes as in the source. KvImageKeyer::SetAlphaCrop checks the margins and queues an
 * AlphaCrop. Render checks for 8-bit BGRA, then Render8 handles this thread's share of rows,
 * copying each row before clearing its alpha. Setup does nothing.
 */
#include "KvImageEngine/Keyers/AlphaCrop.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <cstring>
#include <memory>

namespace kvn::image {

namespace {

// Zeroes byte 3 (alpha) of each 4-byte pixel in columns from to to - 1; from >= to clears nothing.
void ClearAlpha(unsigned char* row, unsigned int from, unsigned int to)
{
    for (unsigned int x = from; x < to; ++x)
        row[4 * x + 3] = 0;
}

} // namespace

AlphaCrop::AlphaCrop(double left, double top, double right, double bottom)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
{
}

int AlphaCrop::Type() const
{
    return 0;
}

void AlphaCrop::Setup(KvAbstractImage*) {}

void AlphaCrop::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                       unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void AlphaCrop::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                        unsigned char threadCount) const
{
    const unsigned int width = source.Width();
    const unsigned int height = source.Height();
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(height, threadIndex, threadCount, firstRow, rowCount);
    // An empty share of rows or a zero width leaves nothing to write.
    if (rowCount == 0 || width == 0)
        return;

    // Margins truncate toward zero: width 10 with m_left 0.25 gives 2 columns.
    const auto leftMargin = static_cast<unsigned int>(width * m_left);
    const auto topMargin = static_cast<unsigned int>(height * m_top);
    const auto rightMargin = static_cast<unsigned int>(width * m_right);
    const auto bottomMargin = static_cast<unsigned int>(height * m_bottom);
    // Kept columns are leftMargin <= x < width - rightMargin; nothing when the margins cross.
    const unsigned int keptEnd = width - rightMargin;
    // When the margins cross, both clears meet at one column and cover the whole row. Example:
    // width 10, left 0.7 and right 0.5 give keptEnd 5 and keptBegin 5.
    const unsigned int keptBegin = leftMargin < keptEnd ? leftMargin : keptEnd;

    for (unsigned int y = firstRow; y < firstRow + rowCount; ++y) {
        const unsigned char* in = source.ScanLine(y);
        unsigned char* out = destination.ScanLine(y);
        // In place, the copy is skipped; otherwise it must come before the alpha is cleared.
        if (in != out)
            std::memcpy(out, in, std::size_t(width) * 4);
        // A bottom margin of 1 makes height - bottomMargin 0, so every row is cleared.
        if (y < topMargin || y >= height - bottomMargin) {
            ClearAlpha(out, 0, width);
        } else {
            ClearAlpha(out, 0, keptBegin);
            ClearAlpha(out, keptEnd, width);
        }
    }
}

int KvImageKeyer::SetAlphaCrop(double left, double top, double right, double bottom)
{
    // Margins within 0..1 keep rightMargin at most width, so width - rightMargin cannot wrap.
    if (IsOutside(left, 0.0, 1.0) || IsOutside(top, 0.0, 1.0) || IsOutside(right, 0.0, 1.0) ||
        IsOutside(bottom, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<AlphaCrop>(left, top, right, bottom); });
}

} // namespace kvn::image
