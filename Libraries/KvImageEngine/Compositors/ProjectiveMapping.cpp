/*
 * Builds the projective mappings declared in the header from the corner coordinates alone.
 * pmap_square_quad derives the square-to-quadrilateral matrix directly. pmap_quad_rect rescales
 * that matrix to the rectangle's coordinates and turns it around with the adjoint. pmap_quad_quad
 * composes the inverted screen mapping with the texture mapping. pmap_poly routes each polygon to
 * the cheapest of these.
 */
#include "KvImageEngine/Compositors/ProjectiveMapping.h"

#include "KvCommon/KvCheck.h"

namespace kvn::image {

namespace {
bool IsZero(double value)
{
    // The bounds are strict, so a value of exactly ±Tolerance does not count as zero.
    return -Tolerance < value && value < Tolerance;
}
} // namespace

void mx3d_mul(const Matrix3d a, const Matrix3d b, Matrix3d c)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

double mx3d_adjoint(const Matrix3d a, Matrix3d b)
{
    b[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    b[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    b[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    b[0][1] = a[2][1] * a[0][2] - a[2][2] * a[0][1];
    b[1][1] = a[2][2] * a[0][0] - a[2][0] * a[0][2];
    b[2][1] = a[2][0] * a[0][1] - a[2][1] * a[0][0];
    b[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    b[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    b[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    return a[0][0] * b[0][0] + a[0][1] * b[1][0] + a[0][2] * b[2][0];
}

int pmap_square_quad(const double x[4], const double y[4], Matrix3d sq)
{
    // px and py vanish only when both diagonals share a midpoint, that is, for a parallelogram,
    // which needs no perspective terms. For example, the x of a unit square, 0, 1, 1, 0, gives 0 -
    // 1 + 1 - 0 = 0.
    const double px = x[0] - x[1] + x[2] - x[3];
    const double py = y[0] - y[1] + y[2] - y[3];
    if (IsZero(px) && IsZero(py)) {
        sq[0][0] = x[1] - x[0];
        sq[0][1] = y[1] - y[0];
        sq[0][2] = 0.0;
        sq[1][0] = x[2] - x[1];
        sq[1][1] = y[2] - y[1];
        sq[1][2] = 0.0;
        sq[2][0] = x[0];
        sq[2][1] = y[0];
        sq[2][2] = 1.0;
        return PmapAffine;
    }
    const double dx1 = x[1] - x[2];
    const double dx2 = x[3] - x[2];
    const double dy1 = y[1] - y[2];
    const double dy2 = y[3] - y[2];
    // del is the cross product of the two sides that meet at corner 2. It is zero when those sides
    // are parallel, and then g and h have no unique solution.
    const double del = dx1 * dy2 - dx2 * dy1;
    if (IsZero(del))
        return PmapBad;
    // Cramer's rule solves the 2 x 2 system for the perspective terms g and h, which become column
    // 2 of the matrix.
    const double g = (px * dy2 - dx2 * py) / del;
    const double h = (dx1 * py - px * dy1) / del;
    sq[0][0] = x[1] - x[0] + g * x[1];
    sq[0][1] = y[1] - y[0] + g * y[1];
    sq[0][2] = g;
    sq[1][0] = x[3] - x[0] + h * x[3];
    sq[1][1] = y[3] - y[0] + h * y[3];
    sq[1][2] = h;
    sq[2][0] = x[0];
    sq[2][1] = y[0];
    sq[2][2] = 1.0;
    return PmapProjective;
}

int pmap_quad_rect(double uA, double vA, double uB, double vB, const double x[4], const double y[4], Matrix3d qr)
{
    const double du = uB - uA;
    const double dv = vB - vA;
    if (IsZero(du) || IsZero(dv))
        return PmapBad;
    double rq[3][3];
    const int verdict = pmap_square_quad(x, y, rq);
    if (verdict == PmapBad)
        return PmapBad;
    // From the unit square to the rectangle's own coordinates.
    for (int j = 0; j < 3; ++j) {
        // Dividing rows 0 and 1 substitutes s = (u - uA) / du and t = (v - vA) / dv, so the matrix
        // takes rectangle coordinates instead of unit-square ones.
        rq[0][j] /= du;
        rq[1][j] /= dv;
    }
    // This folds the -uA and -vA offsets of that substitution into the translation row.
    for (int j = 0; j < 3; ++j)
        rq[2][j] -= rq[0][j] * uA + rq[1][j] * vA;
    mx3d_adjoint(rq, qr);
    return verdict;
}

int pmap_quad_quad(const Polygon& polygon, Matrix3d st)
{
    double x[4], y[4], u[4], v[4];
    for (int k = 0; k < 4; ++k) {
        x[k] = polygon[k].x;
        y[k] = polygon[k].y;
        u[k] = polygon[k].u;
        v[k] = polygon[k].v;
    }
    double ms[3][3];
    const int screenVerdict = pmap_square_quad(x, y, ms);
    // A degenerate screen quadrilateral leaves ms unwritten; nothing may be derived from it.
    if (screenVerdict == PmapBad)
        return PmapBad;
    double sm[3][3];
    // A screen quadrilateral squashed onto a line has no inverse mapping: report it as degenerate
    // input rather than stopping the program over a user's corners.
    if (IsZero(mx3d_adjoint(ms, sm)))
        return PmapBad;
    double mt[3][3];
    const int textureVerdict = pmap_square_quad(u, v, mt);
    if (textureVerdict == PmapBad)
        return PmapBad;
    mx3d_mul(sm, mt, st);
    // PmapAffine is 0 and PmapProjective is 1, so the OR is projective if either mapping is.
    // PmapBad has already returned by this point.
    return screenVerdict | textureVerdict;
}

int pmap_poly(const Polygon& polygon, Matrix3d st)
{
    KV_CHECK(polygon.size() == 4, "Only do quadrilaterals at the moment");
    const auto& p = polygon;
    // Corners 0 and 1 share v and corners 1 and 2 share u, so corners 0 and 2 are the rectangle's
    // opposite corners. The equality tests are exact, with no tolerance.
    if (p[0].v == p[1].v && p[2].v == p[3].v && p[1].u == p[2].u && p[3].u == p[0].u) {
        const double x[4] = {p[0].x, p[1].x, p[2].x, p[3].x};
        const double y[4] = {p[0].y, p[1].y, p[2].y, p[3].y};
        return pmap_quad_rect(p[0].u, p[0].v, p[2].u, p[2].v, x, y, st);
    }
    if (p[0].u == p[1].u && p[2].u == p[3].u && p[1].v == p[2].v && p[3].v == p[0].v) {
        // Here the rectangle starts at corner 1, so the screen corners are rotated to begin there,
        // and corners 1 and 3 supply the opposite texture corners.
        const double x[4] = {p[1].x, p[2].x, p[3].x, p[0].x};
        const double y[4] = {p[1].y, p[2].y, p[3].y, p[0].y};
        return pmap_quad_rect(p[1].u, p[1].v, p[3].u, p[3].v, x, y, st);
    }
    return pmap_quad_quad(polygon, st);
}

} // namespace kvn::image
