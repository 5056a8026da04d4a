#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Filters/ClaimedPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kvn::image;

// However many workers claim pieces, every byte of the run is handled exactly once, the last
// piece being a short one; after Restart the next pass covers the run again.
TEST(ClaimedPieces, EveryByteOnceForAnyNumberOfWorkers)
{
    const std::size_t byteCount = 4 * (3 * 65536 + 5);
    std::vector<unsigned char> source(byteCount, 0), destination(byteCount, 0);
    ColorFilterRenderer::PixelRun whole;
    whole.source = source.data();
    whole.destination = destination.data();
    whole.byteCount = byteCount;

    ClaimedPieces pieces;
    for (unsigned char workers : {1, 2, 3, 7}) {
        SCOPED_TRACE(int(workers));
        pieces.Restart();
        ASSERT_EQ(RunWorkerThreads(workers,
                                   [&](unsigned char, unsigned char) {
                                       pieces.ForEachClaimed(whole, [](const ColorFilterRenderer::PixelRun& piece) {
                                           for (std::size_t i = 0; i < piece.byteCount; ++i)
                                               ++piece.destination[i];
                                       });
                                   }),
                  0);
        std::size_t wrong = 0;
        for (unsigned char byte : destination)
            wrong += byte != 1 ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
        std::fill(destination.begin(), destination.end(), 0);
    }
}
