/*
 * Implements a 2-D affine matrix stored as six doubles in a heap array indexed by M11 to TY. The
 * copy constructor allocates a fresh array and assignment copies values into the existing one, so
 * two matrices never share storage. All composition goes through operator*=, which Scale,
 * Translate and Rotate call with the new matrix on the right. TransformPoint applies the
 * column-vector formulas, while Invert, Flip and Shear leave the values untouched and return 10.
 */
#include "KvMaths/KvMatrix.h"

#include <algorithm>
#include <cmath>

namespace kvn::maths {

namespace {
constexpr int kNotImplemented = 10;
// This is pi / 180, so 90 degrees becomes about 1.5708 radians.
constexpr double kDegreesToRadians = 0.017453292519943295;
} // namespace

KvMatrix::KvMatrix() : KvMatrix(1.0, 0.0, 0.0, 1.0, 0.0, 0.0) {}

KvMatrix::KvMatrix(double m11, double m12, double m21, double m22, double tx, double ty)
    : m_values(new double[Count]{m11, m12, m21, m22, tx, ty})
{
}

KvMatrix::KvMatrix(const KvMatrix& other) : m_values(new double[Count])
{
    std::copy(other.m_values.get(), other.m_values.get() + Count, m_values.get());
}

KvMatrix& KvMatrix::operator=(const KvMatrix& other)
{
    std::copy(other.m_values.get(), other.m_values.get() + Count, m_values.get());
    return *this;
}

KvMatrix::~KvMatrix() = default;

double KvMatrix::m11() const { return m_values[M11]; }
double KvMatrix::m12() const { return m_values[M12]; }
double KvMatrix::m21() const { return m_values[M21]; }
double KvMatrix::m22() const { return m_values[M22]; }
double KvMatrix::tx() const { return m_values[TX]; }
double KvMatrix::ty() const { return m_values[TY]; }

void KvMatrix::Set_m11(double value) { m_values[M11] = value; }
void KvMatrix::Set_m12(double value) { m_values[M12] = value; }
void KvMatrix::Set_m21(double value) { m_values[M21] = value; }
void KvMatrix::Set_m22(double value) { m_values[M22] = value; }
void KvMatrix::Set_tx(double value) { m_values[TX] = value; }
void KvMatrix::Set_ty(double value) { m_values[TY] = value; }

void KvMatrix::Reset()
{
    *this = KvMatrix();
}

bool KvMatrix::IsEmpty() const
{
    // Equality is exact, so Rotate(360) is not empty: its sine comes out near -2.4e-16 rather than
    // 0.
    return *this == KvMatrix();
}

double KvMatrix::Determinant() const
{
    return m_values[M11] * m_values[M22] - m_values[M12] * m_values[M21];
}

int KvMatrix::TransformPoint(double x, double y, double& outX, double& outY) const
{
    const double* m = m_values.get();
    // With Rotate(90)'s coefficients (0, -1, 1, 0), the point (1, 0) maps to (0, 1).
    const double newX = x * m[M11] + y * m[M12] + m[TX];
    const double newY = x * m[M21] + y * m[M22] + m[TY];
    outX = newX;
    outY = newY;
    return 0;
}

int KvMatrix::TransformPoint(const KvPoint2F& in, KvPoint2F& out) const
{
    double x = 0.0, y = 0.0;
    // The status is ignored here because the overload above always returns 0.
    TransformPoint(in.X(), in.Y(), x, y);
    out = KvPoint2F(x, y);
    return 0;
}

KvMatrix& KvMatrix::operator*=(const KvMatrix& other)
{
    // Read both operands before writing: other may be this matrix.
    const double s11 = m11(), s12 = m12(), s21 = m21(), s22 = m22(), stx = tx(), sty = ty();
    const double o11 = other.m11(), o12 = other.m12(), o21 = other.m21(), o22 = other.m22();
    const double otx = other.tx(), oty = other.ty();
    m_values[M11] = s11 * o11 + s12 * o21;
    m_values[M12] = s11 * o12 + s12 * o22;
    m_values[M21] = s21 * o11 + s22 * o21;
    m_values[M22] = s21 * o12 + s22 * o22;
    // The translation of other passes through this matrix's linear part before this translation is
    // added. For example, Scale(2, 2) followed by Translate(3, 0) gives tx = 6: the point moves 3
    // and is then scaled.
    m_values[TX] = s11 * otx + s12 * oty + stx;
    m_values[TY] = s21 * otx + s22 * oty + sty;
    return *this;
}

KvMatrix KvMatrix::operator*(const KvMatrix& other) const
{
    KvMatrix result(*this);
    result *= other;
    return result;
}

bool KvMatrix::operator==(const KvMatrix& other) const
{
    return std::equal(m_values.get(), m_values.get() + Count, other.m_values.get());
}

bool KvMatrix::operator!=(const KvMatrix& other) const
{
    return !(*this == other);
}

int KvMatrix::Scale(double sx, double sy)
{
    *this *= KvMatrix(sx, 0.0, 0.0, sy, 0.0, 0.0);
    return 0;
}

int KvMatrix::Translate(double dx, double dy)
{
    *this *= KvMatrix(1.0, 0.0, 0.0, 1.0, dx, dy);
    return 0;
}

int KvMatrix::Rotate(double degrees, const KvPoint2F& /*centre*/)
{
    double c, s;
    // Only these exact values skip cos and sin. -180 takes the general branch, and its sine comes
    // out near -1.2e-16.
    if (degrees == 90.0 || degrees == -270.0) {
        c = 0.0;
        s = 1.0;
    } else if (degrees == 270.0 || degrees == -90.0) {
        c = 0.0;
        s = -1.0;
    } else if (degrees == 180.0) {
        c = -1.0;
        s = 0.0;
    } else {
        const double radians = degrees * kDegreesToRadians;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    *this *= KvMatrix(c, -s, s, c, 0.0, 0.0);
    return 0;
}

int KvMatrix::Invert()
{
    return kNotImplemented;
}

int KvMatrix::Flip(bool, bool)
{
    return kNotImplemented;
}

int KvMatrix::Shear(double, double)
{
    return kNotImplemented;
}

} // namespace kvn::maths
