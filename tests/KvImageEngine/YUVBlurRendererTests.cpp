/*
 * Checks the YUV blur against a reference that converts BGRA pixels to V, U and Y bytes with
 * truncated formulas, blurs only V and U, and converts back with clamping. YUVBlur queues
 * SetYUVBlur on a keyer through RunKeyer. The tests compare its bytes with Reference for every
 * blur type, many colours, edge sizes, in-place rendering and a downsampled radius. They also
 * check that the processor gives the same result and that a renderer given a deep image leaves its
 * destination alone. The tests pair Reference's integer types with the enum as follows: 1 with
 * KvYUVBlurVerticalBox, 2 with KvYUVBlurBox and 3 with KvYUVBlurStack.
 */
#include "BlurReference.h"
#include "EngineTestSupport.h"

#include "KvImageEngine/Blurs/YUVBlurRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace enginetest;
using namespace kvn::image;

namespace {

RenderResult YUVBlur(const KvImage8& source, unsigned int radius, KvYUVBlurType type, const RunOptions& options = {})
{
    return RunKeyer(source, [&](KvImageKeyer& engine) { return engine.SetYUVBlur(radius, type); }, options);
}

// Keeps a converted channel inside 0..255 so that narrowing to unsigned char cannot wrap.
int Clamp(int value)
{
    return std::clamp(value, 0, 255);
}

// The conversion written from its formulas, every product truncated toward zero, then the blur of
// V and U from the direct reference means, then the conversion back.
Bytes Reference(const KvImage8& source, unsigned int radius, int type)
{
    const int w = int(source.Width()), h = int(source.Height());
    // The radius is capped at the larger side, so the 5 x 19 case with radius 40 is blurred as
    // radius 19.
    const int r = int(std::min<unsigned int>(radius, unsigned(std::max(w, h))));
    const Bytes pixels = Pixels(source);
    Bytes yuv(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Pixels are stored in blue, green, red, alpha order.
        const int b = pixels[i], g = pixels[i + 1], red = pixels[i + 2];
        // For white, 76 + 149 + 29 gives y = 254. Both differences are then 1, and their products
        // truncate to 0, so V and U are 128 and white returns as 254.
        const int y = int(red * 0.299) + int(g * 0.587) + int(b * 0.114);
        // Byte 0 holds V and byte 1 holds U, each offset by 128; byte 2 holds Y, and alpha is
        // copied.
        yuv[i] = static_cast<unsigned char>(int((red - y) * 0.713) + 128);
        yuv[i + 1] = static_cast<unsigned char>(int((b - y) * 0.565) + 128);
        yuv[i + 2] = static_cast<unsigned char>(y);
        yuv[i + 3] = pixels[i + 3];
    }
    // Returns a reference to channel c of pixel (x, y) in the given buffer.
    auto at = [&](Bytes& bytes, int x, int y, int c) -> unsigned char& { return bytes[(std::size_t(y) * w + x) * 4 + c]; };
    // Type 0 blurs rows, 1 blurs columns, 2 blurs rows then columns, and 3 takes the stack blur
    // below; any other type, such as 4 or -1, blurs nothing.
    const bool rows = type == 0 || type == 2, columns = type == 1 || type == 2;
    // Only channels 0 and 1, V and U, are box blurred, so Y keeps its sharp value.
    for (int c = 0; c < 2; ++c) {
        if (rows) {
            // Each pass reads a snapshot of the previous state, so values already averaged in this
            // pass are never read again as neighbours.
            const Bytes before = yuv;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    at(yuv, x, y, c) = static_cast<unsigned char>(blurtest::BoxMean(
                        [&](int p) { return int(before[(std::size_t(y) * w + p) * 4 + c]); }, x, r, w - 1));
        }
        if (columns) {
            const Bytes before = yuv;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    at(yuv, x, y, c) = static_cast<unsigned char>(blurtest::BoxMean(
                        [&](int p) { return int(before[(std::size_t(p) * w + x) * 4 + c]); }, y, r, h - 1));
        }
    }
    if (type == 3)
        yuv = blurtest::ReferenceStackBlur(yuv, w, h, r, 0, 2, blurtest::WholeArea(w, h), yuv);
    Bytes result(pixels.size());
    for (std::size_t i = 0; i < yuv.size(); i += 4) {
        // For pure red, y = 76, V = 127 + 128 and U = -42 + 128. Back: blue is 76 - 74 = 2, green
        // is 76 + 14 - 90 = 0 and red is 76 + 178 = 254.
        const int v = yuv[i] - 128, u = yuv[i + 1] - 128, y = yuv[i + 2];
        result[i] = static_cast<unsigned char>(Clamp(y + int(u * 1.77)));
        result[i + 1] = static_cast<unsigned char>(Clamp(y - int(u * 0.344) - int(v * 0.714)));
        result[i + 2] = static_cast<unsigned char>(Clamp(y + int(v * 1.403)));
        result[i + 3] = yuv[i + 3];
    }
    return result;
}

// One colour fed to the conversion and the red, green and blue it must come back as.
struct RoundTrip
{
    unsigned char red, green, blue;
    unsigned char backRed, backGreen, backBlue;
};

} // namespace

