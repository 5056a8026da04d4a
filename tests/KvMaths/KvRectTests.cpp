/*
 * Checks the integer and double rectangles, built by the helpers R and RF from a top-left and a
 * bottom-right corner. The two types differ in width: the integer rectangle gives x2 - x1, while
 * the double one adds 1. The tests also cover corner accessors and setters, null and equality,
 * Center, FixBounds clamping, Scale truncation and Adjust.
 */
#include "KvMaths/KvRect.h"
#include "KvMaths/KvRectF.h"

#include <gtest/gtest.h>

using kvn::maths::KvPoint2;
using kvn::maths::KvPoint2F;
using kvn::maths::KvRect;
using kvn::maths::KvRectF;

namespace {
KvRect R(int x1, int y1, int x2, int y2)
{
    return KvRect(KvPoint2(x1, y1), KvPoint2(x2, y2));
}
KvRectF RF(double x1, double y1, double x2, double y2)
{
    return KvRectF(KvPoint2F(x1, y1), KvPoint2F(x2, y2));
}
} // namespace

TEST(KvRect, SizeConstructorAndWidthDifferBetweenIntAndDouble)
{
    const KvRect r(KvPoint2(2, 3), 10, 5);
    EXPECT_EQ(r.TopLeft(), KvPoint2(2, 3));
    // The size constructor adds width and height to the top-left: (2 + 10, 3 + 5).
    EXPECT_EQ(r.BottomRight(), KvPoint2(12, 8));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 5);

    // The double rectangle counts the far edge as well.
    const KvRectF f(KvPoint2F(2, 3), 10, 5);
    EXPECT_EQ(f.BottomRight(), KvPoint2F(12, 8));
    // 12 - 2 + 1 = 11 and 8 - 3 + 1 = 6.
    EXPECT_EQ(f.Width(), 11.0);
    EXPECT_EQ(f.Height(), 6.0);
}

TEST(KvRect, CornersAreNeverReordered)
{
    const KvRect inverted = R(10, 10, 4, 7);
    // 4 - 10 = -6 and 7 - 10 = -3. The derived corners mix the stored coordinates: TopRight is
    // (x2, y1) and BottomLeft is (x1, y2).
    EXPECT_EQ(inverted.Width(), -6);
    EXPECT_EQ(inverted.Height(), -3);
    EXPECT_EQ(inverted.TopLeft(), KvPoint2(10, 10));
    EXPECT_EQ(inverted.TopRight(), KvPoint2(4, 10));
    EXPECT_EQ(inverted.BottomLeft(), KvPoint2(10, 7));
}

TEST(KvRect, SettersReplaceOnlyTheirCoordinates)
{
    KvRect r = R(0, 0, 10, 10);
    // SetTopRight writes x2 and y1, and SetBottomLeft writes x1 and y2, leaving the other two
    // coordinates as they were.
    r.SetTopRight(KvPoint2(20, -4));
    EXPECT_EQ(r, R(0, -4, 20, 10));
    r.SetBottomLeft(KvPoint2(-1, 30));
    EXPECT_EQ(r, R(-1, -4, 20, 30));
    r.SetTopLeft(KvPoint2(5, 6));
    r.SetBottomRight(KvPoint2(7, 8));
    EXPECT_EQ(r, R(5, 6, 7, 8));

    KvRectF f = RF(0, 0, 10, 10);
    f.SetTopRight(KvPoint2F(20.5, -4));
    f.SetBottomLeft(KvPoint2F(-1, 30));
    EXPECT_EQ(f, RF(-1, -4, 20.5, 30));
    EXPECT_EQ(f.TopRight(), KvPoint2F(20.5, -4));
    EXPECT_EQ(f.BottomLeft(), KvPoint2F(-1, 30));
}

TEST(KvRect, NullEqualityAndReset)
{
    EXPECT_TRUE(KvRect().IsNull());
    EXPECT_FALSE(R(0, 0, 0, 1).IsNull());
    EXPECT_FALSE(R(1, 0, 0, 0).IsNull());
    EXPECT_NE(R(0, 0, 1, 1), R(0, 0, 1, 2));
    EXPECT_NE(R(0, 0, 1, 1), R(0, 1, 1, 1));
    KvRect r = R(1, 2, 3, 4);
    r.Reset();
    EXPECT_TRUE(r.IsNull());

    // -0.0 equals 0.0 under ==, so this rectangle is null and equal to the default.
    KvRectF f = RF(-0.0, 0, 0, 0);
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f, KvRectF());
    f = RF(1, 2, 3, 4);
    f.Reset();
    EXPECT_TRUE(f.IsNull());
}

