#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Effects/VignetteRenderer.h"
#include "KvMaths/KvRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeFilledImage;
using enginetest::MakeNoiseImage;
using enginetest::Pixel;
using enginetest::RunOptions;
using enginetest::RunProcessor;
using kvn::maths::KvPoint2;
using kvn::maths::KvRect;

struct Vignette
{
    KvPixel8_RGB colour{255, 255, 255};
    double horizontal = 1.0;
    double vertical = 1.0;
    double softness = 0.5;
    double curvature = 1.0;
    double opacity = 1.0;
    KvRect bounds;
};

std::function<int(KvImageProcessor&)> Queue(const Vignette& v)
{
    return [v](KvImageProcessor& processor) {
        return processor.SetVignette(v.colour, v.horizontal, v.vertical, v.softness, v.curvature, v.opacity, v.bounds);
    };
}

// The pipeline runs the vignette in place.
enginetest::RenderResult RunInPlace(const enginetest::KvImage8& image, const Vignette& v)
{
    RunOptions options;
    options.inPlace = true;
    return RunProcessor(image, Queue(v), options);
}

// The colour byte a source byte becomes under tint strength t.
int Tinted(int source, int colour, int t)
{
    return source + static_cast<int>(std::floor(t * (colour - source) / 256.0));
}

TEST(VignetteRenderer, RefusesValuesOutOfRange)
{
    auto image = MakeFilledImage(2, 2, {1, 2, 3, 4});
    const KvRect bounds(KvPoint2(0, 0), KvPoint2(1, 1));
    const KvPixel8_RGB colour{};
    const double nan = std::nan("");
    struct Case
    {
        double h, v, s, c, o;
    };
    const Case refused[] = {{-0.1, 1, 1, 1, 1}, {2.1, 1, 1, 1, 1}, {1, -0.1, 1, 1, 1}, {1, 2.1, 1, 1, 1},
                            {1, 1, 2.1, 1, 1},  {1, 1, 1, 2.1, 1}, {1, 1, 1, 1, 1.1}, {1, 1, 1, 1, -0.1},
                            {nan, 1, 1, 1, 1},  {1, 1, 1, 1, nan}};
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    for (const Case& c : refused) {
        EXPECT_EQ(processor.SetVignette(colour, c.h, c.v, c.s, c.c, c.o, bounds), kvn::KvOutOfRange);
        EXPECT_EQ(processor.RenderQueueCount(), 0);
    }
    EXPECT_EQ(processor.SetVignette(colour, 0, 2, 0, 2, 0, bounds), 0) << "both bounds are allowed";
    EXPECT_EQ(processor.SetVignette(colour, 2, 0, 2, 0, 1, bounds), 0);
    EXPECT_EQ(processor.RenderQueueCount(), 2);
}

// An 9 x 9 square centred on (4, 4) with half-axes 4: the pixel (x, 4) lies at distance |4 - x| / 4.
TEST(VignetteRenderer, BandFollowsTheCurvature)
{
    auto image = MakeFilledImage(9, 9, {0, 0, 0, 200});
    struct Case
    {
        double curvature;
        int weightAtDistanceOne; // profile[500]: the middle of the band for softness 0.5
    };
    const Case cases[] = {{1.0, 127}, {2.0, 180}, {0.5, 63}};
    for (const Case& c : cases) {
        Vignette v;
        v.curvature = c.curvature;
        v.bounds = KvRect(KvPoint2(0, 0), KvPoint2(8, 8));
        const Bytes out = RunInPlace(*image, v).pixels;
        const Bytes edge(out.begin() + 4 * (4 * 9 + 0), out.begin() + 4 * (4 * 9 + 1));
        const int expected = Tinted(0, 255, c.weightAtDistanceOne);
        EXPECT_EQ(edge, (Bytes{static_cast<unsigned char>(expected), static_cast<unsigned char>(expected), static_cast<unsigned char>(expected), 200})) << "curvature " << c.curvature;
        // Distance 0.25 (x = 3) lies inside 1 - softness: untouched.
        EXPECT_EQ(Pixel(*enginetest::MakeImage(9, 9, out), 4 * 9 + 3), (Bytes{0, 0, 0, 200}));
    }
}

