#pragma once

namespace kvn::maths {

// An integer point in image coordinates: x grows to the right, y downwards.
class KvPoint2
{
public:
    KvPoint2() = default;
    KvPoint2(int x, int y) : m_x(x), m_y(y) {}

    int X() const { return m_x; }
    int Y() const { return m_y; }
    void SetX(int x) { m_x = x; }
    void SetY(int y) { m_y = y; }

    void Reset();
    bool IsNull() const;

    bool operator==(const KvPoint2& other) const;
    bool operator!=(const KvPoint2& other) const;

    // Component-wise product, used to scale a point by a pair of factors.
    KvPoint2& operator*=(const KvPoint2& other);
    KvPoint2 operator*(const KvPoint2& other) const;

private:
    int m_x = 0;
    int m_y = 0;
};

} // namespace kvn::maths
