#pragma once

#include <QPointF>

#include <cmath>

namespace tsr::app {

// Equality of stored points as the project model defines it: each coordinate may differ by at
// most 1e-12, whatever its magnitude; a coordinate that is not a number never compares equal.
// (QPointF's own operator== compares relative to the magnitude and so cannot be used here.)
inline bool PointsEqual(QPointF const& a, QPointF const& b)
{
    constexpr double kTolerance = 1e-12;
    return std::fabs(a.x() - b.x()) <= kTolerance && std::fabs(a.y() - b.y()) <= kTolerance;
}

} // namespace tsr::app
