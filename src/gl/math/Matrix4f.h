#pragma once

// CMatrix4f: the single-precision 4x4 matrix of the drawing code.
//
// Elements are kept in OpenGL's column order (element k is row k % 4 of column
// k / 4; 12, 13, 14 hold the translation), vectors are column vectors (A x B
// applies B first) and angles are in degrees, so the elements can be handed
// straight to glLoadMatrixf / glMultMatrixf. The class holds the 16 floats and
// nothing else.
//
// Operations that produce a matrix write it into an output given by the caller
// and return that output; the output may be the matrix itself. Builders first
// reset the matrix to identity unless noted. Equality is exact; nothing
// reports an error: a singular matrix inverts to identity, a degenerate
// projection is all zero, out-of-range indices are ignored or read as zero.

class CMatrix4f
{
public:
    // Identity.
    CMatrix4f() { SetIdentity(); }
    // Sixteen elements in element order.
    explicit CMatrix4f(const float elements[16]) { Set(elements); }
    CMatrix4f(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
              float e8, float e9, float e10, float e11, float e12, float e13, float e14, float e15)
    {
        SetElements(e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15);
    }

    // ---- construction and access ----
    void SetElements(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
                     float e8, float e9, float e10, float e11, float e12, float e13, float e14,
                     float e15);
    void Set(const CMatrix4f& other) { *this = other; }
    void Set(const float elements[16])
    {
        for (int k = 0; k < 16; ++k)
            m_e[k] = elements[k];
    }
    // Matrices read back from OpenGL in double precision.
    void SetFromDoubles(const double elements[16]);
    // Stores the value unless the index is outside 0..15; returns the index.
    int SetElement(int index, float value);
    // The element, or 0 for an index outside 0..15.
    float GetElement(int index) const { return index >= 0 && index < 16 ? m_e[index] : 0.0f; }
    // Row r (elements r, r+4, r+8, r+12); four zeros for r outside 0..3.
    float* GetRow(float out[4], int row) const;
    // Column c (elements 4c..4c+3); four zeros for c outside 0..3.
    float* GetColumn(float out[4], int column) const;
    CMatrix4f& SetIdentity();
    CMatrix4f& SetZero();

    // Raw elements for the GL calls, and unchecked element access.
    const float* Data() const { return m_e; }
    float* Data() { return m_e; }
    float operator[](int k) const { return m_e[k]; }
    float& operator[](int k) { return m_e[k]; }
    float At(int row, int column) const { return m_e[4 * column + row]; }

    // Last row exactly (0, 0, 0, 1).
    bool IsAffine() const
    {
        return m_e[3] == 0.0f && m_e[7] == 0.0f && m_e[11] == 0.0f && m_e[15] == 1.0f;
    }

    // ---- arithmetic ----
    CMatrix4f& Add(CMatrix4f& out, const CMatrix4f& other) const;
    CMatrix4f& Subtract(CMatrix4f& out, const CMatrix4f& other) const;
    // Every element times s.
    CMatrix4f& Scale(CMatrix4f& out, float s) const;
    // Every element times 1/s; an unchanged copy when s is exactly 0 or 1.
    CMatrix4f& Divide(CMatrix4f& out, float s) const;
    CMatrix4f& Negated(CMatrix4f& out) const;
    bool IsEqual(const CMatrix4f& other) const;
    bool IsNotEqual(const CMatrix4f& other) const { return !IsEqual(other); }
    // out = this x other, with short-cuts for affine operands (an affine
    // product gets an exact last row).
    inline CMatrix4f& Multiply(CMatrix4f& out, const CMatrix4f& other) const;

    CMatrix4f& operator+=(const CMatrix4f& other) { return Add(*this, other); }
    CMatrix4f& operator-=(const CMatrix4f& other) { return Subtract(*this, other); }
    CMatrix4f& operator*=(const CMatrix4f& other) { return Multiply(*this, other); }
    CMatrix4f& operator*=(float s) { return Scale(*this, s); }
    CMatrix4f& operator/=(float s) { return Divide(*this, s); }
    CMatrix4f operator+(const CMatrix4f& other) const { CMatrix4f r; return Add(r, other); }
    CMatrix4f operator-(const CMatrix4f& other) const { CMatrix4f r; return Subtract(r, other); }
    CMatrix4f operator*(const CMatrix4f& other) const { CMatrix4f r; return Multiply(r, other); }
    CMatrix4f operator*(float s) const { CMatrix4f r; return Scale(r, s); }
    CMatrix4f operator/(float s) const { CMatrix4f r; return Divide(r, s); }
    CMatrix4f operator-() const { CMatrix4f r; return Negated(r); }
    bool operator==(const CMatrix4f& other) const { return IsEqual(other); }
    bool operator!=(const CMatrix4f& other) const { return !IsEqual(other); }

    // ---- transforming vectors ----
    // out = this x (x, y, z, w); an affine matrix passes w through unchanged.
    inline float* Transform(float out[4], float x, float y, float z, float w) const;
    // Upper-left 3x3 x v (directions: no translation).
    float* RotateVector(float out[3], const float v[3]) const;
    // Transpose of the upper-left 3x3 x v.
    float* InverseRotateVector(float out[3], const float v[3]) const;
    // v + (element 12, 13, 14) and v - (element 12, 13, 14).
    float* AddTranslation(float out[3], const float v[3]) const;
    float* SubtractTranslation(float out[3], const float v[3]) const;

