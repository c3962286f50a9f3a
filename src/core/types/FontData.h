#pragma once

// CFontData: a font as the 3D text code chooses it: the enumerated logical
// font and the text metrics that font enumeration reported for it. The face
// name is the named object's name, so font data orders by face name.

#include "core/types/FontRecords.h"
#include "core/types/NamedObject.h"

#include <cstdint>
#include <memory>

class CFontData : public CNamedObject
{
    ORVIA_DECLARE_DYNAMIC(CFontData)

public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 126;

    CFontData();
    // Takes the face name from the logical font (at most 32 bytes, up to the
    // first NUL).
    CFontData(const orvia::EnumLogFontA& elf, const orvia::NewTextMetricA& ntm);
    CFontData(const CFontData&) = default;
    CFontData& operator=(const CFontData&) = default;
    ~CFontData() override;

    std::unique_ptr<CNamedObject> Duplicate() const override;

    // The face name's characters.
    const char* GetName() const { return m_strName.c_str(); }
    orvia::EnumLogFontA* GetEnumLogFont() { return &m_EnumLogFont; }
    const orvia::EnumLogFontA* GetEnumLogFont() const { return &m_EnumLogFont; }
    // A copy of the logical font.
    orvia::LogFontA FDLogFont() const { return m_EnumLogFont.elfLogFont; }
    orvia::NewTextMetricA* GetTextMetricsA() { return &m_TextMetrics; }
    const orvia::NewTextMetricA* GetTextMetricsA() const { return &m_TextMetrics; }
    // The em square in font design units.
    uint32_t GetEMSquare() const { return m_TextMetrics.ntmSizeEM; }

    // Whether the logical fonts are the same: every number equal and the face
    // names equal apart from letter case (as font names are matched).
    bool SameLogFont(const CFontData& other) const;
    bool SameLogFont(const orvia::LogFontA& logFont) const;
    // Whether the text metrics are the same in every field.
    bool SameNTM(const orvia::NewTextMetricA& ntm) const;

    // The logical font from which glyph outlines are read: this font at its em
    // square size (height -em square), at its natural width, upright, without
    // underline or strike-out, so that outlines come in font design units.
    // The font's own height stays when the metrics give no em square.
    orvia::LogFontA CreateConstructionFont() const;

private:
    orvia::EnumLogFontA m_EnumLogFont;
    [[maybe_unused]] uint32_t m_nReserved = 0;
    orvia::NewTextMetricA m_TextMetrics;
};
