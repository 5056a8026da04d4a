#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace kvn::image {

// The workers of a heavy per-pixel step take the picture a piece at a time, each claiming the next
// piece when it is done with one, instead of each taking a fixed share. On a machine where other
// programs also run, one core slowed down then holds up the step by a piece at most rather than by
// a whole share. Each pixel's result does not depend on who computes it, so the output is the same
// for any number of workers.
class ClaimedPieces
{
public:
    // Call before the workers start (in the renderer's Setup).
    void Restart() { m_next.store(0, std::memory_order_relaxed); }

    // Runs work(piece) for every piece of whole that this worker claims.
    template <class Work>
    void ForEachClaimed(const ColorFilterRenderer::PixelRun& whole, const Work& work)
    {
        for (;;) {
            const std::size_t first = m_next.fetch_add(1, std::memory_order_relaxed) * kPieceBytes;
            if (first >= whole.byteCount)
                return;
            ColorFilterRenderer::PixelRun piece = whole;
            piece.source += first;
            piece.destination += first;
            piece.byteCount = std::min(kPieceBytes, whole.byteCount - first);
            work(piece);
        }
    }

private:
    // 65536 pixels: a few hundred pieces for a large photograph, few enough that claiming costs
    // nothing, many enough to even out the workers.
    static constexpr std::size_t kPieceBytes = 4 * 65536;
    std::atomic<std::size_t> m_next{0};
};

} // namespace kvn::image
