/*
 * Double-precision rectangle operations on two stored corners. They match the integer rectangle,
 * except that width and height count the far edge and scaling keeps fractions. The derived corners
 * and the corner setters combine one coordinate from each stored corner.
 */
#include "KvMaths/KvRectF.h"

namespace kvn::maths {

KvRectF::KvRectF(const KvPoint2F& topLeft, const KvPoint2F& bottomRight)
    : m_topLeft(topLeft), m_bottomRight(bottomRight)
{
}

KvRectF::KvRectF(const KvPoint2F& topLeft, double width, double height)
    : m_topLeft(topLeft), m_bottomRight(topLeft.X() + width, topLeft.Y() + height)
{
}

KvPoint2F KvRectF::TopRight() const
{
    return KvPoint2F(m_bottomRight.X(), m_topLeft.Y());
}

KvPoint2F KvRectF::BottomLeft() const
{
    return KvPoint2F(m_topLeft.X(), m_bottomRight.Y());
}

void KvRectF::SetTopLeft(const KvPoint2F& p)
{
    m_topLeft = p;
}

void KvRectF::SetBottomRight(const KvPoint2F& p)
{
    m_bottomRight = p;
}

void KvRectF::SetTopRight(const KvPoint2F& p)
{
    m_topLeft.SetY(p.Y());
    m_bottomRight.SetX(p.X());
}

void KvRectF::SetBottomLeft(const KvPoint2F& p)
{
    m_topLeft.SetX(p.X());
    m_bottomRight.SetY(p.Y());
}

void KvRectF::Reset()
{
    m_topLeft.Reset();
    m_bottomRight.Reset();
}

bool KvRectF::IsNull() const
{
    return m_topLeft.IsNull() && m_bottomRight.IsNull();
}

double KvRectF::Width() const
{
    // Adds 1.0 so that both edges count: x from 2.0 to 5.0 gives 4.0, and a rectangle with equal
    // corners has width 1.0, not 0.
    return m_bottomRight.X() - m_topLeft.X() + 1.0;
}

double KvRectF::Height() const
{
    return m_bottomRight.Y() - m_topLeft.Y() + 1.0;
}

KvPoint2F KvRectF::Center() const
{
    // Sums the doubles before halving, so (0, 0)-(3, 5) gives (1.5, 2.5).
    return KvPoint2F((m_topLeft.X() + m_bottomRight.X()) * 0.5, (m_topLeft.Y() + m_bottomRight.Y()) * 0.5);
}

void KvRectF::FixBounds(int width, int height)
{
    // The lower clamp runs first, so a negative bound wins over 0.
    const double w = width, h = height;
    double x1 = m_topLeft.X(), y1 = m_topLeft.Y();
    double x2 = m_bottomRight.X(), y2 = m_bottomRight.Y();
    if (x1 < 0.0) x1 = 0.0;
    if (y1 < 0.0) y1 = 0.0;
    if (x1 > w) x1 = w;
    if (y1 > h) y1 = h;
    if (x2 < 0.0) x2 = 0.0;
    if (y2 < 0.0) y2 = 0.0;
    if (x2 > w) x2 = w;
    if (y2 > h) y2 = h;
    m_topLeft = KvPoint2F(x1, y1);
    m_bottomRight = KvPoint2F(x2, y2);
}

void KvRectF::Scale(double factor)
{
    // No rounding takes place: a corner at (3, 5) scaled by 0.5 becomes (1.5, 2.5).
    m_topLeft = KvPoint2F(m_topLeft.X() * factor, m_topLeft.Y() * factor);
    m_bottomRight = KvPoint2F(m_bottomRight.X() * factor, m_bottomRight.Y() * factor);
}

bool KvRectF::operator==(const KvRectF& other) const
{
    return m_topLeft == other.m_topLeft && m_bottomRight == other.m_bottomRight;
}

bool KvRectF::operator!=(const KvRectF& other) const
{
    return !(*this == other);
}

} // namespace kvn::maths
