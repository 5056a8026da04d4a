/*
 * Tests the depth of field step against a reference written out here. Distance gives each pixel's
 * distance from a focus line or point. Expected scales that distance by length into a 0..1000
 * index, and Weight turns the index into a falloff weight. Each byte then moves toward
 * lenstest::BlurredCopy's blurred copy by that weight over 256. The step runs in place through
 * RunInPlace, and further tests cover inputs that must leave the image alone, out-of-range values,
 * a preview scale, a large image and worker counts.
 */
#include "KvImageEngine/LensTestSupport.h"

#include "KvImageEngine/Effects/DepthOfFieldRenderer.h"
#include "KvMaths/KvPoint2F.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeFilledImage;
using enginetest::MakeNoiseImage;
using enginetest::RunOptions;
using enginetest::RunProcessor;
using kvn::maths::KvPoint2;
using kvn::maths::KvPoint2F;
using kvn::maths::KvRect;

// These are the defaults for every test. Spread and range are fractions of length, so with these
// values pixels within 4 of the focus line stay sharp and the strongest weight applies from 12 on.
struct DepthOfField
{
    int type = KvDepthOfFieldLine;
    KvPoint2F focus = KvPoint2F(6.0, -4.0); // column 6, row 4 (the y axis points up)
    double angle = 90.0;
    unsigned int radius = 2;
    double spread = 0.1;
    double range = 0.2;
    double transparency = 0.0;
    double length = 40.0;
    KvRect bounds = KvRect(KvPoint2(-5, -5), KvPoint2(100, 100));
    double renderScale = 1.0;
};

std::function<int(KvImageProcessor&)> Queue(const DepthOfField& d)
{
    return [d](KvImageProcessor& processor) {
        return processor.SetDepthOfField(static_cast<KvDepthOfFieldType>(d.type), d.focus, d.angle, d.radius,
                                         d.spread, d.range, d.transparency, d.length, d.bounds, d.renderScale);
    };
}

// The pipeline runs it in place.
enginetest::RenderResult RunInPlace(const enginetest::KvImage8& image, const DepthOfField& d,
                                    KvDownsampleFactor factor = KvDownsampleNone)
{
    RunOptions options;
    options.inPlace = true;
    options.factor = factor;
    return RunProcessor(image, Queue(d), options);
}

// The falloff written out: 0 within the spread, a quarter cosine up to the strongest weight at
// spread + range, and that weight beyond.
int Weight(const DepthOfField& d, int index)
{
    // A zero range would divide by zero in the cosine term, so it is raised to 0.001.
    const double range = std::max(d.range, 0.001);
    // A transparency of 0 gives 255 and 0.3 gives 178.
    const int strongest = static_cast<int>((1.0 - d.transparency) * 255.0);
    const double t = index / 1000.0;
    if (t < d.spread)
        return 0;
    if (t >= d.spread + range || d.spread + range <= 0.001)
        return strongest;
    // The cosine argument runs from 0 at the spread to pi/2 at spread + range. With the defaults,
    // a pixel 8 away has t = 0.2 and argument pi/4, so its weight is (1 - 0.7071) × 255, truncated
    // to 74.
    return static_cast<int>((1.0 - std::cos(3.14159265 / range * ((t - d.spread) * 0.5))) * strongest);
}

double Distance(const DepthOfField& d, int x, int y)
{
    const double ax = d.focus.X(), ay = d.focus.Y();
    if (d.type == KvDepthOfFieldPoint)
        return std::sqrt((ax - x) * (ax - x) + (-ay - y) * (-ay - y));
    if (d.type != KvDepthOfFieldLine)
        return 0.0;
    const double theta = d.angle * 0.017453292500000002;
    // The angle is converted from degrees to radians, and b is a second point 10 units from the
    // focus along it; the focus line runs through a and b.
    const double bx = ax + 10.0 * std::sin(theta), by = ay + 10.0 * std::cos(theta);
    const double ab = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    // This is the distance from (x, y) to that line. With angle 90, b = (ax + 10, ay) and the
    // expression reduces to |y + ay|, so the default focus y of -4 gives |y - 4|.
    return std::fabs((ay - by) * x + (ax - bx) * y + ax * by - bx * ay) / ab;
}

