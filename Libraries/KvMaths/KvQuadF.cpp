/*
 * Double-precision quadrilateral operations, corner for corner like the integer quad. The
 * constructor takes the corners clockwise, each corner has its own setter, and reset, the null
 * test and equality apply to all four corners.
 */
#include "KvMaths/KvQuadF.h"

namespace kvn::maths {

KvQuadF::KvQuadF(const KvPoint2F& topLeft, const KvPoint2F& topRight, const KvPoint2F& bottomRight,
                 const KvPoint2F& bottomLeft)
    : m_topLeft(topLeft), m_topRight(topRight), m_bottomRight(bottomRight), m_bottomLeft(bottomLeft)
{
}

void KvQuadF::SetTopLeft(const KvPoint2F& p)
{
    m_topLeft = p;
}

void KvQuadF::SetTopRight(const KvPoint2F& p)
{
    m_topRight = p;
}

void KvQuadF::SetBottomRight(const KvPoint2F& p)
{
    m_bottomRight = p;
}

void KvQuadF::SetBottomLeft(const KvPoint2F& p)
{
    m_bottomLeft = p;
}

void KvQuadF::Reset()
{
    m_topLeft.Reset();
    m_topRight.Reset();
    m_bottomRight.Reset();
    m_bottomLeft.Reset();
}

bool KvQuadF::IsNull() const
{
    return m_topLeft.IsNull() && m_topRight.IsNull() && m_bottomRight.IsNull() && m_bottomLeft.IsNull();
}

bool KvQuadF::operator==(const KvQuadF& other) const
{
    // Compares the corners exactly, in order; a corner with a NaN coordinate makes the quad
    // unequal even to itself, so != returns true.
    return m_topLeft == other.m_topLeft && m_topRight == other.m_topRight && m_bottomRight == other.m_bottomRight &&
           m_bottomLeft == other.m_bottomLeft;
}

bool KvQuadF::operator!=(const KvQuadF& other) const
{
    return !(*this == other);
}

} // namespace kvn::maths
