/*
 * Checks the integer and double 2-D points: construction, setters, Reset, IsNull, comparison and
 * component-wise multiplication. IsNull holds only when both coordinates are zero. The double
 * point compares with plain ==, so -0.0 counts as zero, while a point with a NaN coordinate is
 * never null and never equal to itself.
 */
#include "KvMaths/KvPoint2.h"
#include "KvMaths/KvPoint2F.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kvn::maths::KvPoint2;
using kvn::maths::KvPoint2F;

TEST(KvPoint2, ConstructsSetsAndResets)
{
    KvPoint2 p;
    EXPECT_TRUE(p.IsNull());
    p = KvPoint2(3, -4);
    EXPECT_EQ(p.X(), 3);
    EXPECT_EQ(p.Y(), -4);
    EXPECT_FALSE(p.IsNull());
    p.SetX(0);
    EXPECT_FALSE(p.IsNull()) << "one non-zero coordinate is enough";
    p.SetY(0);
    EXPECT_TRUE(p.IsNull());
    p = KvPoint2(7, 8);
    p.Reset();
    EXPECT_EQ(p, KvPoint2(0, 0));
}

TEST(KvPoint2, ComparesBothCoordinates)
{
    EXPECT_EQ(KvPoint2(1, 2), KvPoint2(1, 2));
    EXPECT_NE(KvPoint2(1, 2), KvPoint2(1, 3));
    EXPECT_NE(KvPoint2(1, 2), KvPoint2(0, 2));
    EXPECT_FALSE(KvPoint2(1, 2) != KvPoint2(1, 2));
}

TEST(KvPoint2, MultipliesComponentWise)
{
    const KvPoint2 a(3, -4);
    // (3, -4) times (5, 6) gives (15, -24), each coordinate multiplied separately.
    const KvPoint2 product = a * KvPoint2(5, 6);
    EXPECT_EQ(product, KvPoint2(15, -24));
    EXPECT_EQ(a, KvPoint2(3, -4)) << "operator* leaves its operand unchanged";

    KvPoint2 b(2, 3);
    // *= returns a reference to the left operand, which the address check confirms.
    KvPoint2& same = (b *= KvPoint2(-1, 4));
    EXPECT_EQ(&same, &b);
    EXPECT_EQ(b, KvPoint2(-2, 12));
}

TEST(KvPoint2F, ComparesExactlyWithSignedZeroAndNaN)
{
    EXPECT_TRUE(KvPoint2F().IsNull());
    EXPECT_TRUE(KvPoint2F(-0.0, 0.0).IsNull());
    EXPECT_EQ(KvPoint2F(-0.0, 0.0), KvPoint2F(0.0, -0.0));
    EXPECT_FALSE(KvPoint2F(1e-300, 0.0).IsNull());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KvPoint2F withNaN(nan, 0.0);
    EXPECT_FALSE(withNaN.IsNull());
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(KvPoint2F(0.0, nan).IsNull());
}

TEST(KvPoint2F, SetsMultipliesAndResets)
{
    KvPoint2F p(1.5, -2.0);
    p.SetX(3.0);
    p.SetY(0.25);
    EXPECT_EQ(p, KvPoint2F(3.0, 0.25));

    // (3, 0.25) times (0.5, 8) gives exactly (1.5, 2), since both products are representable.
    const KvPoint2F scaled = p * KvPoint2F(0.5, 8.0);
    EXPECT_EQ(scaled, KvPoint2F(1.5, 2.0));
    EXPECT_EQ(p, KvPoint2F(3.0, 0.25));

    KvPoint2F& same = (p *= KvPoint2F(2.0, -4.0));
    EXPECT_EQ(&same, &p);
    EXPECT_EQ(p, KvPoint2F(6.0, -1.0));

    p.Reset();
    EXPECT_TRUE(p.IsNull());
}
