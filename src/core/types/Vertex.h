#pragma once

// Vertex: one vertex of a polygonised glyph outline: its point, the normal to
// use when the "use this normal" flag is set, and flags that tell how the
// vertex came about. VertexArray: growable array of them.

#include "core/types/GeometryArray.h"
#include "core/types/Vector.h"

#include <cstdint>

class Vertex
{
public:
    static constexpr uint32_t kUseThisNormal = 0x1;
    static constexpr uint32_t kApproximate = 0x2;
    static constexpr uint32_t kInterior = 0x4;

    // Clears the flags; the point and the normal start at (0, 0, 0).
    Vertex() = default;
    explicit Vertex(const CVector& point) : m_vPoint(point) {}
    Vertex(const Vertex&) = default;
    Vertex& operator=(const Vertex&) = default;

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t ShouldUseThisNormal() const { return m_dwFlags & kUseThisNormal; }
    void SetUseThisNormal() { m_dwFlags |= kUseThisNormal; }
    void ClearUseThisNormal() { m_dwFlags &= ~kUseThisNormal; }
    uint32_t IsApproximate() const { return m_dwFlags & kApproximate; }
    void SetApproximate() { m_dwFlags |= kApproximate; }
    void ClearApproximate() { m_dwFlags &= ~kApproximate; }
    uint32_t IsInterior() const { return m_dwFlags & kInterior; }
    void SetInterior() { m_dwFlags |= kInterior; }
    void ClearInterior() { m_dwFlags &= ~kInterior; }

    CVector GetPoint() const { return m_vPoint; }
    void SetPoint(const CVector& point) { m_vPoint = point; }
    CVector GetNormal() const { return m_vNormal; }
    void SetNormal(const CVector& normal) { m_vNormal = normal; }

private:
    [[maybe_unused]] int32_t m_nReserved0 = 0;
    [[maybe_unused]] int32_t m_nReserved1 = 0;
    uint32_t m_dwFlags = 0;
    CVector m_vPoint;
    CVector m_vNormal;
};

class VertexArray : public TGeometryArray<Vertex>
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 85;
};