TEST(VignetteRenderer, OpacityAndColourMixing)
{
    auto image = MakeFilledImage(9, 9, {200, 0, 100, 7});
    Vignette v;
    v.colour = KvPixel8_RGB{10, 255, 0}; // red, green, blue
    v.softness = 0.0;
    v.bounds = KvRect(KvPoint2(0, 0), KvPoint2(8, 8));
    // The corner lies at distance sqrt(2): fully outside, weight 255.
    const Bytes full = RunInPlace(*image, v).pixels;
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 4),
              (Bytes{static_cast<unsigned char>(Tinted(200, 0, 255)), static_cast<unsigned char>(Tinted(0, 255, 255)), static_cast<unsigned char>(Tinted(100, 10, 255)), 7}));
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 4), (Bytes{0, 254, 10, 7}));
    // The centre stays.
    EXPECT_EQ(Bytes(full.begin() + 4 * 40, full.begin() + 4 * 41), (Bytes{200, 0, 100, 7}));

    v.opacity = 0.5; // t = trunc(255 x 0.5) = 127
    const Bytes half = RunInPlace(*image, v).pixels;
    EXPECT_EQ(Bytes(half.begin(), half.begin() + 4),
              (Bytes{static_cast<unsigned char>(Tinted(200, 0, 127)), static_cast<unsigned char>(Tinted(0, 255, 127)), static_cast<unsigned char>(Tinted(100, 10, 127)), 7}));

    v.opacity = 0.0;
    EXPECT_EQ(RunInPlace(*image, v).pixels, enginetest::Pixels(*image));
}

// Softness 0 leaves a hard edge; a pixel exactly on the ellipse has no band to be placed in, and a
// stretch of 0 flattens the ellipse onto its centre line. None of it may reach outside the tables.
TEST(VignetteRenderer, ZeroSoftnessAndZeroStretch)
{
    auto image = MakeFilledImage(9, 9, {0, 0, 0, 255});
    Vignette v;
    v.softness = 0.0;
    v.bounds = KvRect(KvPoint2(0, 0), KvPoint2(8, 8));
    const Bytes hard = RunInPlace(*image, v).pixels;
    auto at = [](const Bytes& pixels, int x, int y) { return int(pixels[4 * (y * 9 + x)]); };
    EXPECT_EQ(at(hard, 0, 4), 0) << "on the ellipse counts as inside";
    EXPECT_EQ(at(hard, 2, 2), 0) << "distance 0.5 x sqrt(2) < 1";
    EXPECT_EQ(at(hard, 1, 1), 254) << "distance 0.75 x sqrt(2) > 1";
    EXPECT_EQ(at(hard, 0, 0), 254) << "outside";
    EXPECT_EQ(at(hard, 0, 3), 254) << "distance sqrt(1 + 1/16) > 1";

    v.softness = 0.5;
    v.horizontal = 0.0;
    const Bytes flat = RunInPlace(*image, v).pixels;
    EXPECT_EQ(at(flat, 4, 4), 0) << "the centre";
    EXPECT_EQ(at(flat, 4, 3), 0) << "on the centre line, distance 0.25 with the vertical half-axis";
    EXPECT_EQ(at(flat, 4, 0), Tinted(0, 255, 127)) << "on the centre line, distance 1";
    EXPECT_EQ(at(flat, 3, 4), 254) << "off the centre line: infinitely far";

    // A rectangle of one row: its height is 0, every pixel off that row lies infinitely far out.
    v.horizontal = 1.0;
    v.bounds = KvRect(KvPoint2(0, 4), KvPoint2(8, 4));
    const Bytes line = RunInPlace(*image, v).pixels;
    EXPECT_EQ(at(line, 4, 4), 0);
    EXPECT_EQ(at(line, 4, 3), 0) << "outside the rectangle: not written";
}

TEST(VignetteRenderer, WritesOnlyTheColourOfTheRectangle)
{
    auto image = MakeNoiseImage(13, 11);
    Vignette v;
    v.colour = KvPixel8_RGB{1, 2, 3};
    v.bounds = KvRect(KvPoint2(2, 3), KvPoint2(10, 8));
    RunOptions options;
    options.destinationFill = 77;
    const Bytes out = RunProcessor(*image, Queue(v), options).pixels;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            const std::size_t i = 4 * (std::size_t(y) * 13 + x);
            const bool inside = x >= 2 && x <= 10 && y >= 3 && y <= 8;
            EXPECT_EQ(out[i + 3], 77) << "alpha is never written " << x << ", " << y;
            if (!inside)
                EXPECT_EQ(Bytes(out.begin() + i, out.begin() + i + 3), (Bytes{77, 77, 77})) << x << ", " << y;
            else
                EXPECT_NE(out[i], 77) << "written " << x << ", " << y;
        }
}

