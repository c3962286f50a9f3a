#pragma once

// CVertexArray: a block of vertices of five floats each (x, y, z, s, t)
// that a text block map keeps for its blocks. The sizing constructor
// allocates the capacity; the count says how many are filled.

#include <cstdint>
#include <memory>

class CVertexArray
{
public:
    static constexpr uint32_t kFloatsPerVertex = 5;
    // The largest capacity the sizing constructor accepts (vertices).
    static constexpr uint32_t kMaxCapacity = 1u << 22;

    CVertexArray() = default;
    // Allocates `capacity` vertices (clamped to kMaxCapacity), none filled.
    explicit CVertexArray(uint32_t capacity);
    CVertexArray(const CVertexArray&) = delete;
    CVertexArray& operator=(const CVertexArray&) = delete;
    virtual ~CVertexArray();

    uint32_t Capacity() const { return m_nCapacity; }
    uint32_t Count() const { return m_nCount; }
    // Sets the filled count (at most the capacity).
    void SetCount(uint32_t count);
    float* Data() { return m_pData.get(); }
    const float* Data() const { return m_pData.get(); }

private:
    uint32_t m_nCapacity = 0;
    uint32_t m_nCount = 0;
    std::unique_ptr<float[]> m_pData;
};
