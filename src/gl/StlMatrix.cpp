#include "gl/StlMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace stl_matrix::math {

void MatrixError(const char* message)
{
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(1);
}

template <typename T>
matrix<T>::matrix(uint32_t rows, uint32_t columns)
    : m_elements(static_cast<size_t>(rows) * columns, T(0)), m_rows(rows), m_columns(columns)
{
}

template <typename T>
T& matrix<T>::operator()(uint32_t row, uint32_t column)
{
    if (row >= m_rows || column >= m_columns)
        MatrixError("matrixT::operator(): Index out of range!");
    return At(row, column);
}

template <typename T>
const T& matrix<T>::operator()(uint32_t row, uint32_t column) const
{
    if (row >= m_rows || column >= m_columns)
        MatrixError("matrixT::operator(): Index out of range!");
    return At(row, column);
}

template <typename T>
void matrix<T>::SetSize(uint32_t rows, uint32_t columns)
{
    Elements resized(static_cast<size_t>(rows) * columns, T(0));
    for (uint32_t r = 0; r < std::min(rows, m_rows); ++r)
        for (uint32_t c = 0; c < std::min(columns, m_columns); ++c)
            resized[r * columns + c] = At(r, c);
    m_elements = std::move(resized);
    m_rows = rows;
    m_columns = columns;
}

template <typename T>
void matrix<T>::Null()
{
    for (T& e : m_elements)
        e = T(0);
}

template <typename T>
void matrix<T>::Null(uint32_t rows, uint32_t columns)
{
    SetSize(rows, columns);
    Null();
}

template <typename T>
void matrix<T>::Unit()
{
    Unit(std::min(m_rows, m_columns));
}

template <typename T>
void matrix<T>::Unit(uint32_t n)
{
    Null(n, n);
    for (uint32_t i = 0; i < n; ++i)
        At(i, i) = T(1);
}

template <typename T>
matrix<T> matrix<T>::operator-() const
{
    matrix result(*this);
    for (T& e : result.m_elements)
        e = -e;
    return result;
}

template <typename T>
matrix<T>& matrix<T>::operator+=(const matrix& other)
{
    if (m_rows != other.m_rows || m_columns != other.m_columns)
        MatrixError("matrixT::operator+= : Inconsistent matrix size in addition!");
    for (size_t k = 0; k < m_elements.size(); ++k)
        m_elements[k] += other.m_elements[k];
    return *this;
}

template <typename T>
matrix<T>& matrix<T>::operator-=(const matrix& other)
{
    if (m_rows != other.m_rows || m_columns != other.m_columns)
        MatrixError("matrixT::operator-= : Inconsistent matrix size in subtraction!");
    for (size_t k = 0; k < m_elements.size(); ++k)
        m_elements[k] -= other.m_elements[k];
    return *this;
}

template <typename T>
matrix<T>& matrix<T>::operator*=(const matrix& other)
{
    if (m_columns != other.m_rows)
        MatrixError("matrixT::operator*= : Inconsistance matrix size in multiplication!");
    *this = *this * other;
    return *this;
}

template <typename T>
matrix<T>& matrix<T>::operator*=(const T& scalar)
{
    for (T& e : m_elements)
        e *= scalar;
    return *this;
}

template <typename T>
matrix<T>& matrix<T>::operator/=(const T& scalar)
{
    for (T& e : m_elements)
        e /= scalar;
    return *this;
}

template <typename T>
matrix<T>& matrix<T>::operator^=(uint32_t power)
{
    const matrix base(*this);
    for (uint32_t i = 1; i < power; ++i)
        *this *= base;
    return *this;
}

template <typename T>
T matrix<T>::Norm() const
{
    T sum = T(0);
    for (const T& e : m_elements)
        sum += e * e;
    return std::sqrt(sum);
}

template <typename T>
bool matrix<T>::IsSingular() const
{
    return IsSquare() && Det() == T(0);
}

template <typename T>
bool matrix<T>::IsDiagonal() const
{
    if (!IsSquare())
        return false;
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = 0; c < m_columns; ++c)
            if (r != c && At(r, c) != T(0))
                return false;
    return true;
}

template <typename T>
bool matrix<T>::IsScalar() const
{
    if (!IsDiagonal())
        return false;
    for (uint32_t i = 1; i < m_rows; ++i)
        if (At(i, i) != At(0, 0))
            return false;
    return true;
}