    // ---- inversion and transposition ----
    CMatrix4f& Transposed(CMatrix4f& out) const;
    CMatrix4f& Transpose() { return Transposed(*this); }
    // Cofactor matrix / determinant (the inverse's transpose); identity when
    // the determinant is exactly 0.
    CMatrix4f& GetInverseTranspose(CMatrix4f& out) const;
    // The inverse; identity for a singular matrix.
    CMatrix4f& GetInverse(CMatrix4f& out) const;
    CMatrix4f& Invert() { return GetInverse(*this); }
    CMatrix4f& InvertTranspose() { return GetInverseTranspose(*this); }
    // Inverse of rotation plus translation: 3x3 transposed, translation -R^T t,
    // last row (0, 0, 0, 1).
    CMatrix4f& GetRigidInverse(CMatrix4f& out) const;
    CMatrix4f& RigidInvert() { return GetRigidInverse(*this); }
    // Transpose of the rigid inverse: 3x3 unchanged, elements 3, 7, 11 =
    // -(t . column 0, 1, 2), translation zero, element 15 = 1.
    CMatrix4f& GetRigidInverseTransposed(CMatrix4f& out) const;
    CMatrix4f& RigidInvertTransposed() { return GetRigidInverseTransposed(*this); }

    // ---- builders ----
    CMatrix4f& SetScale(const float v[3]);
    CMatrix4f& SetUniformScale(float s);
    CMatrix4f& SetTranslationMatrix(const float v[3]);
    // Writes elements 12-14 only.
    CMatrix4f& SetTranslation(const float v[3]);
    // glRotate's matrix about the normalised axis; a zero axis gives identity.
    CMatrix4f& SetRotation(double angle, const float axis[3]);
    CMatrix4f& SetRotationX(double angle);
    CMatrix4f& SetRotationY(double angle);
    CMatrix4f& SetRotationZ(double angle);
    // Writes the upper-left 3x3 only: Rz(c) x Ry(b) x Rx(a), X applied first.
    CMatrix4f& SetEulerRotation(double a, double b, double c);
    CMatrix4f& SetEulerRotationMatrix(double a, double b, double c);
    // Perspective frustum; all zero when a pair of bounds is equal. A far
    // plane of exactly -1 removes the far clipping plane.
    CMatrix4f& SetFrustum(float left, float right, float bottom, float top, float zNear,
                          float zFar);
    CMatrix4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    // glOrtho's parallel projection; all zero when a pair of bounds is equal.
    CMatrix4f& SetOrtho(float left, float right, float bottom, float top, float zNear,
                        float zFar);

    // ---- modifiers: this = this x X ----
    CMatrix4f& Translate(double x, double y, double z);
    CMatrix4f& Rotate(double angle, double x, double y, double z);
    // Rotate about X by a, then about Y by b, then about Z by c.
    CMatrix4f& RotateEuler(double a, double b, double c);
    CMatrix4f& ScaleAxes(double x, double y, double z);

    // ---- decomposition ----
    // Translation, row lengths of the 3x3 as scale, and the transposed
    // row-normalised 3x3 as rotation (identity when a scale is exactly 0).
    void Decompose(float outTranslation[3], float outScale[3], CMatrix4f& outRotation) const;
    // Euler angles in degrees of the decomposed rotation.
    void GetEulerAngles(float& x, float& y, float& z) const;

private:
    float m_e[16];
};

inline CMatrix4f operator*(float s, const CMatrix4f& m)
{
    return m * s;
}

inline CMatrix4f& CMatrix4f::Multiply(CMatrix4f& out, const CMatrix4f& other) const
{
    const float* a = m_e;
    const float* b = other.m_e;
    float r[16];
    const bool affineA = IsAffine();
    if (affineA && other.IsAffine())
    {
        // The common case: 3x3 product plus translation, last row exact.
        for (int c = 0; c < 4; ++c)
        {
            const float b0 = b[4 * c], b1 = b[4 * c + 1], b2 = b[4 * c + 2];
            r[4 * c] = a[0] * b0 + a[4] * b1 + a[8] * b2;
            r[4 * c + 1] = a[1] * b0 + a[5] * b1 + a[9] * b2;
            r[4 * c + 2] = a[2] * b0 + a[6] * b1 + a[10] * b2;
            r[4 * c + 3] = 0.0f;
        }
        r[12] += a[12];
        r[13] += a[13];
        r[14] += a[14];
        r[15] = 1.0f;
        out.Set(r);
        return out;
    }
    if (other.IsAffine())
    {
        // Only b is affine: its last row (0,0,0,1) leaves a's translation as
        // the only term of its own.
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                r[4 * c + i] = a[i] * b[4 * c] + a[4 + i] * b[4 * c + 1] + a[8 + i] * b[4 * c + 2];
        for (int i = 0; i < 4; ++i)
            r[12 + i] += a[12 + i];
        out.Set(r);
        return out;
    }
    // When only a is affine its last row (0,0,0,1) makes the product's last
    // row b's last row, and only rows 0-2 need the sums.
    const int rows = affineA ? 3 : 4;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < rows; ++i)
            r[4 * c + i] = a[i] * b[4 * c] + a[4 + i] * b[4 * c + 1] + a[8 + i] * b[4 * c + 2]
                           + a[12 + i] * b[4 * c + 3];
    if (affineA)
    {
        r[3] = b[3];
        r[7] = b[7];
        r[11] = b[11];
        r[15] = b[15];
    }
    out.Set(r);
    return out;
}

inline float* CMatrix4f::Transform(float out[4], float x, float y, float z, float w) const
{
    const float* m = m_e;
    const float rx = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    const float ry = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    const float rz = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
    const float rw = IsAffine() ? w : m[3] * x + m[7] * y + m[11] * z + m[15] * w;
    out[0] = rx;
    out[1] = ry;
    out[2] = rz;
    out[3] = rw;
    return out;
}
