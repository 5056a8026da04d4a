/*
 * Integer quadrilateral operations. The constructor takes the four corners clockwise from the top
 * left, and each corner has its own setter. Reset, the null test and equality each apply the point
 * operation to all four corners.
 */
#include "KvMaths/KvQuad.h"

namespace kvn::maths {

KvQuad::KvQuad(const KvPoint2& topLeft, const KvPoint2& topRight, const KvPoint2& bottomRight,
               const KvPoint2& bottomLeft)
    : m_topLeft(topLeft), m_topRight(topRight), m_bottomRight(bottomRight), m_bottomLeft(bottomLeft)
{
}

void KvQuad::SetTopLeft(const KvPoint2& p)
{
    m_topLeft = p;
}

void KvQuad::SetTopRight(const KvPoint2& p)
{
    m_topRight = p;
}

void KvQuad::SetBottomRight(const KvPoint2& p)
{
    m_bottomRight = p;
}

void KvQuad::SetBottomLeft(const KvPoint2& p)
{
    m_bottomLeft = p;
}

void KvQuad::Reset()
{
    m_topLeft.Reset();
    m_topRight.Reset();
    m_bottomRight.Reset();
    m_bottomLeft.Reset();
}

bool KvQuad::IsNull() const
{
    // Null only when every corner is (0, 0); a quad whose four corners all sit at (3, 3) is not
    // null.
    return m_topLeft.IsNull() && m_topRight.IsNull() && m_bottomRight.IsNull() && m_bottomLeft.IsNull();
}

bool KvQuad::operator==(const KvQuad& other) const
{
    return m_topLeft == other.m_topLeft && m_topRight == other.m_topRight && m_bottomRight == other.m_bottomRight &&
           m_bottomLeft == other.m_bottomLeft;
}

bool KvQuad::operator!=(const KvQuad& other) const
{
    return !(*this == other);
}

} // namespace kvn::maths