template <typename T>
bool matrix<T>::IsUnit() const
{
    return IsScalar() && (m_rows == 0 || At(0, 0) == T(1));
}

template <typename T>
bool matrix<T>::IsNull() const
{
    for (const T& e : m_elements)
        if (e != T(0))
            return false;
    return true;
}

template <typename T>
bool matrix<T>::IsSymmetric() const
{
    if (!IsSquare())
        return false;
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = r + 1; c < m_columns; ++c)
            if (At(r, c) != At(c, r))
                return false;
    return true;
}

template <typename T>
bool matrix<T>::IsSkewSymmetric() const
{
    if (!IsSquare())
        return false;
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = r; c < m_columns; ++c)
            if (At(r, c) != -At(c, r))
                return false;
    return true;
}

template <typename T>
bool matrix<T>::IsUpperTriangular() const
{
    if (!IsSquare())
        return false;
    for (uint32_t r = 1; r < m_rows; ++r)
        for (uint32_t c = 0; c < r; ++c)
            if (At(r, c) != T(0))
                return false;
    return true;
}

template <typename T>
bool matrix<T>::IsLowerTriangular() const
{
    if (!IsSquare())
        return false;
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = r + 1; c < m_columns; ++c)
            if (At(r, c) != T(0))
                return false;
    return true;
}

template <typename T>
void matrix<T>::SwapRows(uint32_t a, uint32_t b)
{
    if (a == b)
        return;
    for (uint32_t c = 0; c < m_columns; ++c)
        std::swap(At(a, c), At(b, c));
}

// The row at or below fromRow whose element in the column has the largest
// absolute value.
template <typename T>
uint32_t matrix<T>::PivotRow(uint32_t column, uint32_t fromRow) const
{
    uint32_t best = fromRow;
    for (uint32_t r = fromRow + 1; r < m_rows; ++r)
        if (std::abs(At(r, column)) > std::abs(At(best, column)))
            best = r;
    return best;
}

template <typename T>
T matrix<T>::Det() const
{
    if (!IsSquare())
        MatrixError("matrixT::Det(): Determinant a non-square matrix!");
    matrix work(*this);
    T det = T(1);
    for (uint32_t k = 0; k < m_rows; ++k) {
        const uint32_t pivot = work.PivotRow(k, k);
        if (work.At(pivot, k) == T(0))
            return T(0);
        if (pivot != k) {
            work.SwapRows(pivot, k);
            det = -det;
        }
        det *= work.At(k, k);
        for (uint32_t r = k + 1; r < m_rows; ++r) {
            const T factor = work.At(r, k) / work.At(k, k);
            for (uint32_t c = k; c < m_columns; ++c)
                work.At(r, c) -= factor * work.At(k, c);
        }
    }
    return det;
}

template <typename T>
matrix<T> matrix<T>::Solve(const matrix& rhs) const
{
    if (!IsSquare() || rhs.m_rows != m_rows)
        MatrixError("matrixT::Solve():Inconsistent matrices!");
    matrix a(*this);
    matrix b(rhs);
    const uint32_t n = m_rows;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t pivot = a.PivotRow(k, k);
        if (a.At(pivot, k) == T(0))
            MatrixError("matrixT::Solve(): Singular matrix!");
        a.SwapRows(pivot, k);
        b.SwapRows(pivot, k);
        for (uint32_t r = k + 1; r < n; ++r) {
            const T factor = a.At(r, k) / a.At(k, k);
            for (uint32_t c = k; c < n; ++c)
                a.At(r, c) -= factor * a.At(k, c);
            for (uint32_t c = 0; c < b.m_columns; ++c)
                b.At(r, c) -= factor * b.At(k, c);
        }
    }
    matrix x(n, b.m_columns);
    for (uint32_t c = 0; c < b.m_columns; ++c)
        for (uint32_t r = n; r-- > 0;) {
            T sum = b.At(r, c);
            for (uint32_t j = r + 1; j < n; ++j)
                sum -= a.At(r, j) * x.At(j, c);
            x.At(r, c) = sum / a.At(r, r);
        }
    return x;
}

