#pragma once

#include "KvMaths/KvPoint2.h"

namespace kvn::image {

// One corner of a polygon handed to the projective mappings: texture coordinates (u, v) and the
// corner's position (x, y) on screen.
struct PolyVert
{
    PolyVert() = default;
    PolyVert(double u, double v, const kvn::maths::KvPoint2& point)
        : u(u), v(v), x(static_cast<double>(point.X())), y(static_cast<double>(point.Y()))
    {
    }

    double u = 0.0;
    double v = 0.0;
    double x = 0.0;
    double y = 0.0;
};

} // namespace kvn::image
