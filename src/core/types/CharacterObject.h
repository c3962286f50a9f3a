#pragma once

// CCharacterObject: the text object of one 3D character: its glyph ids (a
// given id replaces the glyph that the character code would choose), its
// advance, and the vertical, legacy, version and font-size-method settings.

#include "core/types/TextObject.h"

#include <cstdint>
#include <memory>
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
};
