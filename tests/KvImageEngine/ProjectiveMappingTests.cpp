/*
 * Tests the 3x3 projective mapping helpers: the matrix product and adjoint, the
 * square-to-quadrilateral and quadrilateral-to-rectangle matrices, the polygon entry point, and
 * the rejection of degenerate input. Matrices act on row vectors (x, y, 1), and the result is
 * divided by its third component, as Apply does. ExpectMapsTo checks mapped corners to within
 * 1e-9. Untouched fills a matrix with a sentinel so a test can show that a failing call wrote
 * nothing. A polygon with three vertices must abort with a message.
 */
#include "KvImageEngine/Compositors/ProjectiveMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using kvn::maths::KvPoint2;

struct Point
{
    double x;
    double y;
};

// (x, y, 1) x m, divided by the third component.
Point Apply(const double m[3][3], double x, double y)
{
    // Column j of m yields output component j, so row 2 holds the translation. For example, the
    // identity with m[2][0] = 3 maps (1, 1) to (4, 1).
    const double X = x * m[0][0] + y * m[1][0] + m[2][0];
    const double Y = x * m[0][1] + y * m[1][1] + m[2][1];
    const double W = x * m[0][2] + y * m[1][2] + m[2][2];
    // A W of zero yields an infinity or NaN, and EXPECT_NEAR then fails, as it should.
    return Point{X / W, Y / W};
}

void ExpectMapsTo(const double m[3][3], Point from, Point to, const char* what)
{
    const Point mapped = Apply(m, from.x, from.y);
    EXPECT_NEAR(mapped.x, to.x, 1e-9) << what << " from (" << from.x << ", " << from.y << ")";
    EXPECT_NEAR(mapped.y, to.y, 1e-9) << what << " from (" << from.x << ", " << from.y << ")";
}

// A matrix nothing has written: every entry a value no mapping produces.
struct Untouched
{
    double m[3][3];
    // 12345.0 is the sentinel. IsUntouched compares exactly, since an entry nothing wrote keeps
    // that value bit for bit.
    Untouched()
    {
        for (auto& row : m)
            for (double& v : row)
                v = 12345.0;
    }
    bool IsUntouched() const
    {
        for (const auto& row : m)
            for (double v : row)
                if (v != 12345.0)
                    return false;
        return true;
    }
};

