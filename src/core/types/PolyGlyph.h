#pragma once

// Polygonised glyph outlines: TTPolyGlyph holds the vertices of all its
// contours in one VertexArray; each TTPolyContour names its run of that array
// (first and last vertex index and count) and points at the array.
// TTPolyContourArray: growable array of contours.

#include "core/types/GeometryArray.h"
#include "core/types/Vertex.h"

#include <cstdint>

class TTPolyContour
{
public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kClockwise = 0x2;

    TTPolyContour() = default;
    TTPolyContour(const TTPolyContour&) = default;
    TTPolyContour& operator=(const TTPolyContour&) = default;
    ~TTPolyContour() = default;

    int32_t GetFirstVertexIndex() const { return m_nFirstVertexIndex; }
    void SetFirstVertexIndex(int32_t index) { m_nFirstVertexIndex = index; }
    int32_t GetLastVertexIndex() const { return m_nLastVertexIndex; }
    void SetLastVertexIndex(int32_t index) { m_nLastVertexIndex = index; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsActive() const { return m_dwFlags & kActive; }
    void SetActive() { m_dwFlags |= kActive; }
    void ClearActive() { m_dwFlags &= ~kActive; }
    // Clockwise winding.
    uint32_t IsClockwise() const { return m_dwFlags & kClockwise; }
    void SetClockwise() { m_dwFlags |= kClockwise; }
    void ClearClockwise() { m_dwFlags &= ~kClockwise; }

    int32_t GetVertexCount() const { return m_nVertexCount; }
    void SetVertexCount(int32_t count) { m_nVertexCount = count; }
    // The vertex array the indices refer to (not owned).
    VertexArray* GetVerticies() const { return m_pVerticies; }
    void SetVerticies(VertexArray* vertices) { m_pVerticies = vertices; }

    int32_t GetInnerContourCount() const { return m_nInnerContourCount; }
    void IncrementInnerContourCount() { ++m_nInnerContourCount; }
    void ClearInnerContourCount() { m_nInnerContourCount = 0; }

private:
    int32_t m_nFirstVertexIndex = 0;
    uint32_t m_dwFlags = 0;
    int32_t m_nLastVertexIndex = 0;
    int32_t m_nVertexCount = 0;
    VertexArray* m_pVerticies = nullptr;
    int32_t m_nInnerContourCount = 0;
};

class TTPolyContourArray : public TGeometryArray<TTPolyContour>
{
};

class TTPolyGlyph
{
public:
    static constexpr uint32_t kComposite = 0x1;
    static constexpr uint32_t kDefined = 0x2;

    TTPolyGlyph() = default;
    // Copies take their own vertex array; contours that referred to the
    // source's array refer to the copy's.
    TTPolyGlyph(const TTPolyGlyph& other);
    TTPolyGlyph& operator=(const TTPolyGlyph& other);
    ~TTPolyGlyph() = default;

    // The vertices of all contours.
    VertexArray& GetVerticies() { return m_Verticies; }
    const VertexArray& GetVerticies() const { return m_Verticies; }

    int32_t GetContourCount() const { return m_nContourCount; }
    void SetContourCount(int32_t count) { m_nContourCount = count; }
    TTPolyContourArray& GetContours() { return m_Contours; }
    const TTPolyContourArray& GetContours() const { return m_Contours; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsComposite() const { return m_dwFlags & kComposite; }
    void SetComposite() { m_dwFlags |= kComposite; }
    void ClearComposite() { m_dwFlags &= ~kComposite; }
    uint32_t IsDefined() const { return m_dwFlags & kDefined; }
    void SetDefined() { m_dwFlags |= kDefined; }
    void ClearDefined() { m_dwFlags &= ~kDefined; }

    int32_t GetTotalPointCount() const { return m_nTotalPointCount; }
    void SetTotalPointCount(int32_t count) { m_nTotalPointCount = count; }

    float GetXMax() const { return m_fXMax; }
    void SetXMax(float v) { m_fXMax = v; }
    float GetXMin() const { return m_fXMin; }
    void SetXMin(float v) { m_fXMin = v; }
    float GetYMax() const { return m_fYMax; }
    void SetYMax(float v) { m_fYMax = v; }
    float GetYMin() const { return m_fYMin; }
    void SetYMin(float v) { m_fYMin = v; }
    float GetWidth() const { return m_fXMax - m_fXMin; }
    float GetHeight() const { return m_fYMax - m_fYMin; }

private:
    void RebaseContours(const VertexArray* from);

    VertexArray m_Verticies;
    int32_t m_nContourCount = 0;
    TTPolyContourArray m_Contours;
    uint32_t m_dwFlags = 0;
    int32_t m_nReserved0 = 0;
    int32_t m_nTotalPointCount = 0;
    int32_t m_nReserved1 = 0;
    float m_fXMax = 0.0f;
    float m_fXMin = 0.0f;
    float m_fYMax = 0.0f;
    float m_fYMin = 0.0f;
};
