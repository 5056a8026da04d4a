/*
 * Integer point operations: reset to zero, a null test that holds only at (0, 0), exact equality
 * with inequality as its negation, and a component-wise product built on the in-place form.
 */
#include "KvMaths/KvPoint2.h"

namespace kvn::maths {

void KvPoint2::Reset()
{
    m_x = 0;
    m_y = 0;
}

bool KvPoint2::IsNull() const
{
    return m_x == 0 && m_y == 0;
}

bool KvPoint2::operator==(const KvPoint2& other) const
{
    return m_x == other.m_x && m_y == other.m_y;
}

bool KvPoint2::operator!=(const KvPoint2& other) const
{
    return !(*this == other);
}

KvPoint2& KvPoint2::operator*=(const KvPoint2& other)
{
    m_x *= other.m_x;
    m_y *= other.m_y;
    return *this;
}

KvPoint2 KvPoint2::operator*(const KvPoint2& other) const
{
    KvPoint2 result(*this);
    result *= other;
    return result;
}

} // namespace kvn::maths
