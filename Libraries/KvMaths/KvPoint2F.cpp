/*
 * Double point operations that mirror the integer point: reset, a null test that also holds for
 * signed zeros, exact component equality, and a component-wise product that copies the point and
 * then scales it in place.
 */
#include "KvMaths/KvPoint2F.h"

namespace kvn::maths {

void KvPoint2F::Reset()
{
    m_x = 0.0;
    m_y = 0.0;
}

bool KvPoint2F::IsNull() const
{
    return m_x == 0.0 && m_y == 0.0;
}

bool KvPoint2F::operator==(const KvPoint2F& other) const
{
    return m_x == other.m_x && m_y == other.m_y;
}

bool KvPoint2F::operator!=(const KvPoint2F& other) const
{
    return !(*this == other);
}

KvPoint2F& KvPoint2F::operator*=(const KvPoint2F& other)
{
    m_x *= other.m_x;
    m_y *= other.m_y;
    return *this;
}

KvPoint2F KvPoint2F::operator*(const KvPoint2F& other) const
{
    KvPoint2F result(*this);
    result *= other;
    return result;
}

} // namespace kvn::maths
