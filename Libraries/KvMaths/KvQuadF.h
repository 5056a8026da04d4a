/*
 * Declares the double-precision counterpart of the integer quad: four independent corners that no
 * method keeps ordered or convex.
 */
#pragma once

#include "KvMaths/KvPoint2F.h"

namespace kvn::maths {

// A double-precision quadrilateral; its corners run clockwise on screen from the top left.
class KvQuadF
{
public:
    KvQuadF() = default;
    // The arguments run clockwise from the top left; passing them in another order stores them
    // under the wrong corner names.
    KvQuadF(const KvPoint2F& topLeft, const KvPoint2F& topRight, const KvPoint2F& bottomRight,
            const KvPoint2F& bottomLeft);

    KvPoint2F TopLeft() const { return m_topLeft; }
    KvPoint2F TopRight() const { return m_topRight; }
    KvPoint2F BottomRight() const { return m_bottomRight; }
    KvPoint2F BottomLeft() const { return m_bottomLeft; }

    void SetTopLeft(const KvPoint2F& p);
    void SetTopRight(const KvPoint2F& p);
    void SetBottomRight(const KvPoint2F& p);
    void SetBottomLeft(const KvPoint2F& p);

    void Reset();
    bool IsNull() const;

    bool operator==(const KvQuadF& other) const;
    bool operator!=(const KvQuadF& other) const;

private:
    // Each corner starts at (0.0, 0.0), so a default-constructed quad reports IsNull.
    KvPoint2F m_topLeft;
    KvPoint2F m_topRight;
    KvPoint2F m_bottomRight;
    KvPoint2F m_bottomLeft;
};

} // namespace kvn::maths
