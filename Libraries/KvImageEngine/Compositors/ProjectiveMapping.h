#pragma once

#include "KvImageEngine/Compositors/PolyVert.h"

#include <vector>

// Projective (perspective) mappings between quadrilaterals, rectangles and the unit square, built
// from square-to-quadrilateral mappings and their adjoints. A point (x, y) is the row vector
// (x, y, 1) multiplied on the left of a 3 x 3 matrix [row][column]; the mapped point is (X / W, Y / W).
// The adjoint stands in for the inverse: the homogeneous division cancels the determinant.
//
// Each mapping returns a verdict: PmapBad (degenerate input; the output matrix is left
// unwritten), PmapAffine or PmapProjective.
namespace kvn::image {

using Matrix3d = double[3][3];
using Polygon = std::vector<PolyVert>;

// A value v counts as zero when -Tolerance < v < Tolerance.
constexpr double Tolerance = 1e-13;

enum PmapVerdict : int {
    PmapBad = -1,
    PmapAffine = 0,
    PmapProjective = 1,
};

// c = a x b. c may not be a or b.
void mx3d_mul(const Matrix3d a, const Matrix3d b, Matrix3d c);
// Writes the adjoint (transposed cofactors) of a into b and returns the determinant of a.
double mx3d_adjoint(const Matrix3d a, Matrix3d b);

// The mapping from the unit square to the quadrilateral (x[k], y[k]), k = 0..3: (0, 0) goes to
// corner 0, (1, 0) to corner 1, (1, 1) to corner 2 and (0, 1) to corner 3.
int pmap_square_quad(const double x[4], const double y[4], Matrix3d sq);
// The mapping from the quadrilateral to the rectangle whose corners 0..3 are (uA, vA), (uB, vA),
// (uB, vB) and (uA, vB).
int pmap_quad_rect(double uA, double vA, double uB, double vB, const double x[4], const double y[4], Matrix3d qr);
// The mapping from the polygon's screen quadrilateral (x, y) to its texture quadrilateral (u, v).
int pmap_quad_quad(const Polygon& polygon, Matrix3d st);
// The same mapping for a four-corner polygon, by the cheapest route: a texture that is an
// axis-aligned rectangle (in corner order, or starting at corner 1) needs one square mapping only.
// Any other corner count is a programming error and stops the program.
int pmap_poly(const Polygon& polygon, Matrix3d st);

} // namespace kvn::image
