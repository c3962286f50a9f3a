#pragma once

// CGlyph: a glyph as the geometry code keeps it for drawing: its face
// polygons (index lists over the glyph's mesh), the size of its outline data
// and its glyph metrics. A glyph marked invalid reports no metrics.

#include "core/types/FontRecords.h"
#include "core/types/VertexIndexPolygon.h"

#include <cstdint>

class CGlyph
{
public:
    static constexpr uint32_t kInvalid = 0x1;

    uint32_t GetDataSize() const { return m_nDataSize; }
    void SetDataSize(uint32_t size) { m_nDataSize = size; }

    VertexIndexPolygonArray* GetFacePolygons() { return &m_FacePolygons; }
    const VertexIndexPolygonArray* GetFacePolygons() const { return &m_FacePolygons; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsInvalid() const { return m_dwFlags & kInvalid; }
    void SetInvalid() { m_dwFlags |= kInvalid; }
    void ClearInvalid() { m_dwFlags &= ~kInvalid; }

    const orvia::GlyphMetrics& GetGlyphMetrics() const { return m_Metrics; }
    void SetGlyphMetrics(const orvia::GlyphMetrics& metrics) { m_Metrics = metrics; }

    // The cell increments and the black box; 0 while the glyph is invalid.
    int32_t GetAdvanceWidth() const { return IsInvalid() ? 0 : m_Metrics.gmCellIncX; }
    int32_t GetAdvanceHeight() const { return IsInvalid() ? 0 : m_Metrics.gmCellIncY; }
    uint32_t GetBlackBoxWidth() const { return IsInvalid() ? 0 : m_Metrics.gmBlackBoxX; }
    uint32_t GetBlackBoxHeight() const { return IsInvalid() ? 0 : m_Metrics.gmBlackBoxY; }

private:
    uint32_t m_nDataSize = 0;
    VertexIndexPolygonArray m_FacePolygons;
    uint32_t m_dwFlags = 0;
    orvia::GlyphMetrics m_Metrics;
};