TEST(KvRect, CenterUsesHalfSums)
{
    // (1 + 4) / 2 = 2.5 and (2 + 7) / 2 = 4.5; the result is a double point even for the integer
    // rectangle.
    EXPECT_EQ(R(1, 2, 4, 7).Center(), KvPoint2F(2.5, 4.5));
    EXPECT_EQ(R(-5, -3, 0, 0).Center(), KvPoint2F(-2.5, -1.5));
    EXPECT_EQ(RF(1, 2, 4, 7.5).Center(), KvPoint2F(2.5, 4.75));
}

TEST(KvRect, FixBoundsClampsIntoTheImage)
{
    struct Case {
        KvRect in;
        int width, height;
        KvRect out;
    };
    // Each coordinate is clamped on its own to 0..width or 0..height, so an inverted rectangle is
    // not swapped. With negative sizes the upper bound is applied last, so every coordinate
    // becomes the negative size.
    const Case cases[] = {
        {R(-5, -5, 700, 500), 640, 480, R(0, 0, 640, 480)},
        {R(10, 20, 30, 40), 640, 480, R(10, 20, 30, 40)},
        {R(700, 500, -3, -9), 640, 480, R(640, 480, 0, 0)},  // inverted stays inverted
        {R(-5, 3, 7, 9), -2, -1, R(-2, -1, -2, -1)},         // the upper clamp wins
    };
    for (const Case& c : cases) {
        KvRect r = c.in;
        r.FixBounds(c.width, c.height);
        EXPECT_EQ(r, c.out) << c.in.TopLeft().X() << "," << c.in.TopLeft().Y();

        // The same cases run through the double rectangle, with the coordinates converted.
        KvRectF f(KvPoint2F(c.in.TopLeft().X(), c.in.TopLeft().Y()),
                  KvPoint2F(c.in.BottomRight().X(), c.in.BottomRight().Y()));
        f.FixBounds(c.width, c.height);
        EXPECT_EQ(f, KvRectF(KvPoint2F(c.out.TopLeft().X(), c.out.TopLeft().Y()),
                             KvPoint2F(c.out.BottomRight().X(), c.out.BottomRight().Y())));
    }

    // Fractional coordinates inside the bounds are kept; only -0.5 and 640.5 are clamped.
    KvRectF fractional = RF(-0.5, 0.25, 640.5, 479.75);
    fractional.FixBounds(640, 480);
    EXPECT_EQ(fractional, RF(0, 0.25, 640, 479.75));
}

TEST(KvRect, ScaleTruncatesTowardZero)
{
    struct Case {
        KvRect in;
        double factor;
        KvRect out;
    };
    // At 0.25, (1, 2, 7, 9) becomes (0.25, 0.5, 1.75, 2.25), which truncates to (0, 0, 1, 2). At
    // 0.33, 6000 gives 1980 and 4000 gives 1320.
    const Case cases[] = {
        {R(1, 2, 7, 9), 0.25, R(0, 0, 1, 2)},
        {R(-5, 3, 5, 7), 0.5, R(-2, 1, 2, 3)},       // -2.5 gives -2, not -3
        {R(100, 200, 6000, 4000), 0.33, R(33, 66, 1980, 1320)},
        {R(-7, -1, 3, 1), 1.0, R(-7, -1, 3, 1)},
    };
    for (const Case& c : cases) {
        KvRect r = c.in;
        r.Scale(c.factor);
        EXPECT_EQ(r, c.out) << "factor " << c.factor;
    }

    // The double rectangle keeps the fractions.
    KvRectF f = RF(-5, 3, 5, 7);
    f.Scale(0.5);
    EXPECT_EQ(f, RF(-2.5, 1.5, 2.5, 3.5));
}

TEST(KvRect, AdjustMovesEachEdgeAndAdjustedLeavesTheOriginal)
{
    const KvRect r = R(0, 0, 10, 10);
    EXPECT_EQ(r.Adjusted(1, 1, -1, -1), R(1, 1, 9, 9));
    EXPECT_EQ(r, R(0, 0, 10, 10));

    KvRect m = R(0, 0, 10, 10);
    // Each argument is added to its own coordinate in x1, y1, x2, y2 order: (0 - 2, 0 + 3, 10 + 4,
    // 10 - 5).
    m.Adjust(-2, 3, 4, -5);
    EXPECT_EQ(m, R(-2, 3, 14, 5));
}
