#pragma once

// CMyFontEffect: one entry of a window's font and effect table: the logical
// font and the effect parameters that characters with this font id are drawn
// with. Characters refer to an entry by its 16-bit key; equal pairs share one
// entry (see CMyDisplayData::FontIdFor).

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

class CArchive;

class CMyFontEffect
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    CMyFontEffect();
    CMyFontEffect(const LOGFONTA& font, const EFFPAR& effects);

    // The same font byte for byte and the same effects (identity included).
    bool Matches(const LOGFONTA& font, const EFFPAR& effects) const;

    // uint32 version 1, the 60-byte logical font, the 3,680-byte effect
    // record, and the bitmap font's name when one is attached (re-attached on
    // load through the process's map of bitmap fonts, when it holds the name).
    void Serialize(CArchive& ar);

    LOGFONTA m_font;
    EFFPAR m_effects;
};
