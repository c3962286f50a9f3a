#pragma once

// TGeometryArray: the growable array behind the geometry records' arrays
// (CSVectorArray, CMeshTriangleArray, VertexArray, TTPolyContourArray,
// VertexIndexArray, VertexIndexPolygonArray).
//
// It keeps a pointer to one contiguous block of elements, a 32-bit element
// count, the capacity and the growth step, in that order; with kLeadingWord
// a 32-bit word precedes them. Indices are 32-bit ints. The element accessors
// check no index: i must lie in 0 to GetSize() - 1 for every access except
// SetAtGrow, which grows the array to reach i.
//
// Growth: the capacity grows by the growth step, or, while the step is 0, by
// an eighth of the current size, at least 4 and at most 1024 elements. New
// elements are value-initialised. A negative size or index is ignored; a
// size beyond the 32-bit range throws std::length_error.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace orvia::detail {

struct NoLeadingWord
{
};

} // namespace orvia::detail

template <typename T, bool kLeadingWord = false>
class TGeometryArray
{
public:
    using value_type = T;

    TGeometryArray() = default;
    TGeometryArray(const TGeometryArray& other) { CopyFrom(other); }
    TGeometryArray(TGeometryArray&& other) noexcept { Swap(other); }
    TGeometryArray& operator=(const TGeometryArray& other)
    {
        if (this != &other) {
            TGeometryArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    TGeometryArray& operator=(TGeometryArray&& other) noexcept
    {
        if (this != &other) {
            TGeometryArray moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }
    ~TGeometryArray() { Release(); }

    int32_t GetSize() const { return m_nSize; }
    int32_t GetUpperBound() const { return m_nSize - 1; }
    // Empties the array and frees its block; keeps the growth step.
    void RemoveAll() { SetSize(0, -1); }

    T GetAt(int32_t i) const { return m_pData[Checked(i)]; }
    T operator[](int32_t i) const { return m_pData[Checked(i)]; }
    T& ElementAt(int32_t i) { return m_pData[Checked(i)]; }
    T& operator[](int32_t i) { return m_pData[Checked(i)]; }
    T* GetElement(int32_t i) { return m_pData + Checked(i); }
    const T* GetElement(int32_t i) const { return m_pData + Checked(i); }
    void SetAt(int32_t i, const T& element) { m_pData[Checked(i)] = element; }

    // Appends the element; returns its index.
    int32_t Add(const T& element)
    {
        const int32_t index = m_nSize;
        SetAtGrow(index, element);
        return index;
    }

    // Sets the element count to newSize, value-initialising new elements and
    // destroying the ones cut off; newSize 0 frees the block. A growth step of
    // -1 keeps the current step.
    void SetSize(int32_t newSize, int32_t growBy = -1)
    {
        if (growBy >= 0)
            m_nGrowBy = growBy;
        if (newSize < 0)
            return;
        if (newSize == 0) {
            Release();
            return;
        }
        if (newSize <= m_nMaxSize) {
            if (newSize > m_nSize)
                std::uninitialized_value_construct(m_pData + m_nSize, m_pData + newSize);
            else
                std::destroy(m_pData + newSize, m_pData + m_nSize);
            m_nSize = newSize;
            return;
        }
        int64_t step = m_nGrowBy;
        if (step == 0)
            step = std::clamp<int64_t>(m_nSize / 8, 4, 1024);
        const int64_t capacity =
            std::min<int64_t>(std::max<int64_t>(newSize, int64_t(m_nMaxSize) + step),
                              std::numeric_limits<int32_t>::max());
        T* block = std::allocator<T>().allocate(static_cast<std::size_t>(capacity));
        if constexpr (std::is_nothrow_move_constructible_v<T>) {
            std::uninitialized_move(m_pData, m_pData + m_nSize, block);
        } else {
            try {
                std::uninitialized_copy(m_pData, m_pData + m_nSize, block);
            } catch (...) {
                std::allocator<T>().deallocate(block, static_cast<std::size_t>(capacity));
                throw;
            }
        }
        try {
            std::uninitialized_value_construct(block + m_nSize, block + newSize);
        } catch (...) {
            std::destroy(block, block + m_nSize);
            std::allocator<T>().deallocate(block, static_cast<std::size_t>(capacity));
            throw;
        }
        Release();
        m_pData = block;
        m_nSize = newSize;
        m_nMaxSize = static_cast<int32_t>(capacity);
    }

    // Stores the element at index i, growing the array when i lies past the
    // end. The element may be one of this array's own: it is copied before
    // the block moves.
    void SetAtGrow(int32_t i, const T& element)
    {
        if (i < 0)
            return;
        if (i < m_nSize) {
            m_pData[i] = element;
            return;
        }
        if (i == std::numeric_limits<int32_t>::max())
            throw std::length_error("geometry array too large");
        T copy(element);
        SetSize(i + 1, -1);
        m_pData[i] = std::move(copy);
    }

    // The contiguous block (null while the array is empty).
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }
    int32_t GetGrowBy() const { return m_nGrowBy; }

private:
    int32_t Checked(int32_t i) const
    {
        assert(i >= 0 && i < m_nSize);
        return i;
    }

    void Release()
    {
        if (m_pData) {
            std::destroy(m_pData, m_pData + m_nSize);
            std::allocator<T>().deallocate(m_pData, static_cast<std::size_t>(m_nMaxSize));
        }
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
    }

    void CopyFrom(const TGeometryArray& other)
    {
        m_nGrowBy = other.m_nGrowBy;
        if (other.m_nSize == 0)
            return;
        T* block = std::allocator<T>().allocate(static_cast<std::size_t>(other.m_nSize));
        try {
            std::uninitialized_copy(other.m_pData, other.m_pData + other.m_nSize, block);
        } catch (...) {
            std::allocator<T>().deallocate(block, static_cast<std::size_t>(other.m_nSize));
            throw;
        }
        m_pData = block;
        m_nSize = other.m_nSize;
        m_nMaxSize = other.m_nSize;
    }

    void Swap(TGeometryArray& other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nMaxSize, other.m_nMaxSize);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }

    [[no_unique_address]] std::conditional_t<kLeadingWord, int32_t, orvia::detail::NoLeadingWord>
        m_nLeadingWord{};
    T* m_pData = nullptr;
    int32_t m_nSize = 0;
    int32_t m_nMaxSize = 0;
    int32_t m_nGrowBy = 0;
};
