#pragma once

#include "KvMaths/KvPoint2F.h"

namespace kvn::maths {

// A double-precision rectangle given by its top-left and bottom-right corners, never reordered.
// Unlike KvRect, the width and height include the far edge (x2 - x1 + 1): a rectangle built from
// a width of 10 reports 11.
class KvRectF
{
public:
    KvRectF() = default;
    KvRectF(const KvPoint2F& topLeft, const KvPoint2F& bottomRight);
    KvRectF(const KvPoint2F& topLeft, double width, double height);

    KvPoint2F TopLeft() const { return m_topLeft; }
    KvPoint2F BottomRight() const { return m_bottomRight; }
    KvPoint2F TopRight() const;
    KvPoint2F BottomLeft() const;

    void SetTopLeft(const KvPoint2F& p);
    void SetBottomRight(const KvPoint2F& p);
    void SetTopRight(const KvPoint2F& p);
    void SetBottomLeft(const KvPoint2F& p);

    void Reset();
    bool IsNull() const;

    double Width() const;
    double Height() const;
    KvPoint2F Center() const;

    // Clamps both corners into 0..width and 0..height.
    void FixBounds(int width, int height);

    // Multiplies every coordinate by the factor.
    void Scale(double factor);

    bool operator==(const KvRectF& other) const;
    bool operator!=(const KvRectF& other) const;

private:
    KvPoint2F m_topLeft;
    KvPoint2F m_bottomRight;
};

} // namespace kvn::maths
