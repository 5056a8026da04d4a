#pragma once

#include "KvMaths/KvPoint2.h"
#include "KvMaths/KvPoint2F.h"

namespace kvn::maths {

// An integer rectangle given by its top-left (x1, y1) and bottom-right (x2, y2) corners.
// The corners are never reordered: an inverted rectangle has a negative width or height.
// The width excludes the right edge (x2 - x1), so a rectangle clamped to an image may end at
// x2 == width, one past the last pixel.
class KvRect
{
public:
    KvRect() = default;
    KvRect(const KvPoint2& topLeft, const KvPoint2& bottomRight);
    KvRect(const KvPoint2& topLeft, int width, int height);

    KvPoint2 TopLeft() const { return m_topLeft; }
    KvPoint2 BottomRight() const { return m_bottomRight; }
    KvPoint2 TopRight() const;
    KvPoint2 BottomLeft() const;

    void SetTopLeft(const KvPoint2& p);
    void SetBottomRight(const KvPoint2& p);
    void SetTopRight(const KvPoint2& p);
    void SetBottomLeft(const KvPoint2& p);

    void Reset();
    bool IsNull() const;

    int Width() const;
    int Height() const;
    KvPoint2F Center() const;

    // Clamps both corners into 0..width and 0..height.
    void FixBounds(int width, int height);

    void Adjust(int dx1, int dy1, int dx2, int dy2);
    KvRect Adjusted(int dx1, int dy1, int dx2, int dy2) const;

    // Multiplies every coordinate by the factor and truncates toward zero (not floor), as the
    // engine does when it maps a full-size rectangle to a preview scale.
    void Scale(double factor);

    bool operator==(const KvRect& other) const;
    bool operator!=(const KvRect& other) const;

private:
    KvPoint2 m_topLeft;
    KvPoint2 m_bottomRight;
};

} // namespace kvn::maths
