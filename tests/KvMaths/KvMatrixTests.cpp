/*
 * Checks KvMatrix, a 2-D affine matrix of six coefficients: its default, setters, point mapping,
 * determinant, products, rotation, scaling, translation and copying. ExpectCoefficients compares
 * all six coefficients exactly, and Map wraps TransformPoint and requires it to return 0. Together
 * they pin down the column-vector layout, x' = m11 x + m12 y + tx and y' = m21 x + m22 y + ty.
 * They also pin down the rule that each new operation acts on points before the operations already
 * applied.
 */
#include "KvMaths/KvMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

using kvn::maths::KvMatrix;
using kvn::maths::KvPoint2F;

namespace {
// Uses exact EXPECT_EQ, so it is called only where the coefficients come out exactly.
void ExpectCoefficients(const KvMatrix& m, double m11, double m12, double m21, double m22, double tx, double ty)
{
    EXPECT_EQ(m.m11(), m11);
    EXPECT_EQ(m.m12(), m12);
    EXPECT_EQ(m.m21(), m21);
    EXPECT_EQ(m.m22(), m22);
    EXPECT_EQ(m.tx(), tx);
    EXPECT_EQ(m.ty(), ty);
}

KvPoint2F Map(const KvMatrix& m, double x, double y)
{
    KvPoint2F out;
    EXPECT_EQ(m.TransformPoint(KvPoint2F(x, y), out), 0);
    return out;
}
} // namespace

TEST(KvMatrix, DefaultIsTheIdentityAndEmpty)
{
    // Scale(1, 1) leaves the matrix empty while a non-zero translation does not, so emptiness
    // follows the coefficients rather than whether an operation was applied.
    KvMatrix m;
    ExpectCoefficients(m, 1, 0, 0, 1, 0, 0);
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.Scale(1, 1), 0);
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.Translate(0.5, 0), 0);
    EXPECT_FALSE(m.IsEmpty());
    m.Reset();
    EXPECT_TRUE(m.IsEmpty());

    KvMatrix setters;
    setters.Set_m11(2);
    setters.Set_m12(3);
    setters.Set_m21(4);
    setters.Set_m22(5);
    setters.Set_tx(6);
    setters.Set_ty(7);
    ExpectCoefficients(setters, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(setters, KvMatrix(2, 3, 4, 5, 6, 7));
}

TEST(KvMatrix, UsesColumnVectorLayout)
{
    // m12 multiplies y in the x equation.
    const KvMatrix m(1, 2, 3, 4, 10, 20);
    double x = 0, y = 0;
    // (0, 1) maps to (2 + 10, 4 + 20), and (1, 0) maps to (1 + 10, 3 + 20).
    EXPECT_EQ(m.TransformPoint(0, 1, x, y), 0);
    EXPECT_EQ(x, 12.0);
    EXPECT_EQ(y, 24.0);
    EXPECT_EQ(Map(m, 1, 0), KvPoint2F(11, 23));
    // The determinant uses only the linear part: 1 x 4 - 2 x 3 = -2, and 2 x 5 - 3 x 4 = -2
    // whatever the translation.
    EXPECT_EQ(m.Determinant(), -2.0);
    EXPECT_EQ(KvMatrix(2, 3, 4, 5, 9, 9).Determinant(), -2.0);

    // Output aliasing the input is safe.
    KvPoint2F p(0, 1);
    m.TransformPoint(p, p);
    EXPECT_EQ(p, KvPoint2F(12, 24));
}

TEST(KvMatrix, ProductAppliesTheRightOperandFirst)
{
    const KvMatrix s(2, 0, 0, 3, 1, 1);
    const KvMatrix o(0, -1, 1, 0, 5, 0);
    // o acts first: the linear part is s's times o's, [[0, -2], [3, 0]], and the translation is s
    // applied to o's (5, 0), which gives (2 x 5 + 1, 0 + 1) = (11, 1).
    const KvMatrix so = s * o;
    ExpectCoefficients(so, 0, -2, 3, 0, 11, 1);
    ExpectCoefficients(s, 2, 0, 0, 3, 1, 1);

    for (const KvPoint2F& p : {KvPoint2F(1, 0), KvPoint2F(-2, 7), KvPoint2F(0.5, 0.25)}) {
        const KvPoint2F viaProduct = Map(so, p.X(), p.Y());
        const KvPoint2F inner = Map(o, p.X(), p.Y());
        EXPECT_EQ(viaProduct, Map(s, inner.X(), inner.Y()));
    }

    KvMatrix m = s;
    // *= returns a reference to m itself, and the result equals s * o.
    KvMatrix& same = (m *= o);
    EXPECT_EQ(&same, &m);
    EXPECT_EQ(m, so);

    KvMatrix squared = o;
    squared *= squared;  // reading and writing the same matrix
    EXPECT_EQ(squared, o * o);
}

