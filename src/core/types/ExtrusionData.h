#pragma once

// ExtrusionData: the settings with which a text object's glyph outlines are
// extruded: the corners (depth, location, style), the curve smoothness, the
// extrusion depth, flags for corner scaling and texturing, and how often a
// texture repeats across the object.

#include <cstdint>

class ExtrusionData
{
public:
    static constexpr uint32_t kScaleCorners = 0x1;
    static constexpr uint32_t kTexture = 0x2;
    static constexpr uint32_t kScaleTextureWithObject = 0x4;

    ExtrusionData() = default;
    ExtrusionData(const ExtrusionData&) = default;
    ExtrusionData& operator=(const ExtrusionData&) = default;
    ~ExtrusionData() = default;

    float GetCornerDepth() const { return m_fCornerDepth; }
    void SetCornerDepth(float depth) { m_fCornerDepth = depth; }
    int32_t GetCornerLocation() const { return m_nCornerLocation; }
    void SetCornerLocation(int32_t location) { m_nCornerLocation = location; }
    int32_t GetCornerStyle() const { return m_nCornerStyle; }
    void SetCornerStyle(int32_t style) { m_nCornerStyle = style; }
    uint32_t GetCurveSmoothness() const { return m_nCurveSmoothness; }
    void SetCurveSmoothness(uint32_t smoothness) { m_nCurveSmoothness = smoothness; }
    // The extrusion depth (0 for flat text).
    double GetDepth() const { return m_dDepth; }
    void SetDepth(double depth) { m_dDepth = depth; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t ShouldScaleCorners() const { return m_dwFlags & kScaleCorners; }
    void SetScaleCorners() { m_dwFlags |= kScaleCorners; }
    void ClearScaleCorners() { m_dwFlags &= ~kScaleCorners; }
    uint32_t ShouldTexture() const { return m_dwFlags & kTexture; }
    void SetTexture() { m_dwFlags |= kTexture; }
    void ClearTexture() { m_dwFlags &= ~kTexture; }
    uint32_t ShouldScaleTextureWithObject() const { return m_dwFlags & kScaleTextureWithObject; }
    void SetScaleTextureWithObject() { m_dwFlags |= kScaleTextureWithObject; }
    void ClearScaleTextureWithObject() { m_dwFlags &= ~kScaleTextureWithObject; }

    float GetTextureRepeat() const { return m_fTextureRepeat; }
    void SetTextureRepeat(float repeat) { m_fTextureRepeat = repeat; }

private:
    float m_fCornerDepth = 0.0f;
    int32_t m_nCornerLocation = 0;
    int32_t m_nCornerStyle = 0;
    uint32_t m_nCurveSmoothness = 0;
    double m_dDepth = 0.0;
    uint32_t m_dwFlags = 0;
    float m_fTextureRepeat = 1.0f;
};
