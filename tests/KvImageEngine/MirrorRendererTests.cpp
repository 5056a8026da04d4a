/*
 * Tests the mirror step against Mirrored, a plain reference that copies each pixel from its
 * flipped coordinates. Distinct gives every pixel its own byte pattern, so any misplaced pixel
 * changes the comparison. The cases cover odd sizes, all four flag combinations, ARGB order, one
 * queue rendered twice in place, a mirror between two other steps, a source of another depth and
 * an image of width 0.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/MirrorRenderer.h"

using namespace kvn::image;
using enginetest::Bytes;

namespace {
// Pixel (x, y) of a width x height picture whose every pixel is distinct.
Bytes Distinct(unsigned int width, unsigned int height)
{
    // Each pixel's bytes are x, y, 7x + y and 200 − y; for example (2, 1) gives 2, 1, 15, 199.
    // While x and y stay below 256, the first two bytes alone already differ between any two
    // pixels.
    Bytes bytes;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            bytes.insert(bytes.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                       static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(200 - y)});
    return bytes;
}

Bytes Mirrored(const Bytes& bytes, unsigned int width, unsigned int height, bool horizontal, bool vertical)
{
    Bytes result(bytes.size());
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            // Source coordinates for the output pixel. With horizontal set, x = 0 in a row of
            // width 7 reads column 6; vertical does the same for rows.
            const unsigned int sx = horizontal ? width - 1 - x : x, sy = vertical ? height - 1 - y : y;
            for (int c = 0; c < 4; ++c)
                result[4 * (y * width + x) + c] = bytes[4 * (sy * width + sx) + c];
        }
    return result;
}
} // namespace

// Odd sizes so that the workers' ranges start and end inside rows; in place too.
TEST(MirrorRenderer, MirrorsAsTheFlagsSay)
{
    // A width or height of 1 makes the flip along that axis an identity, which the reference
    // reproduces.
    const struct { unsigned int width, height; } sizes[] = {{7, 5}, {1, 9}, {9, 1}, {13, 4}};
    for (const auto& size : sizes) {
        const Bytes bytes = Distinct(size.width, size.height);
        auto image = enginetest::MakeImage(size.width, size.height, bytes);
        for (bool horizontal : {false, true})
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " h" << horizontal << " v"
                                                << vertical);
                const Bytes result = colourtest::Run(
                    *image, [=](KvImageProcessor& p) { return p.SetMirror(horizontal, vertical); });
                EXPECT_EQ(result, Mirrored(bytes, size.width, size.height, horizontal, vertical));
            }
    }
}

TEST(MirrorRenderer, AnyChannelOrderAndRepeatedRenders)
{
    const Bytes bytes = Distinct(5, 3);
    auto argb = enginetest::MakeImage(5, 3, bytes, KvChannelOrderARGB);
    const auto result = enginetest::RunProcessor(*argb, [](KvImageProcessor& p) { return p.SetMirror(true, true); });
    EXPECT_EQ(result.pixels, Mirrored(bytes, 5, 3, true, true));

    // Rendering the queue twice in place mirrors twice: back to the start.
    enginetest::ScopedWorkerCount workers(3);
    auto image = enginetest::MakeImage(5, 3, bytes);
    // Source and destination are the same image, so each Render flips pixels that an earlier
    // Render already flipped.
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    ASSERT_EQ(processor.SetMirror(true, false), 0);
    ASSERT_EQ(processor.Render(), 0);
    EXPECT_EQ(enginetest::Pixels(*image), Mirrored(bytes, 5, 3, true, false));
    ASSERT_EQ(processor.Render(), 0);
    // Two horizontal flips restore the original bytes exactly.
    EXPECT_EQ(enginetest::Pixels(*image), bytes);
}

// Between two other steps the mirror writes a whole temporary, never leaves it blank.
TEST(MirrorRenderer, InsideAQueue)
{
    const Bytes bytes = Distinct(6, 5);
    auto image = enginetest::MakeImage(6, 5, bytes);
    const auto result = enginetest::RunProcessor(*image, [](KvImageProcessor& p) {
        // Opacity 1.0 on both sides keeps the pixels as they are. Any pixel the mirror failed to
        // write into the temporary would therefore differ from the plain vertical mirror.
        return p.SetOpacity(1.0) | p.SetMirror(false, true) | p.SetOpacity(1.0);
    });
    EXPECT_EQ(result.pixels, Mirrored(bytes, 6, 5, false, true));
}

TEST(MirrorRenderer, DeepSourceAndEmptyImage)
{
    enginetest::DeepImageStandIn deep(2, 2);
    auto destination = enginetest::MakeFilledImage(2, 2, {1, 2, 3, 4});
    MirrorRenderer renderer(true, true);
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    // The fill value survives, so the renderer wrote nothing for the non-8-bit source.
    EXPECT_EQ(enginetest::Pixel(*destination, 0), (Bytes{1, 2, 3, 4}));

    // Zero width and four rows: the queue must still report status 0.
    auto empty = std::make_shared<KvImage8>(0, 4, KvChannelOrderBGRA, true);
    EXPECT_EQ(enginetest::RunProcessor(*empty, [](KvImageProcessor& p) { return p.SetMirror(true, true); }).status,
              0);
}
