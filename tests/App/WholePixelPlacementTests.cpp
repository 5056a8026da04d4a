/*
 * Compares whole-pixel placement and the parallel fill, byte for byte, against the painter-based
 * transform step and the single-threaded fill step. Each expected image is made once. The fast
 * path is then run under every worker count from WorkerCounts, with the destination prefilled with
 * 9s so that any byte it skips shows up. PlaceAtWholePixels must return false and leave the
 * destination untouched for transforms other than whole-pixel translations and for sources it does
 * not take.
 */
#include "Modules/App/Render/WholePixelPlacement.h"

#include "Modules/App/Render/ParallelFill.h"
#include "Modules/App/Render/Steps/FillImage.h"
#include "Modules/App/Render/Steps/RenderTransforms.h"

#include "KvImageEngine/EngineTestSupport.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cstring>

namespace tsr::app {
namespace {

using namespace enginetest;

// What clearing and drawing with the painter gives.
std::shared_ptr<KvImage8> Drawn(std::shared_ptr<KvImage8> const& source, unsigned int width, unsigned int height,
                                QTransform const& transform)
{
    // The destination starts as all-zero bytes, so areas the source does not cover are expected to
    // be zero.
    auto destination = MakeFilledImage(width, height, {0, 0, 0, 0});
    helper::RenderTransforms(source, destination, transform, true);
    return destination;
}

// Moves by whole pixels give the painter's result exactly, transparent pixels' colours included,
// whatever the overlap and however many workers share the rows (odd sizes on purpose).
TEST(WholePixelPlacementTest, MatchesThePainterForWholePixelMoves)
{
    auto const source = MakeNoiseImage(37, 23, 11); // every alpha, including 0, with colours
    // The offsets range from full overlap to partial overlap to none: with a 37-wide source on a
    // 41-wide destination, a move of 60 or of -40 leaves no source column inside.
    for (QTransform const& transform :
         {QTransform(), QTransform::fromTranslate(5, 3), QTransform::fromTranslate(-7, 12),
          QTransform::fromTranslate(30, -20), QTransform::fromTranslate(60, 0), QTransform::fromTranslate(-40, 2)}) {
        SCOPED_TRACE(testing::Message() << transform.dx() << "," << transform.dy());
        auto const expected = Drawn(source, 41, 29, transform);
        for (int workers : WorkerCounts()) {
            ScopedWorkerCount count(workers);
            auto destination = MakeFilledImage(41, 29, {9, 9, 9, 9}); // every byte must be written
            ASSERT_TRUE(PlaceAtWholePixels(source, destination, transform));
            EXPECT_EQ(Pixels(*destination), Pixels(*expected)) << workers << " workers";
        }
    }
}

// Pictures of export size are shared among the workers by rows.
TEST(WholePixelPlacementTest, LargePicturesMatchThePainterWithAnyWorkerCount)
{
    auto const source = MakeNoiseImage(1031, 1021, 5);
    QTransform const transform = QTransform::fromTranslate(7, -3);
    auto const expected = Drawn(source, 1037, 1025, transform);
    for (int workers : WorkerCounts()) {
        ScopedWorkerCount count(workers);
        auto destination = MakeFilledImage(1037, 1025, {9, 9, 9, 9});
        ASSERT_TRUE(PlaceAtWholePixels(source, destination, transform));
        // On failure, EXPECT_TRUE prints only the expression, not two multi-megabyte pixel arrays.
        EXPECT_TRUE(Pixels(*destination) == Pixels(*expected)) << workers << " workers";
    }
}

TEST(WholePixelPlacementTest, LeavesOtherTransformsAndFormatsToThePainter)
{
    auto const source = MakeNoiseImage(8, 8, 3);
    auto destination = MakeFilledImage(8, 8, {9, 9, 9, 9});
    Bytes const before = Pixels(*destination);
    // Half-pixel moves, scaling, rotation and a mirror all make it decline.
    for (QTransform const& transform : {QTransform::fromTranslate(0.5, 0), QTransform::fromScale(2, 2),
                                        QTransform().rotate(90), QTransform::fromScale(-1, 1)})
        EXPECT_FALSE(PlaceAtWholePixels(source, destination, transform));
    auto const argb = std::make_shared<KvImage8>(8u, 8u, kvn::image::KvChannelOrderARGB, true);
    EXPECT_FALSE(PlaceAtWholePixels(argb, destination, QTransform()));
    EXPECT_FALSE(PlaceAtWholePixels(nullptr, destination, QTransform()));
    // A declined call, including one with an ARGB-ordered or null source, leaves every destination
    // byte as it was.
    EXPECT_EQ(Pixels(*destination), before);
}

TEST(ParallelFillTest, FillsLikeTheFillStep)
{
    for (Bytes const& colour : {Bytes {0, 0, 0, 0}, Bytes {30, 20, 10, 255}, Bytes {7, 7, 7, 7}}) {
        auto expected = MakeFilledImage(13, 7, {1, 2, 3, 4});
        // Both fills take the colour's bytes in the order 2, 1, 0, 3, so the two results are built
        // from the same arguments.
        helper::FillImage(expected.get(), colour[2], colour[1], colour[0], colour[3]);
        for (int workers : WorkerCounts()) {
            ScopedWorkerCount count(workers);
            auto image = MakeFilledImage(13, 7, {1, 2, 3, 4});
            ParallelFill(*image, colour[2], colour[1], colour[0], colour[3]);
            EXPECT_EQ(Pixels(*image), Pixels(*expected)) << workers << " workers";
        }
    }
}

} // namespace
} // namespace tsr::app
