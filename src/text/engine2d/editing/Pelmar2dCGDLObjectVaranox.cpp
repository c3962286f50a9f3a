// CPelmar2dCGDLObject: entries of the legacy character translation library.

#include "text/engine2d/editing/Pelmar2dCGDLObject.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"

#include <algorithm>
#include <cmath>

namespace e2d = orvia::engine2d;

namespace {

constexpr int32_t kEditTyping = 1;   // the undo code of typing
constexpr int32_t kMaxEmPixels = 4096;
constexpr int32_t kMaxIndent = 1 << 20;

// The current pair changed by a format block (see CVaranoxRecord).
void ApplyFormat(const int32_t* w, LOGFONTA& font, EFFPAR& effects)
{
    if (w[1] > 0)
        font.lfHeight = -std::min(w[1], kMaxEmPixels);
    font.lfWidth = std::clamp(w[2], 0, kMaxEmPixels);
    if (w[3] > 0)
        font.lfWeight = std::clamp(w[3], 100, 900);
    font.lfItalic = w[4] ? 1 : 0;
    font.lfUnderline = w[5] ? 1 : 0;
    effects.faceColor = e2d::RgbOf(static_cast<uint32_t>(w[6]));
    effects.transparency = std::clamp(w[7], 0, 100);
    effects.faceAlphaComplement = 0;
    effects.faceHasTexture = 0;
    effects.faceHasRamp = 0;
    if (w[8] < 0) {
        effects.edgeCount = 0;
    } else {
        effects.edgeCount = std::max(effects.edgeCount, 1);
        effects.edgeType[0] = std::clamp(w[8], 0, 3);
        effects.edgeSize[0] = w[9];
        effects.edgeColor[0] = e2d::RgbOf(static_cast<uint32_t>(w[10]));
        effects.edgeTransparency[0] = w[11];
        effects.edgeAngle[0] = ((w[12] % 360) + 360) % 360;
        effects.edgeHasTexture[0] = 0;
        effects.edgeHasRamp[0] = 0;
    }
    effects.kerning = std::clamp(w[13], -kMaxEmPixels, kMaxEmPixels);
    effects.softness = std::clamp(w[14], 0, 100);
    effects.Validate();
}

} // namespace

bool CPelmar2dCGDLObject::AddVaranox(uint32_t argument, const CVaranoxRecord* record)
{
    if (!record && argument == 0)
        return false;
    CVaranoxRecord entry = record ? *record : CVaranoxRecord();
    entry.marker = 0;
    EditScope scope = BeginEdit(kEditTyping);
    bool changed = false;
    LOGFONTA font = m_caret.font;
    EFFPAR effects = m_caret.effects;
    int32_t legacyFont = -1;
    if (entry.format) {
        ApplyFormat(entry.format, font, effects);
        legacyFont = entry.format[0];
    }
    if (entry.layout >= 0) {
        effects.leading = std::clamp(entry.lineSpacing, -kMaxEmPixels, kMaxEmPixels);
        if (entry.size > 0.0f && std::isfinite(entry.size))
            font.lfHeight = -std::clamp(static_cast<int32_t>(std::lround(entry.size)), 1, kMaxEmPixels);
    }
    SetFont(font);
    SetEff(effects);

    if (!InTemplate()) {
        ClampCaret();
        if (entry.takeX) {
            m_caret.column = ColumnAtX(m_caret.row, m_data.TextRect().left + entry.positionX);
            m_caret.hasAnchor = false;
        }
        if (entry.newLine) {
            ClearSelection();
            if (SplitRow()) {
                CMyElementRow* row = m_data.GetRow(m_caret.row);
                row->SetIndents(std::clamp(entry.positionY, 0, kMaxIndent), std::clamp(entry.lineWords[0], 0, kMaxIndent));
                if (entry.lineWords[1] >= e2d::kJustifyLeft && entry.lineWords[1] <= e2d::kJustifyFull)
                    row->SetJustification(entry.lineWords[1]);
                if (entry.lineWords[2] >= 0)
                    row->SetPriority(0, entry.lineWords[2]);
                entry.marker = 1;
                changed = true;
            }
        }
        if (entry.layout >= 0) {
            CMyElementRow* row = m_data.GetRow(m_caret.row);
            if (entry.justification >= e2d::kJustifyLeft && entry.justification <= e2d::kJustifyFull)
                row->SetJustification(entry.justification);
            if (entry.layoutWords[0] > 0)
                m_data.SetTabSpacing(std::min(entry.layoutWords[0], kMaxIndent));
            row->SetIndents(entry.layoutWords[1] >= 0 ? std::min(entry.layoutWords[1], kMaxIndent) : row->IndentStart(),
                            entry.layoutWords[2] >= 0 ? std::min(entry.layoutWords[2], kMaxIndent) : row->IndentEnd());
            changed = true;
        }
        if (changed) {
            m_data.Touch();
            m_data.Layout();
        }
    }
    if (argument != 0 && argument <= 0x10FFFF && !(argument >= 0xD800 && argument <= 0xDFFF)) {
        if (HandleChar(CMyCharObj::ToTypedCode(static_cast<char32_t>(argument)))) {
            changed = true;
            // The legacy font index rides in the character's variant word.
            CMyElementObj* typed = CurrentElement();
            if (legacyFont >= 0 && typed && typed->Kind() == e2d::kElementCharacter)
                static_cast<CMyCharObj*>(typed)->SetFontVariant(static_cast<uint16_t>(legacyFont & 0xFFFF));
        }
    }
    m_lastVaranox = entry;
    m_lastVaranox.format = nullptr;   // the block belongs to the caller
    EndEdit(scope);
    return changed;
}
