#pragma once

#include "KvMaths/KvPoint2F.h"

#include <memory>

namespace kvn::maths {

// A 2-D affine matrix in column-vector layout: a point (x, y) maps to
//   x' = m11*x + m12*y + tx,   y' = m21*x + m22*y + ty.
// m12 feeds x', not y' (toolkits with row vectors swap m12 and m21; do not mix the two).
// Scale, Translate and Rotate multiply on the right, so the newest operation acts first on a point.
class KvMatrix
{
public:
    KvMatrix();
    KvMatrix(double m11, double m12, double m21, double m22, double tx, double ty);
    KvMatrix(const KvMatrix& other);
    KvMatrix& operator=(const KvMatrix& other);
    ~KvMatrix();

    double m11() const;
    double m12() const;
    double m21() const;
    double m22() const;
    double tx() const;
    double ty() const;

    void Set_m11(double value);
    void Set_m12(double value);
    void Set_m21(double value);
    void Set_m22(double value);
    void Set_tx(double value);
    void Set_ty(double value);

    void Reset();
    // True when the coefficients are exactly those of the identity.
    bool IsEmpty() const;
    double Determinant() const;

    // Both return 0.
    int TransformPoint(double x, double y, double& outX, double& outY) const;
    int TransformPoint(const KvPoint2F& in, KvPoint2F& out) const;

    KvMatrix& operator*=(const KvMatrix& other);
    KvMatrix operator*(const KvMatrix& other) const;
    bool operator==(const KvMatrix& other) const;
    bool operator!=(const KvMatrix& other) const;

    // Each returns 0.
    int Scale(double sx, double sy);
    int Translate(double dx, double dy);
    // Rotates about the origin; the centre is accepted but does not enter the result.
    // Multiples of 90 degrees named below are exact, so a quarter turn has no rounding residue.
    int Rotate(double degrees, const KvPoint2F& centre);

    // Not implemented: the matrix stays as it is and 10 (the engine's "not implemented") is returned.
    int Invert();
    int Flip(bool horizontal, bool vertical);
    int Shear(double sh, double sv);

private:
    enum Index { M11, M12, M21, M22, TX, TY, Count };
    std::unique_ptr<double[]> m_values;
};

} // namespace kvn::maths