TEST(ProjectiveMapping, MatrixProductAndAdjoint)
{
    const double a[3][3] = {{1, 2, 0}, {0, 1, 0}, {3, 0, 1}};
    double adjoint[3][3];
    // The determinant of a is 1·(1·1 − 0·0) − 2·(0·1 − 0·3) = 1, and the adjoint call must return
    // it.
    EXPECT_EQ(mx3d_adjoint(a, adjoint), 1.0);
    const double expected[3][3] = {{1, -2, 0}, {0, 1, 0}, {-3, 6, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(adjoint[i][j], expected[i][j]) << i << ", " << j;

    // With a determinant of 1 the adjoint is the inverse: the product is the identity.
    double product[3][3];
    // a times its adjoint, checked with exact equality below, because every entry is a small
    // integer.
    mx3d_mul(a, adjoint, product);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(product[i][j], i == j ? 1.0 : 0.0) << i << ", " << j;
}

TEST(ProjectiveMapping, SquareToQuadrilateral)
{
    const double x[4] = {0, 10, 12, 1}, y[4] = {0, 0, 9, 10};
    double sq[3][3];
    // Square corner k must land on (x[k], y[k]). The opposite sides (10, 0) and (11, −1) differ,
    // so this is no parallelogram and the result must be projective.
    EXPECT_EQ(pmap_square_quad(x, y, sq), PmapProjective);
    const Point square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        ExpectMapsTo(sq, square[k], Point{x[k], y[k]}, "square corner");

    // A parallelogram is affine: the third column is (0, 0, 1).
    const double px[4] = {1, 5, 7, 3}, py[4] = {2, 2, 6, 6};
    // Both opposite edges are (4, 0), from (1, 2) to (5, 2) and from (3, 6) to (7, 6), so the
    // mapping must come out affine.
    EXPECT_EQ(pmap_square_quad(px, py, sq), PmapAffine);
    EXPECT_EQ(sq[0][2], 0.0);
    EXPECT_EQ(sq[1][2], 0.0);
    EXPECT_EQ(sq[2][2], 1.0);
    for (int k = 0; k < 4; ++k)
        ExpectMapsTo(sq, square[k], Point{px[k], py[k]}, "parallelogram corner");
}

TEST(ProjectiveMapping, QuadrilateralToRectangle)
{
    const double x[4] = {0, 10, 12, 1}, y[4] = {0, 0, 9, 10};
    double qr[3][3];
    // Maps quadrilateral corner k onto the k-th corner of the rectangle spanning (2, 3) to (5, 7),
    // in the order given by rect.
    EXPECT_EQ(pmap_quad_rect(2, 3, 5, 7, x, y, qr), PmapProjective);
    const Point rect[4] = {{2, 3}, {5, 3}, {5, 7}, {2, 7}};
    for (int k = 0; k < 4; ++k)
        ExpectMapsTo(qr, Point{x[k], y[k]}, rect[k], "quadrilateral corner");
}

TEST(ProjectiveMapping, DegenerateInputLeavesTheMatrixUnwritten)
{
    const double x[4] = {0, 10, 12, 1}, y[4] = {0, 0, 9, 10};
    {
        Untouched out;
        // x runs from 2 to 2, so the rectangle has width 0.
        EXPECT_EQ(pmap_quad_rect(2, 3, 2, 7, x, y, out.m), PmapBad) << "rectangle of width 0";
        EXPECT_TRUE(out.IsUntouched());
    }
    {
        // Corners 1, 2 and 3 on one line, and not a parallelogram.
        const double cx[4] = {0, 4, 2, 0}, cy[4] = {0, 0, 2, 4};
        Untouched out;
        EXPECT_EQ(pmap_square_quad(cx, cy, out.m), PmapBad);
        EXPECT_TRUE(out.IsUntouched());
        EXPECT_EQ(pmap_quad_rect(0, 0, 1, 1, cx, cy, out.m), PmapBad);
        EXPECT_TRUE(out.IsUntouched());
    }
}

TEST(ProjectiveMapping, PolygonTakesTheCheapestRoute)
{
    // The same screen quadrilateral as in the tests above.
    const KvPoint2 corners[4] = {KvPoint2(0, 0), KvPoint2(10, 0), KvPoint2(12, 9), KvPoint2(1, 10)};

    // Texture rectangle in corner order.
    const Polygon straight{PolyVert(2, 3, corners[0]), PolyVert(5, 3, corners[1]), PolyVert(5, 7, corners[2]),
                           PolyVert(2, 7, corners[3])};
    // The shadow's unit square: bottom-left (0, 0), bottom-right (0, 1), top-right (1, 1), top-left
    // (1, 0), a rectangle that starts at corner 1.
    const Polygon rotated{PolyVert(0, 0, corners[0]), PolyVert(0, 1, corners[1]), PolyVert(1, 1, corners[2]),
                          PolyVert(1, 0, corners[3])};
    // A texture that is no axis-aligned rectangle needs the general route.
    const Polygon general{PolyVert(0, 0, corners[0]), PolyVert(4, 1, corners[1]), PolyVert(5, 6, corners[2]),
                          PolyVert(-1, 5, corners[3])};

    // Each polygon's matrix must take every screen corner (x, y) to its texture (u, v). The
    // general route must agree at the corners too, whichever route pmap_poly takes.
    for (const Polygon* polygon : {&straight, &rotated, &general}) {
        double st[3][3];
        EXPECT_EQ(pmap_poly(*polygon, st), PmapProjective);
        for (const PolyVert& corner : *polygon)
            ExpectMapsTo(st, Point{corner.x, corner.y}, Point{corner.u, corner.v}, "screen to texture");
        double direct[3][3];
        EXPECT_EQ(pmap_quad_quad(*polygon, direct), PmapProjective);
        for (const PolyVert& corner : *polygon)
            ExpectMapsTo(direct, Point{corner.x, corner.y}, Point{corner.u, corner.v}, "general route");
    }

    // The rotated branch is the rectangle mapping with the corners taken from corner 1 on.
    double st[3][3], expected[3][3];
    pmap_poly(rotated, st);
    // The corners rotated one place, starting at corner 1 (10, 0) and ending at corner 0 (0, 0),
    // with rectangle corners (0, 1) and (1, 0). The exact comparison below requires pmap_poly to
    // do the same arithmetic as this call.
    const double x[4] = {10, 12, 1, 0}, y[4] = {0, 9, 10, 0};
    pmap_quad_rect(0, 1, 1, 0, x, y, expected);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(st[i][j], expected[i][j]);
}

TEST(ProjectiveMapping, DegenerateScreenQuadrilateralIsReportedNotFatal)
{
    const KvPoint2 point(3, 3);
    // All corners on one spot: the square mapping is affine but has no inverse.
    const Polygon collapsed{PolyVert(0, 0, point), PolyVert(4, 1, point), PolyVert(5, 6, point),
                            PolyVert(-1, 5, point)};
    Untouched out;
    // All four corners at (3, 3): both entry points return PmapBad instead of aborting, and the
    // sentinel stays.
    EXPECT_EQ(pmap_quad_quad(collapsed, out.m), PmapBad);
    EXPECT_EQ(pmap_poly(collapsed, out.m), PmapBad);
    EXPECT_TRUE(out.IsUntouched());
}

TEST(ProjectiveMappingDeathTest, OnlyQuadrilaterals)
{
    const Polygon triangle{PolyVert(0, 0, KvPoint2(0, 0)), PolyVert(1, 0, KvPoint2(1, 0)),
                           PolyVert(0, 1, KvPoint2(0, 1))};
    double st[3][3];
    // EXPECT_DEATH runs the call in a child process and matches its output against the given
    // message.
    EXPECT_DEATH(pmap_poly(triangle, st), "Only do quadrilaterals at the moment");
}

} // namespace