Bytes Expected(const Bytes& source, const Bytes& blurred, int width, const DepthOfField& d)
{
    Bytes out = source;
    for (std::size_t p = 0; p < source.size(); p += 4) {
        const int x = int(p / 4) % width, y = int(p / 4) / width;
        // Distances are scaled so that 1000 means one length away, and the clamp keeps the index
        // within Weight's 0..1000 range.
        const double index = Distance(d, x, y) / d.length * 1000.0;
        const int w = Weight(d, static_cast<int>(std::clamp(index, 0.0, 1000.0)));
        for (int c = 0; c < 4; ++c)
            out[p + c] = static_cast<unsigned char>(
                source[p + c] + static_cast<int>(std::floor(w * (blurred[p + c] - source[p + c]) / 256.0)));
    }
    return out;
}

TEST(DepthOfFieldRenderer, FocusLineAndFocusPoint)
{
    auto image = MakeNoiseImage(13, 41, 19);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField horizontal;
    DepthOfField vertical;
    vertical.angle = 0.0;
    DepthOfField slanted;
    slanted.angle = 37.0;
    slanted.transparency = 0.3;
    DepthOfField point;
    point.type = KvDepthOfFieldPoint;
    // The focus is column 3.5, row 20, the middle of the 41 rows. With spread 0 and range 0.5,
    // blurring starts at once and is strongest from 20 pixels away.
    point.focus = KvPoint2F(3.5, -20.0);
    point.spread = 0.0;
    point.range = 0.5;
    DepthOfField bounded = slanted;
    bounded.bounds = KvRect(KvPoint2(2, 10), KvPoint2(10, 30)); // pulled toward clear black outside
    for (const DepthOfField* d : {&horizontal, &vertical, &slanted, &point, &bounded}) {
        const Bytes blurred = lenstest::BlurredCopy(*image, d->radius, d->bounds, d->renderScale, KvDownsampleNone);
        const auto run = RunInPlace(*image, *d);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.pixels, Expected(source, blurred, 13, *d)) << "angle " << d->angle << " type " << d->type;
    }
}

// Angle 90 gives a horizontal band of sharpness through the focus row; far rows get the strongest
// weight, which still keeps 1/256 of the difference.
TEST(DepthOfFieldRenderer, HorizontalBand)
{
    auto image = MakeNoiseImage(13, 41, 20);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField d; // focus row 4, sharp within 4 pixels, fully blurred from 12 pixels on
    const Bytes blurred = lenstest::BlurredCopy(*image, d.radius, d.bounds, d.renderScale, KvDownsampleNone);
    const Bytes out = RunInPlace(*image, d).pixels;
    for (int y = 0; y < 41; ++y)
        for (std::size_t i = std::size_t(y) * 13 * 4; i < std::size_t(y + 1) * 13 * 4; ++i) {
            // Rows 0 to 7 lie at most 4 from row 4, where the weight is 0. Rows from 17 on lie at
            // least 13 away, past 12, so they get 255. Rows in between fall in the falloff and are
            // covered by FocusLineAndFocusPoint.
            if (y <= 7) {
                EXPECT_EQ(out[i], source[i]) << "row " << y;
            } else if (y >= 17) {
                EXPECT_EQ(out[i], source[i] + static_cast<int>(std::floor(255 * (blurred[i] - source[i]) / 256.0)))
                    << "row " << y;
            }
        }
}

// Nothing in focus to blur: an opacity of 0, an unknown shape, a length that is 0, negative or not
// a number. None of these may produce a table index out of range.
TEST(DepthOfFieldRenderer, CasesThatLeaveTheImageAlone)
{
    auto image = MakeNoiseImage(11, 9, 21);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField clear;
    clear.transparency = 1.0;
    DepthOfField unknown;
    unknown.type = 5;
    DepthOfField noLength;
    noLength.length = 0.0;
    DepthOfField negative;
    negative.length = -30.0;
    DepthOfField nan;
    nan.length = std::numeric_limits<double>::quiet_NaN();
    DepthOfField infinite;
    infinite.type = KvDepthOfFieldPoint;
    // An infinite length scales every finite distance to index 0, which lies inside the spread.
    infinite.length = std::numeric_limits<double>::infinity();
    for (const DepthOfField* d : {&clear, &unknown, &noLength, &negative, &nan, &infinite})
        EXPECT_EQ(RunInPlace(*image, *d).pixels, source) << "type " << d->type << " length " << d->length;
}

