#pragma once

namespace kvn::maths {

// A double-precision point in image coordinates: x grows to the right, y downwards.
// Comparisons are exact: -0.0 equals 0.0, and a NaN coordinate equals nothing.
class KvPoint2F
{
public:
    KvPoint2F() = default;
    KvPoint2F(double x, double y) : m_x(x), m_y(y) {}

    double X() const { return m_x; }
    double Y() const { return m_y; }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }

    void Reset();
    bool IsNull() const;

    bool operator==(const KvPoint2F& other) const;
    bool operator!=(const KvPoint2F& other) const;

    // Component-wise product, used to scale a point by a pair of factors.
    KvPoint2F& operator*=(const KvPoint2F& other);
    KvPoint2F operator*(const KvPoint2F& other) const;

private:
    double m_x = 0.0;
    double m_y = 0.0;
};

} // namespace kvn::maths
