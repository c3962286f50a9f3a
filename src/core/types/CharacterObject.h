#pragma once

// CCharacterObject: the text object of one 3D character: the text whose
// glyph it shows (the bytes of its character code), its glyph ids (a given
// id replaces the glyph that the character code would choose), its advance,
// its scale value (the factor by which drawing and boxes scale the mesh),
// and the vertical, legacy, version and font-size-method settings. The mesh
// (CMeshObject) is the extruded glyph; its element count is its number of
// triangles (geometry exists only when it is above 0).

#include "core/types/TextObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCharacterObject : public CTextObject
{
    ORVIA_DECLARE_DYNAMIC(CCharacterObject)

public:
    CCharacterObject();
    CCharacterObject(const CCharacterObject&) = default;
    CCharacterObject& operator=(const CCharacterObject&) = default;
    ~CCharacterObject() override;

    std::unique_ptr<CNamedObject> Duplicate() const override;

    // SetText flags: a glyph id was given (the glyph-id list chooses the glyph).
    static constexpr int32_t kTextGlyphIdGiven = 4;
    // The text's bytes (Windows-1252, or the lead and trail bytes of a
    // double-byte code) and how it was set; a new text marks the geometry invalid.
    void SetText(const std::string& bytes, int32_t flags);
    const std::string& GetText() const { return m_strText; }
    int32_t GetTextSetFlags() const { return m_nTextSetFlags; }

    // The factor by which drawing and boxes (true) or the advance (false)
    // scale the mesh; 1 until it is set.
    double GetScaleValue(bool forDrawing) const { return forDrawing ? m_dScaleValue : m_dAdvanceScale; }
    void SetScaleValue(double drawing, double advance)
    {
        m_dScaleValue = drawing;
        m_dAdvanceScale = advance;
    }

    // The number of triangles of the mesh.
    int32_t GetMeshElementCount() const { return GetTriangles()->GetSize(); }

    float GetAdvanceWidth() const { return m_fAdvanceWidth; }
    float GetAdvanceHeight() const { return m_fAdvanceHeight; }
    // Set by whoever builds the mesh, in the mesh's units.
    void SetAdvance(float width, float height)
    {
        m_fAdvanceWidth = width;
        m_fAdvanceHeight = height;
    }

    void Vertical(int32_t vertical) { m_nVertical = vertical; }
    int32_t Vertical() const { return m_nVertical; }
    int32_t Legacy() const { return m_nLegacy; }
    void Legacy(int32_t legacy) { m_nLegacy = legacy; }
    uint32_t Version() const { return m_nVersion; }
    void Version(uint32_t version) { m_nVersion = version; }
    // Non-zero: font sizes follow the em square; 0: the older cell-height rule.
    int32_t FontSizeNewMethod() const { return m_nFontSizeMethod; }
    void FontSizeNewMethod(int32_t method) { m_nFontSizeMethod = method; }

    // The glyph id at an index, or 0 when there is none there.
    uint16_t GetGlyphID(int32_t index) const;
    int32_t GetGlyphIdCount() const { return static_cast<int32_t>(m_glyphIds.size()); }
    void ClearGlyphIds() { m_glyphIds.clear(); }
    void AddGlyphId(uint16_t glyphId) { m_glyphIds.push_back(glyphId); }

private:
    float m_fAdvanceWidth = 0.0f;
    float m_fAdvanceHeight = 0.0f;
    [[maybe_unused]] int32_t m_nReserved0 = 0;
    [[maybe_unused]] int32_t m_nReserved1 = 0;
    int32_t m_nVertical = 0;
    std::vector<uint16_t> m_glyphIds;
    int32_t m_nLegacy = 0;
    uint32_t m_nVersion = 0;
    int32_t m_nFontSizeMethod = 0;
    std::string m_strText;
    int32_t m_nTextSetFlags = 0;
    double m_dScaleValue = 1.0;
    double m_dAdvanceScale = 1.0;
};