// Values outside their ranges stay inside the tables: a transparency beyond 0..1 gives weights of
// 0..255, a focus point that is not a number or infinitely far away keeps distances in the table.
TEST(DepthOfFieldRenderer, OutOfRangeValuesStayInTheTables)
{
    auto image = MakeNoiseImage(11, 9, 22);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField overTransparent;
    overTransparent.transparency = 1.5; // no blur at all rather than a wrapped weight
    EXPECT_EQ(RunInPlace(*image, overTransparent).pixels, source);

    DepthOfField overOpaque;
    overOpaque.transparency = -2.0; // as transparency 0
    DepthOfField opaque;
    EXPECT_EQ(RunInPlace(*image, overOpaque).pixels, RunInPlace(*image, opaque).pixels);

    DepthOfField lost;
    lost.focus = KvPoint2F(std::numeric_limits<double>::quiet_NaN(), 0.0);
    EXPECT_EQ(RunInPlace(*image, lost).pixels, source) << "distances that are not numbers count as 0";

    // With the focus infinitely far away every distance is infinite, the index clamps to 1000, and
    // every byte gets weight 255.
    DepthOfField far = opaque;
    far.type = KvDepthOfFieldPoint;
    far.focus = KvPoint2F(std::numeric_limits<double>::infinity(), 0.0);
    const Bytes blurred = lenstest::BlurredCopy(*image, far.radius, far.bounds, far.renderScale, KvDownsampleNone);
    Bytes expected = source;
    for (std::size_t i = 0; i < source.size(); ++i)
        expected[i] = static_cast<unsigned char>(source[i] + static_cast<int>(std::floor(255 * (blurred[i] - source[i]) / 256.0)));
    EXPECT_EQ(RunInPlace(*image, far).pixels, expected) << "infinitely far: fully blurred";
}

TEST(DepthOfFieldRenderer, PreviewScalesTheBlurOnly)
{
    auto image = MakeNoiseImage(15, 13, 23);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField d;
    d.type = KvDepthOfFieldPoint;
    d.radius = 12;
    d.bounds = KvRect(KvPoint2(4, 8), KvPoint2(52, 44));
    d.renderScale = 0.25;
    const Bytes blurred = lenstest::BlurredCopy(*image, d.radius, d.bounds, d.renderScale, KvDownsampleQuarter);
    // Expected uses distances on the image's own grid with the unchanged length, so only the
    // blurred copy depends on the downsample.
    EXPECT_EQ(RunInPlace(*image, d, KvDownsampleQuarter).pixels, Expected(source, blurred, 15, d));
}

// A copy large enough to take its memory straight from the system is still clear outside the
// rectangle.
TEST(DepthOfFieldRenderer, LargeImage)
{
    auto image = MakeNoiseImage(1501, 1499, 24);
    const Bytes source = enginetest::Pixels(*image);
    DepthOfField d;
    d.type = KvDepthOfFieldPoint;
    d.focus = KvPoint2F(700.0, -650.0);
    d.length = 1501.0;
    d.bounds = KvRect(KvPoint2(100, 200), KvPoint2(1300, 1200));
    const Bytes blurred = lenstest::BlurredCopy(*image, d.radius, d.bounds, d.renderScale, KvDownsampleNone);
    EXPECT_EQ(RunInPlace(*image, d).pixels, Expected(source, blurred, 1501, d));
}

TEST(DepthOfFieldRenderer, OneOrEightWorkers)
{
    RunOptions inPlace;
    inPlace.inPlace = true;
    // Type values 0 and 1 are each run with a slanted angle and a focus away from the image's
    // centre.
    for (int type : {0, 1}) {
        DepthOfField d;
        d.type = type;
        d.angle = 23.0;
        d.focus = KvPoint2F(15.0, -12.0);
        lenstest::ExpectSameWithOneAndEightWorkers(*MakeNoiseImage(37, 29, 35), Queue(d), inPlace);
    }
}

TEST(DepthOfFieldRenderer, FailedBlurFailsTheStep)
{
    DepthOfField d;
    d.bounds = KvRect(KvPoint2(0, 0), KvPoint2(4000, 4000));
    lenstest::ExpectCleanFailureWithoutBlurMemory(Queue(d));
}

} // namespace
