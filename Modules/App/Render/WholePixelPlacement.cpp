/*
 * Places an 8-bit BGRA image into another by a whole-pixel move, copying rows directly instead of
 * drawing through a painter. The public function checks both images and the transform, then works
 * out once the destination columns the source covers. A single row worker then runs either on the
 * calling thread or across worker threads. Each worker handles the band of rows GetRowsPerThread
 * gives it, so the workers write disjoint rows and only read the shared span and offsets.
 */
#include "Modules/App/Render/WholePixelPlacement.h"

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tsr::app {

namespace {

using kvn::image::KvImage8;

// This is 2^20 = 1,048,576 pixels; below it the rows are copied on the calling thread.
constexpr std::uint64_t kSmallImagePixels = 1u << 20;

bool IsPlain(KvImage8 const* image)
{
    return image != nullptr && image->BitsPerChannel() == kvn::image::KvBitsPerChannel8
        && image->PixelChannelOrder() == kvn::image::KvChannelOrderBGRA;
}

// A whole number of pixels that fits the 64-bit arithmetic below, else false.
bool WholePixels(double value, std::int64_t& pixels)
{
    // The bound of 1e15 keeps sums such as dx plus a width far from the 64-bit limit. Fractional
    // moves fail, so a sub-pixel move goes to the ordinary draw.
    if (!std::isfinite(value) || std::fabs(value) > 1e15 || std::floor(value) != value)
        return false;
    pixels = static_cast<std::int64_t>(value);
    return true;
}

} // namespace

bool PlaceAtWholePixels(RenderImagePtr const& source, RenderImagePtr const& destination, QTransform const& transform)
{
    auto const* from = dynamic_cast<KvImage8 const*>(source.get());
    auto* to = dynamic_cast<KvImage8*>(destination.get());
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    // TxTranslate or below means the identity or a pure move; scaling, rotation and shear all
    // return false here.
    if (!IsPlain(from) || !IsPlain(to) || transform.type() > QTransform::TxTranslate || !WholePixels(transform.dx(), dx)
        || !WholePixels(transform.dy(), dy))
        return false;

    std::int64_t const sourceWidth = from->Width();
    std::int64_t const sourceHeight = from->Height();
    std::int64_t const width = to->Width();
    // The destination columns the source covers, the same on every row it reaches.
    std::int64_t const left = std::clamp<std::int64_t>(dx, 0, width);
    std::int64_t const right = std::clamp<std::int64_t>(dx + sourceWidth, 0, width);
    std::size_t const rowBytes = std::size_t(width) * 4;

    auto const work = [&](unsigned char index, unsigned char count) {
        unsigned int firstRow = 0;
        unsigned int rows = 0;
        kvn::image::GetRowsPerThread(to->Height(), index, count, firstRow, rows);
        for (unsigned int y = firstRow; y < firstRow + rows; ++y) {
            unsigned char* row = to->Buffer() + std::size_t(y) * rowBytes;
            std::int64_t const sourceRow = std::int64_t(y) - dy;
            // Rows above or below the moved source, and every row when the source lies wholly off
            // the sides, are cleared whole.
            if (sourceRow < 0 || sourceRow >= sourceHeight || left >= right) {
                std::memset(row, 0, rowBytes);
                continue;
            }
            // The row is written in three parts: clear left of the span, copy inside it, clear
            // right of it. Together they cover the full width.
            std::memset(row, 0, std::size_t(left) * 4);
            std::memcpy(row + left * 4, from->Buffer() + (std::size_t(sourceRow) * sourceWidth + (left - dx)) * 4,
                        std::size_t(right - left) * 4);
            std::memset(row + right * 4, 0, std::size_t(width - right) * 4);
        }
    };
    // A window-size preview image is copied faster than worker threads start.
    if (std::uint64_t(width) * to->Height() < kSmallImagePixels) {
        work(0, 1);
        return true;
    }
    // A nonzero result from the thread runner becomes an exception rather than false, because
    // false would make the caller clear and draw again.
    if (kvn::image::RunWorkerThreads(kvn::image::WorkerThreadCount(), work) != 0)
        throw std::runtime_error("Cannot place image");
    return true;
}

} // namespace tsr::app
