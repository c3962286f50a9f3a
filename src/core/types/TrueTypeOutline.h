#pragma once

// The TrueType outline records in which the glyph reader hands over a glyph
// as it is stored in the font: TTPoint (one outline point), TTContour (one
// closed contour) and TTGlyph (the glyph's contours, bounds and where its data
// lies in the font's glyph table).
//
// Contours and glyphs refer to arrays they do not own (the reader's buffers);
// copying a record copies the pointer.

#include <cstdint>

class TTPoint
{
public:
    TTPoint() = default;
    TTPoint(uint8_t quadraticResolution, int16_t type, int16_t px, int16_t py)
        : m_nQuadraticResolution(quadraticResolution), m_nType(type), m_nX(px), m_nY(py)
    {
    }

    uint8_t GetQuadraticResolution() const { return m_nQuadraticResolution; }
    void SetQuadraticResolution(uint8_t resolution) { m_nQuadraticResolution = resolution; }
    // Stores the low byte.
    void SetQuadraticResolution(uint16_t resolution)
    {
        m_nQuadraticResolution = static_cast<uint8_t>(resolution & 0xFF);
    }
    int16_t GetType() const { return m_nType; }
    void SetType(int16_t type) { m_nType = type; }
    int16_t GetX() const { return m_nX; }
    void SetX(int16_t px) { m_nX = px; }
    int16_t GetY() const { return m_nY; }
    void SetY(int16_t py) { m_nY = py; }

private:
    uint8_t m_nQuadraticResolution = 0;
    int16_t m_nType = 0;
    int16_t m_nX = 0;
    int16_t m_nY = 0;
};

static_assert(sizeof(TTPoint) == 8);

class TTContour
{
public:
    TTContour() = default;
    TTContour(uint16_t pointCount, TTPoint* points) : m_nPointCount(pointCount), m_pPoints(points) {}

    uint16_t GetPointCount() const { return m_nPointCount; }
    TTPoint* GetPoints() const { return m_pPoints; }

private:
    uint16_t m_nPointCount = 0;
    TTPoint* m_pPoints = nullptr;
};

class TTGlyph
{
public:
    static constexpr uint32_t kComposite = 0x1;
    static constexpr uint32_t kDefined = 0x2;

    TTGlyph() = default;
    TTGlyph(int16_t contourCount, TTContour* contours) : m_nContourCount(contourCount), m_pContours(contours) {}

    int16_t GetContourCount() const { return m_nContourCount; }
    TTContour* GetContours() const { return m_pContours; }
    uint32_t GetFlags() const { return m_dwFlags; }

    uint32_t IsComposite() const { return m_dwFlags & kComposite; }
    void SetComposite() { m_dwFlags |= kComposite; }
    void ClearComposite() { m_dwFlags &= ~kComposite; }
    uint32_t IsDefined() const { return m_dwFlags & kDefined; }
    void SetDefined() { m_dwFlags |= kDefined; }
    void ClearDefined() { m_dwFlags &= ~kDefined; }

    int32_t GetLength() const { return m_nLength; }
    void SetLength(int32_t length) { m_nLength = length; }
    int32_t GetOffset() const { return m_nOffset; }
    void SetOffset(int32_t offset) { m_nOffset = offset; }
    int16_t GetXMax() const { return m_nXMax; }
    void SetXMax(int16_t v) { m_nXMax = v; }
    int16_t GetXMin() const { return m_nXMin; }
    void SetXMin(int16_t v) { m_nXMin = v; }
    int16_t GetYMax() const { return m_nYMax; }
    void SetYMax(int16_t v) { m_nYMax = v; }
    int16_t GetYMin() const { return m_nYMin; }
    void SetYMin(int16_t v) { m_nYMin = v; }

private:
    int16_t m_nContourCount = 0;
    TTContour* m_pContours = nullptr;
    uint32_t m_dwFlags = 0;
    int32_t m_nLength = 0;
    int32_t m_nOffset = 0;
    int16_t m_nXMax = 0;
    int16_t m_nXMin = 0;
    int16_t m_nYMax = 0;
    int16_t m_nYMin = 0;
};
