/*
 * Checks the integer and double quadrilaterals. Corners keep the constructor's order of top-left,
 * top-right, bottom-right and bottom-left. Any one corner set on its own makes a quad non-null and
 * unequal to the default, Reset restores the default, and copies change independently.
 */
#include "KvMaths/KvQuad.h"
#include "KvMaths/KvQuadF.h"

#include <gtest/gtest.h>

using kvn::maths::KvPoint2;
using kvn::maths::KvPoint2F;
using kvn::maths::KvQuad;
using kvn::maths::KvQuadF;

TEST(KvQuad, KeepsCornersInConstructorOrder)
{
    const KvQuad q(KvPoint2(1, 2), KvPoint2(3, 4), KvPoint2(5, 6), KvPoint2(7, 8));
    EXPECT_EQ(q.TopLeft(), KvPoint2(1, 2));
    EXPECT_EQ(q.TopRight(), KvPoint2(3, 4));
    EXPECT_EQ(q.BottomRight(), KvPoint2(5, 6));
    EXPECT_EQ(q.BottomLeft(), KvPoint2(7, 8));

    const KvQuadF f(KvPoint2F(1.5, 2), KvPoint2F(3, 4.5), KvPoint2F(5, 6), KvPoint2F(-7, 8));
    EXPECT_EQ(f.TopLeft(), KvPoint2F(1.5, 2));
    EXPECT_EQ(f.TopRight(), KvPoint2F(3, 4.5));
    EXPECT_EQ(f.BottomRight(), KvPoint2F(5, 6));
    EXPECT_EQ(f.BottomLeft(), KvPoint2F(-7, 8));
}

TEST(KvQuad, EachCornerCountsForEqualityAndNull)
{
    using Setter = void (KvQuad::*)(const KvPoint2&);
    // Tables of pointer-to-member setters let one loop set each corner in turn on a default quad.
    // The integer loop uses (0, 1) and the double loop uses (0.5, 0), each with one non-zero
    // coordinate.
    const Setter setters[] = {&KvQuad::SetTopLeft, &KvQuad::SetTopRight, &KvQuad::SetBottomRight,
                              &KvQuad::SetBottomLeft};
    using SetterF = void (KvQuadF::*)(const KvPoint2F&);
    const SetterF settersF[] = {&KvQuadF::SetTopLeft, &KvQuadF::SetTopRight, &KvQuadF::SetBottomRight,
                                &KvQuadF::SetBottomLeft};
    for (int corner = 0; corner < 4; ++corner) {
        KvQuad q;
        EXPECT_TRUE(q.IsNull());
        (q.*setters[corner])(KvPoint2(0, 1));
        EXPECT_FALSE(q.IsNull()) << "corner " << corner;
        EXPECT_NE(q, KvQuad()) << "corner " << corner;
        q.Reset();
        EXPECT_EQ(q, KvQuad());

        KvQuadF f;
        EXPECT_TRUE(f.IsNull());
        (f.*settersF[corner])(KvPoint2F(0.5, 0));
        EXPECT_FALSE(f.IsNull()) << "corner " << corner;
        EXPECT_NE(f, KvQuadF()) << "corner " << corner;
        f.Reset();
        EXPECT_EQ(f, KvQuadF());
    }
}

TEST(KvQuadF, CopiesAreIndependentValues)
{
    KvQuadF a(KvPoint2F(0, 0), KvPoint2F(10, 0), KvPoint2F(10, 5), KvPoint2F(0, 5));
    KvQuadF b = a;
    EXPECT_EQ(a, b);
    // Changing b's bottom-right must leave a's at (10, 5).
    b.SetBottomRight(KvPoint2F(11, 6));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.BottomRight(), KvPoint2F(10, 5));
    a = b;
    EXPECT_EQ(a, b);
}