// Rows are shared out over the rectangle alone: with 7 workers on a 1 x 10 image, worker 5 has an
// empty share of the whole image's pixels but still owns row 5 of a six-row rectangle.
TEST(VignetteRenderer, EveryRowOfTheRectangleIsTinted)
{
    auto image = MakeFilledImage(1, 10, {0, 0, 0, 255});
    Vignette v;
    v.softness = 0.0;
    v.vertical = 0.0; // every row off the centre line (2.5) is fully tinted
    v.bounds = KvRect(KvPoint2(0, 0), KvPoint2(0, 5));
    const Bytes out = RunInPlace(*image, v).pixels;
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(out[4 * y], y <= 5 ? 254 : 0) << "row " << y;
}

// The ellipse comes from the rectangle as given: clipping it to the image neither moves its
// centre nor shrinks it.
TEST(VignetteRenderer, EllipseOfTheUnclippedRectangle)
{
    auto image = MakeFilledImage(9, 5, {0, 0, 0, 255});
    Vignette v;
    v.softness = 0.0;
    v.bounds = KvRect(KvPoint2(-8, 0), KvPoint2(8, 4)); // centre (0, 2), half-axes 8 and 2
    const Bytes out = RunInPlace(*image, v).pixels;
    auto at = [&](int x, int y) { return int(out[4 * (y * 9 + x)]); };
    EXPECT_EQ(at(0, 2), 0);
    EXPECT_EQ(at(7, 2), 0) << "7 / 8 from the centre";
    EXPECT_EQ(at(8, 0), 254);
    EXPECT_EQ(at(0, 0), 0) << "on the ellipse";
}

// At a preview scale the engine scales the rectangle: (10, 20)-(110, 220) at factor 3 is
// (2, 5)-(27, 55).
TEST(VignetteRenderer, RectangleScaledToThePreview)
{
    auto image = MakeFilledImage(31, 61, {0, 0, 0, 255});
    Vignette v;
    v.softness = 0.0;
    v.bounds = KvRect(KvPoint2(10, 20), KvPoint2(110, 220));
    RunOptions options;
    options.factor = KvDownsampleQuarter;
    options.destinationFill = 9;
    const Bytes out = RunProcessor(*image, Queue(v), options).pixels;
    auto at = [&](int x, int y) { return int(out[4 * (y * 31 + x)]); };
    EXPECT_EQ(at(2, 5), 254);
    EXPECT_EQ(at(27, 55), 254);
    EXPECT_EQ(at(1, 5), 9);
    EXPECT_EQ(at(28, 55), 9);
    EXPECT_EQ(at(2, 56), 9);
    EXPECT_EQ(at(14, 30), 0) << "the centre (14.5, 30)";
    EXPECT_EQ(v.bounds, KvRect(KvPoint2(10, 20), KvPoint2(110, 220))) << "the caller's rectangle is unchanged";
}

// In place (as the pipeline runs it) and with any number of workers.
TEST(VignetteRenderer, InPlaceMatchesTwoImages)
{
    auto image = MakeNoiseImage(17, 23, 3);
    Vignette v;
    v.colour = KvPixel8_RGB{30, 60, 90};
    v.horizontal = 0.7;
    v.vertical = 1.3;
    v.softness = 0.4;
    v.curvature = 1.6;
    v.opacity = 0.8;
    v.bounds = KvRect(KvPoint2(-1, -2), KvPoint2(20, 25)); // beyond the image: every pixel is written
    RunOptions inPlace;
    inPlace.inPlace = true;
    RunOptions separate;
    separate.destinationFill = 0;
    const Bytes a = RunProcessor(*image, Queue(v), inPlace).pixels;
    Bytes b = RunProcessor(*image, Queue(v), separate).pixels;
    // Only alpha differs: the separate destination keeps its own.
    for (std::size_t i = 3; i < b.size(); i += 4)
        b[i] = image->Buffer()[i];
    EXPECT_EQ(a, b);
}

TEST(VignetteRenderer, OneOrEightWorkers)
{
    auto image = MakeNoiseImage(37, 29, 36);
    Vignette v;
    v.bounds = KvRect(KvPoint2(2, 1), KvPoint2(34, 27));
    v.curvature = 0.7;
    RunOptions inPlace;
    inPlace.inPlace = true;
    const auto one = enginetest::RunEngine<KvImageProcessor>(*image, 1, Queue(v), inPlace);
    const auto eight = enginetest::RunEngine<KvImageProcessor>(*image, 8, Queue(v), inPlace);
    EXPECT_EQ(one.pixels, eight.pixels);
}

} // namespace