TEST(KvMatrix, QuarterTurnsAreExact)
{
    KvMatrix m;
    // At 90 degrees, Rotate returns 0 and puts cos in m11 and m22, -sin in m12 and sin in m21.
    EXPECT_EQ(m.Rotate(90, KvPoint2F(0, 0)), 0);
    ExpectCoefficients(m, 0, -1, 1, 0, 0, 0);
    EXPECT_EQ(Map(m, 1, 0), KvPoint2F(0, 1));

    struct Case {
        double degrees;
        double cos, sin;
    };
    // -270 matches 90 and 270 matches -90, all with exact zeros and ones.
    const Case cases[] = {{90, 0, 1}, {-270, 0, 1}, {270, 0, -1}, {-90, 0, -1}, {180, -1, 0}};
    for (const Case& c : cases) {
        KvMatrix r;
        r.Rotate(c.degrees, KvPoint2F(0, 0));
        ExpectCoefficients(r, c.cos, -c.sin, c.sin, c.cos, 0, 0);
    }
    KvMatrix half;
    half.Rotate(180, KvPoint2F(0, 0));
    EXPECT_TRUE(std::signbit(half.m12())) << "the negated sine of 180 degrees is -0.0";

    // Other angles go through sin and cos.
    KvMatrix r45;
    r45.Rotate(45, KvPoint2F(0, 0));
    EXPECT_DOUBLE_EQ(r45.m11(), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(r45.m21(), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(r45.m12(), -std::sqrt(0.5));
    KvMatrix r360;
    r360.Rotate(360, KvPoint2F(0, 0));
    EXPECT_NE(r360.m12(), 0.0) << "360 degrees is not special-cased";
    EXPECT_NEAR(r360.m12(), 0.0, 1e-15);
}

TEST(KvMatrix, NewestOperationActsFirstAndTheCentreIsIgnored)
{
    KvMatrix m;
    m.Translate(10, 0);
    m.Rotate(90, KvPoint2F(0, 0));
    // (1, 0) is rotated to (0, 1) first and then translated to (10, 1).
    EXPECT_EQ(Map(m, 1, 0), KvPoint2F(10, 1));

    KvMatrix aboutElsewhere;
    aboutElsewhere.Translate(10, 0);
    aboutElsewhere.Rotate(90, KvPoint2F(100, -50));
    EXPECT_EQ(aboutElsewhere, m);

    KvMatrix scaled;
    scaled.Translate(1, 2);
    scaled.Scale(3, 4);
    // (1, 1) is scaled to (3, 4) first and then translated to (4, 6).
    EXPECT_EQ(Map(scaled, 1, 1), KvPoint2F(4, 6));
}

TEST(KvMatrix, UnimplementedOperationsReportAndLeaveTheMatrix)
{
    KvMatrix m(2, 3, 4, 5, 9, 9);
    // Invert, Flip and Shear each return 10 and leave all six coefficients as constructed.
    EXPECT_EQ(m.Invert(), 10);
    EXPECT_EQ(m.Flip(true, false), 10);
    EXPECT_EQ(m.Shear(0.5, 0.5), 10);
    ExpectCoefficients(m, 2, 3, 4, 5, 9, 9);
}

TEST(KvMatrix, CopiesOwnTheirCoefficients)
{
    KvMatrix a(2, 3, 4, 5, 9, 9);
    // Changing the copy's tx, or the source's m11 after assignment, must not reach the other
    // matrix.
    KvMatrix b(a);
    b.Set_tx(-1);
    EXPECT_EQ(a.tx(), 9.0);
    KvMatrix c;
    c = a;
    a.Set_m11(7);
    EXPECT_EQ(c.m11(), 2.0);
    c = c;  // self-assignment keeps the values
    ExpectCoefficients(c, 2, 3, 4, 5, 9, 9);
    EXPECT_NE(a, c);
}
