#pragma once

// CMeshTriangle: one triangle of a mesh, as three vertex indices and three
// normal indices into the mesh's vertex and normal arrays, with a flag word.
// CMeshTriangleArray: growable array of them (a 32-bit word precedes the
// element pointer).

#include "core/types/GeometryArray.h"

#include <cstdint>

class CMeshTriangle
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 86;

    static constexpr uint32_t kSmooth = 0x1;
    // The surface a triangle belongs to (0 Face, 1 Bevels, 2 Sides), when its
    // maker says: kSurfaceKnown set and the surface in kSurfaceBits.
    static constexpr uint32_t kSurfaceKnown = 0x100;
    static constexpr uint32_t kSurfaceBits = 0x600;
    static constexpr int32_t kSurfaceShift = 9;

    CMeshTriangle() = default;
    CMeshTriangle(uint16_t v0, uint16_t v1, uint16_t v2, uint16_t n0, uint16_t n1, uint16_t n2)
        : m_nVertex{v0, v1, v2}, m_nNormal{n0, n1, n2}
    {
    }
    CMeshTriangle(const CMeshTriangle&) = default;
    CMeshTriangle& operator=(const CMeshTriangle&) = default;
    virtual ~CMeshTriangle() {}

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsSmooth() const { return m_dwFlags & kSmooth; }
    void SetSmooth() { m_dwFlags |= kSmooth; }
    void ClearSmooth() { m_dwFlags &= ~kSmooth; }
    // The surface the maker gave, or -1 when it gave none.
    int32_t GetSurface() const
    {
        return (m_dwFlags & kSurfaceKnown) ? static_cast<int32_t>((m_dwFlags & kSurfaceBits) >> kSurfaceShift) : -1;
    }
    // 0 to 2; any other value forgets the surface.
    void SetSurface(int32_t surface)
    {
        m_dwFlags &= ~(kSurfaceKnown | kSurfaceBits);
        if (surface >= 0 && surface <= 2)
            m_dwFlags |= kSurfaceKnown | (static_cast<uint32_t>(surface) << kSurfaceShift);
    }
    void SetFlags(uint32_t flags) { m_dwFlags = flags; }

    // The first of the three vertex (normal) indices; the other two follow it.
    uint16_t* GetVertexArray() { return m_nVertex; }
    const uint16_t* GetVertexArray() const { return m_nVertex; }
    uint16_t* GetNormalArray() { return m_nNormal; }
    const uint16_t* GetNormalArray() const { return m_nNormal; }

private:
    uint32_t m_dwFlags = 0;
    uint16_t m_nVertex[3] = {0, 0, 0};
    uint16_t m_nNormal[3] = {0, 0, 0};
};

class CMeshTriangleArray : public TGeometryArray<CMeshTriangle, true>
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 87;
};