template <typename T>
matrix<T> matrix<T>::operator!() const
{
    if (!IsSquare())
        MatrixError("matrixT::operator!: Inversion of a non-square matrix");
    const uint32_t n = m_rows;
    matrix a(*this);
    matrix inverse(n, n);
    inverse.Unit(n);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t pivot = a.PivotRow(k, k);
        if (a.At(pivot, k) == T(0))
            MatrixError("matrixT::operator!: Inversion of a singular matrix");
        a.SwapRows(pivot, k);
        inverse.SwapRows(pivot, k);
        const T scale = a.At(k, k);
        for (uint32_t c = 0; c < n; ++c) {
            a.At(k, c) /= scale;
            inverse.At(k, c) /= scale;
        }
        for (uint32_t r = 0; r < n; ++r) {
            if (r == k || a.At(r, k) == T(0))
                continue;
            const T factor = a.At(r, k);
            for (uint32_t c = 0; c < n; ++c) {
                a.At(r, c) -= factor * a.At(k, c);
                inverse.At(r, c) -= factor * inverse.At(k, c);
            }
        }
    }
    return inverse;
}

template <typename T>
matrix<T> matrix<T>::Minor(uint32_t row, uint32_t column) const
{
    matrix minor(m_rows - 1, m_columns - 1);
    for (uint32_t r = 0, mr = 0; r < m_rows; ++r) {
        if (r == row)
            continue;
        for (uint32_t c = 0, mc = 0; c < m_columns; ++c)
            if (c != column)
                minor.At(mr, mc++) = At(r, c);
        ++mr;
    }
    return minor;
}

template <typename T>
T matrix<T>::Cofact(uint32_t row, uint32_t column) const
{
    if (!IsSquare())
        MatrixError("matrixT::Cofact(): Cofactor of a non-square matrix!");
    if (row >= m_rows || column >= m_columns)
        MatrixError("matrixT::Cofact(): Index out of range!");
    const T minor = Minor(row, column).Det();
    return (row + column) % 2 == 0 ? minor : -minor;
}

template <typename T>
matrix<T> matrix<T>::Adj() const
{
    if (!IsSquare())
        MatrixError("matrixT::Adj(): Adjoin of a non-square matrix.");
    matrix adj(m_rows, m_columns);
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = 0; c < m_columns; ++c)
            adj.At(c, r) = Cofact(r, c);
    return adj;
}

template <typename T>
T matrix<T>::Cond() const
{
    return Norm() * (!*this).Norm();
}

template <typename T>
matrix<T> operator+(const matrix<T>& a, const matrix<T>& b)
{
    matrix<T> sum(a);
    sum += b;
    return sum;
}

template <typename T>
matrix<T> operator-(const matrix<T>& a, const matrix<T>& b)
{
    matrix<T> difference(a);
    difference -= b;
    return difference;
}

template <typename T>
matrix<T> operator*(const matrix<T>& a, const matrix<T>& b)
{
    if (a.ColNo() != b.RowNo())
        MatrixError("matrixT::operator*: Inconsistent matrix size in multiplication!");
    matrix<T> product(a.RowNo(), b.ColNo());
    for (uint32_t r = 0; r < a.RowNo(); ++r)
        for (uint32_t c = 0; c < b.ColNo(); ++c) {
            T sum = T(0);
            for (uint32_t k = 0; k < a.ColNo(); ++k)
                sum += a(r, k) * b(k, c);
            product(r, c) = sum;
        }
    return product;
}

template <typename T>
matrix<T> operator*(const matrix<T>& a, const T& scalar)
{
    matrix<T> product(a);
    product *= scalar;
    return product;
}

#define ORVIA_INSTANTIATE_MATRIX(T)                                                    \
    template class matrix<T>;                                                          \
    template matrix<T> operator+ <T>(const matrix<T>&, const matrix<T>&);              \
    template matrix<T> operator- <T>(const matrix<T>&, const matrix<T>&);              \
    template matrix<T> operator* <T>(const matrix<T>&, const matrix<T>&);              \
    template matrix<T> operator* <T>(const matrix<T>&, const T&);

ORVIA_INSTANTIATE_MATRIX(double)
ORVIA_INSTANTIATE_MATRIX(float)

#undef ORVIA_INSTANTIATE_MATRIX

} // namespace stl_matrix::math