// At radius 0, and for a blur type that blurs nothing, only the lossy conversion remains.
TEST(YUVBlurRendererTest, RadiusZeroGivesTheConversionRoundTrip)
{
    const RoundTrip colours[] = {{0, 0, 0, 0, 0, 0},         {255, 255, 255, 254, 254, 254},
                                 {128, 128, 128, 127, 127, 127}, {255, 0, 0, 254, 0, 2},
                                 {0, 255, 0, 1, 252, 1},     {0, 0, 255, 1, 0, 253}};
    Bytes bytes;
    // Bytes go in blue, green, red order with alpha 77, which must survive every run.
    for (const RoundTrip& c : colours)
        bytes.insert(bytes.end(), {c.blue, c.green, c.red, 77});
    const auto source = MakeImage(6, 1, bytes);
    // Radius 0 with each of types 0 to 3, and radius 5 with types 4 and -1, which select no blur.
    const struct
    {
        unsigned int radius;
        int type;
    } runs[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {5, 4}, {5, -1}};
    for (const auto& run : runs) {
        SCOPED_TRACE(testing::Message() << "radius " << run.radius << " type " << run.type);
        const Bytes result = YUVBlur(*source, run.radius, static_cast<KvYUVBlurType>(run.type)).pixels;
        for (std::size_t i = 0; i < std::size(colours); ++i) {
            EXPECT_EQ(int(result[4 * i + 2]), colours[i].backRed) << i;
            EXPECT_EQ(int(result[4 * i + 1]), colours[i].backGreen) << i;
            EXPECT_EQ(int(result[4 * i]), colours[i].backBlue) << i;
            EXPECT_EQ(int(result[4 * i + 3]), 77) << i;
        }
    }
}

// Every red and blue value against every other, with greens spread over their range, plus the two
// colours whose blue difference lands exactly on +200 and -200, where the double-precision product
// truncates below the exact one.
TEST(YUVBlurRendererTest, ConversionFollowsTheFormulasForManyColours)
{
    // One pixel per blue and red pair, 65536 in all, with green mixed from both and alpha set to
    // red XOR blue.
    Bytes bytes;
    for (int blue = 0; blue < 256; ++blue)
        for (int red = 0; red < 256; ++red)
            bytes.insert(bytes.end(), {static_cast<unsigned char>(blue),
                                       static_cast<unsigned char>((red * 7 + blue * 13) & 255),
                                       static_cast<unsigned char>(red), static_cast<unsigned char>(red ^ blue)});
    // The two extra pixels: blue 255, green 45, red 0 gives y = 55, and blue 0, green 212, red 255
    // gives y = 200.
    bytes.insert(bytes.end(), {255, 45, 0, 255, 0, 212, 255, 255});
    // Zero bytes fill the rest of the 258 x 256 image.
    bytes.resize(std::size_t(258) * 256 * 4, 0);
    const auto source = MakeImage(258, 256, bytes);
    EXPECT_EQ(YUVBlur(*source, 0, KvYUVBlurStack).pixels, Reference(*source, 0, 3));
    EXPECT_EQ(YUVBlur(*source, 1, KvYUVBlurBox).pixels, Reference(*source, 1, 2));
}

// Box windows shrink at the ends, the stack window repeats the edge; odd sizes, one-pixel lines
// and radii beyond the image, each with 1, 2, 3 and 7 workers.
TEST(YUVBlurRendererTest, MatchesReferenceForEveryBlurType)
{
    // Radius 40 on a 5 x 19 image exceeds both sides, and the 1 x 1 image has no neighbours at
    // all.
    const struct
    {
        unsigned int width, height, radius;
    } sizes[] = {{13, 9, 1}, {13, 9, 3}, {1, 7, 2}, {7, 1, 2}, {1, 1, 3}, {31, 3, 5}, {5, 19, 40}, {70, 5, 2}};
    for (const auto& size : sizes) {
        // The seed comes from the size, so each shape gets different noise.
        const auto source = MakeNoiseImage(size.width, size.height, size.width * 7 + size.height);
        for (int type = 0; type <= 3; ++type) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " radius " << size.radius
                                            << " type " << type);
            EXPECT_EQ(YUVBlur(*source, size.radius, static_cast<KvYUVBlurType>(type)).pixels,
                      Reference(*source, size.radius, type));
        }
    }
}

TEST(YUVBlurRendererTest, InPlaceAndScaledRadius)
{
    const auto source = MakeNoiseImage(17, 11, 12);
    RunOptions inPlace;
    inPlace.inPlace = true;
    EXPECT_EQ(YUVBlur(*source, 3, KvYUVBlurStack, inPlace).pixels, Reference(*source, 3, 3));
    EXPECT_EQ(YUVBlur(*source, 3, KvYUVBlurBox, inPlace).pixels, Reference(*source, 3, 2));

    // Radius 10 at a quarter is 2; the processor queues the same operation as the keyer.
    RunOptions quarter;
    quarter.factor = KvDownsampleQuarter;
    // 10 x 0.25 = 2.5, and the expected radius of 2 shows the scaled radius is truncated.
    EXPECT_EQ(YUVBlur(*source, 10, KvYUVBlurBox, quarter).pixels, Reference(*source, 2, 2));
    // RunProcessor queues the same call on a KvImageProcessor; at a quarter it must match the
    // column-only reference at radius 2.
    const RenderResult processed = RunProcessor(*source, [](KvImageProcessor& engine) {
        return engine.SetYUVBlur(10, KvYUVBlurVerticalBox);
    }, quarter);
    EXPECT_EQ(processed.pixels, Reference(*source, 2, 1));
}

TEST(YUVBlurRendererTest, RefusesImagesThatAreNotEightBit)
{
    DeepImageStandIn deep(4, 4);
    auto destination = MakeFilledImage(4, 4, {1, 2, 3, 4});
    YUVBlurRenderer renderer(2, KvYUVBlurStack);
    EXPECT_EQ(renderer.Type(), 1);
    // Setup and Render are called directly with the deep image; the destination must still equal a
    // fresh fill of the same bytes.
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    EXPECT_EQ(Pixels(*destination), Pixels(*MakeFilledImage(4, 4, {1, 2, 3, 4})));
}
