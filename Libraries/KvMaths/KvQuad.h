/*
 * Declares a quadrilateral as four independent integer corners; no method ties them together, so
 * the setters can give a shape that is neither convex nor clockwise.
 */
#pragma once

#include "KvMaths/KvPoint2.h"

namespace kvn::maths {

// An integer quadrilateral; its corners run clockwise on screen from the top left.
class KvQuad
{
public:
    KvQuad() = default;
    KvQuad(const KvPoint2& topLeft, const KvPoint2& topRight, const KvPoint2& bottomRight,
           const KvPoint2& bottomLeft);

    KvPoint2 TopLeft() const { return m_topLeft; }
    KvPoint2 TopRight() const { return m_topRight; }
    KvPoint2 BottomRight() const { return m_bottomRight; }
    KvPoint2 BottomLeft() const { return m_bottomLeft; }

    void SetTopLeft(const KvPoint2& p);
    void SetTopRight(const KvPoint2& p);
    void SetBottomRight(const KvPoint2& p);
    void SetBottomLeft(const KvPoint2& p);

    void Reset();
    bool IsNull() const;

    bool operator==(const KvQuad& other) const;
    bool operator!=(const KvQuad& other) const;

private:
    // The point class starts each corner at (0, 0), so a default quad is null and equals a reset
    // one.
    KvPoint2 m_topLeft;
    KvPoint2 m_topRight;
    KvPoint2 m_bottomRight;
    KvPoint2 m_bottomLeft;
};

} // namespace kvn::maths
