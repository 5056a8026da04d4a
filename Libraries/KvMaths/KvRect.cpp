/*
 * Integer rectangle operations on two stored corners. The other two corners are derived from them,
 * so setting the top right or the bottom left changes one coordinate of each stored corner. Width
 * and height are plain differences, and the centre is the midpoint of the corners in doubles.
 * Clamping, offsetting and scaling each rebuild both corners.
 */
#include "KvMaths/KvRect.h"

namespace kvn::maths {

KvRect::KvRect(const KvPoint2& topLeft, const KvPoint2& bottomRight)
    : m_topLeft(topLeft), m_bottomRight(bottomRight)
{
}

// The bottom right is the top left plus the size: (2, 3) with width 4 and height 5 gives (6, 8),
// so Width() returns 4 again.
KvRect::KvRect(const KvPoint2& topLeft, int width, int height)
    : m_topLeft(topLeft), m_bottomRight(topLeft.X() + width, topLeft.Y() + height)
{
}

KvPoint2 KvRect::TopRight() const
{
    return KvPoint2(m_bottomRight.X(), m_topLeft.Y());
}

KvPoint2 KvRect::BottomLeft() const
{
    return KvPoint2(m_topLeft.X(), m_bottomRight.Y());
}

void KvRect::SetTopLeft(const KvPoint2& p)
{
    m_topLeft = p;
}

void KvRect::SetBottomRight(const KvPoint2& p)
{
    m_bottomRight = p;
}

// Moves the top edge and the right edge: p = (9, 1) on (2, 3)-(6, 8) gives (2, 1)-(9, 8).
void KvRect::SetTopRight(const KvPoint2& p)
{
    m_topLeft.SetY(p.Y());
    m_bottomRight.SetX(p.X());
}

void KvRect::SetBottomLeft(const KvPoint2& p)
{
    m_topLeft.SetX(p.X());
    m_bottomRight.SetY(p.Y());
}

void KvRect::Reset()
{
    m_topLeft.Reset();
    m_bottomRight.Reset();
}

bool KvRect::IsNull() const
{
    return m_topLeft.IsNull() && m_bottomRight.IsNull();
}

int KvRect::Width() const
{
    return m_bottomRight.X() - m_topLeft.X();
}

int KvRect::Height() const
{
    return m_bottomRight.Y() - m_topLeft.Y();
}

KvPoint2F KvRect::Center() const
{
    // The sums are halved in double, so the centre of (1, 1)-(4, 4) is (2.5, 2.5), not a rounded
    // integer.
    const int sumX = m_topLeft.X() + m_bottomRight.X();
    const int sumY = m_topLeft.Y() + m_bottomRight.Y();
    return KvPoint2F(sumX * 0.5, sumY * 0.5);
}

void KvRect::FixBounds(int width, int height)
{
    // The lower clamp runs first, so a negative bound wins over 0.
    int x1 = m_topLeft.X(), y1 = m_topLeft.Y();
    int x2 = m_bottomRight.X(), y2 = m_bottomRight.Y();
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    if (x2 < 0) x2 = 0;
    if (y2 < 0) y2 = 0;
    if (x2 > width) x2 = width;
    if (y2 > height) y2 = height;
    m_topLeft = KvPoint2(x1, y1);
    m_bottomRight = KvPoint2(x2, y2);
}

void KvRect::Adjust(int dx1, int dy1, int dx2, int dy2)
{
    m_topLeft = KvPoint2(m_topLeft.X() + dx1, m_topLeft.Y() + dy1);
    m_bottomRight = KvPoint2(m_bottomRight.X() + dx2, m_bottomRight.Y() + dy2);
}

KvRect KvRect::Adjusted(int dx1, int dy1, int dx2, int dy2) const
{
    KvRect result(*this);
    result.Adjust(dx1, dy1, dx2, dy2);
    return result;
}

void KvRect::Scale(double factor)
{
    // Each cast truncates the product: -3 * 0.5 = -1.5 becomes -1, and 5 * 0.5 = 2.5 becomes 2.
    m_topLeft = KvPoint2(static_cast<int>(m_topLeft.X() * factor), static_cast<int>(m_topLeft.Y() * factor));
    m_bottomRight =
        KvPoint2(static_cast<int>(m_bottomRight.X() * factor), static_cast<int>(m_bottomRight.Y() * factor));
}

bool KvRect::operator==(const KvRect& other) const
{
    return m_topLeft == other.m_topLeft && m_bottomRight == other.m_bottomRight;
}

bool KvRect::operator!=(const KvRect& other) const
{
    return !(*this == other);
}

} // namespace kvn::maths
