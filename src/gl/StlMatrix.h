#pragma once

// stl_matrix::math::matrix<T>: the small dense matrix that the rendering
// layer's 4x4 matrices and vectors rest on (TGLMatrix, GLMatrix, TGLVector).
// Exported to plug-ins, so it keeps the whole general-purpose interface even
// where the program itself needs only a few members.
//
// Element (r, c) is row r, column c; rows and columns count from 0. A matrix
// owns its elements; copies are deep. New elements are 0. Up to 16 elements
// (a 4x4 matrix, a 4-vector) live inside the matrix itself, so that the
// matrices a frame makes and drops (a camera's projection and view) touch
// no heap; larger ones are kept on the heap.
//
// Size and index errors are programming errors: the message ("matrixT::...")
// is written to standard output with a line end and the process ends with exit
// code 1. The program's own callers use fixed sizes and never reach them.
//
// Instantiated for double (and float) in StlMatrix.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stl_matrix::math {

// Writes the message and a line end to standard output and ends the process
// with exit code 1.
[[noreturn]] void MatrixError(const char* message);

template <typename T>
class matrix
{
public:
    matrix(uint32_t rows, uint32_t columns);
    matrix(const matrix& other) = default;
    matrix& operator=(const matrix& other) = default;
    ~matrix() = default;

    uint32_t RowNo() const { return m_rows; }
    uint32_t ColNo() const { return m_columns; }

    // Element access; an index outside the size is an error.
    T& operator()(uint32_t row, uint32_t column);
    const T& operator()(uint32_t row, uint32_t column) const;

    // Keeps the elements inside both the old and the new size; new ones are 0.
    void SetSize(uint32_t rows, uint32_t columns);
    // Every element 0 (the second form resizes first).
    void Null();
    void Null(uint32_t rows, uint32_t columns);
    // Identity of the smaller of the two sizes (the second form: n by n).
    void Unit();
    void Unit(uint32_t n);

    matrix operator+() const { return *this; }
    matrix operator-() const;
    matrix& operator+=(const matrix& other);
    matrix& operator-=(const matrix& other);
    // Matrix product this * other.
    matrix& operator*=(const matrix& other);
    matrix& operator*=(const T& scalar);
    matrix& operator/=(const T& scalar);
    // The n-th power by n - 1 multiplications; 0 and 1 leave the matrix as it is.
    matrix& operator^=(uint32_t power);

    // Square root of the sum of the squares of all elements.
    T Norm() const;

    bool IsSquare() const { return m_rows == m_columns; }
    // Square with a determinant of exactly 0.
    bool IsSingular() const;
    // The shape tests below are false for a matrix that is not square.
    bool IsDiagonal() const;
    // Diagonal with equal diagonal elements.
    bool IsScalar() const;
    bool IsUnit() const;
    // Every element 0 (any shape).
    bool IsNull() const;
    bool IsSymmetric() const;
    bool IsSkewSymmetric() const;
    bool IsUpperTriangular() const;
    bool IsLowerTriangular() const;

    // Determinant by Gaussian elimination with partial pivoting.
    T Det() const;
    // x with this * x = rhs, by Gaussian elimination with partial pivoting.
    matrix Solve(const matrix& rhs) const;
    // The inverse.
    matrix operator!() const;
    // Signed minor of element (row, column).
    T Cofact(uint32_t row, uint32_t column) const;
    // The adjugate (transposed cofactor matrix).
    matrix Adj() const;
    // Condition number: the norm times the norm of the inverse.
    T Cond() const;

protected:
    // Unchecked access for the fixed-size subclasses.
    T& At(uint32_t row, uint32_t column) { return m_elements[row * m_columns + column]; }
    const T& At(uint32_t row, uint32_t column) const { return m_elements[row * m_columns + column]; }

private:
    matrix Minor(uint32_t row, uint32_t column) const;
    void SwapRows(uint32_t a, uint32_t b);
    uint32_t PivotRow(uint32_t column, uint32_t fromRow) const;

    // The elements, row by row: inside the object up to kInline of them.
    class Elements
    {
    public:
        static constexpr size_t kInline = 16;

        Elements() = default;
        Elements(size_t count, T value) : m_size(count)
        {
            if (count > kInline)
                m_heap.assign(count, value);
            else
                m_inline.fill(value);
        }
        size_t size() const { return m_size; }
        T* data() { return m_size > kInline ? m_heap.data() : m_inline.data(); }
        const T* data() const { return m_size > kInline ? m_heap.data() : m_inline.data(); }
        T& operator[](size_t index) { return data()[index]; }
        const T& operator[](size_t index) const { return data()[index]; }
        T* begin() { return data(); }
        T* end() { return data() + m_size; }
        const T* begin() const { return data(); }
        const T* end() const { return data() + m_size; }

    private:
        std::array<T, kInline> m_inline{};
        std::vector<T> m_heap; // empty while the elements fit inline
        size_t m_size = 0;
    };

    Elements m_elements;
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
};

// Binary forms; size errors as the compound operators.
template <typename T>
matrix<T> operator+(const matrix<T>& a, const matrix<T>& b);
template <typename T>
matrix<T> operator-(const matrix<T>& a, const matrix<T>& b);
template <typename T>
matrix<T> operator*(const matrix<T>& a, const matrix<T>& b);
template <typename T>
matrix<T> operator*(const matrix<T>& a, const T& scalar);

extern template class matrix<double>;
extern template class matrix<float>;

} // namespace stl_matrix::math
