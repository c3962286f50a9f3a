// CTemplateTextProxy: the place and the picture of single characters of
// the field, for a client that lays graphics over the text. Rectangles are
// in canvas pixels from the field's origin in its window.

#include "automation/textproxies/TemplateTextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/CharacterProxy.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"

#include <cmath>

namespace orvia::automation {

namespace {

// A display-unit length in pixels at a scale, rounded up.
int32_t FieldOriginPixels(int32_t units, double scale)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(units) * scale));
}

} // namespace

CMyCharObj* CTemplateTextProxy::FieldCharacter(CLegacyRowBased& field, int32_t index, CLegacyRow** row)
{
    if (index < 0)
        return nullptr;
    int32_t before = 0;
    for (int32_t r = 0; r < field.RowCount(); ++r) {
        CLegacyRow* candidate = field.GetRow(r, false);
        const int32_t entries = candidate ? candidate->EntryCount() : 0;
        if (index < before + entries) {
            CLegacyRowEntry* entry = candidate->EntryAt(index - before);
            *row = candidate;
            return entry ? entry->GetCharacter() : nullptr;
        }
        before += entries;
    }
    return nullptr;
}

std::array<int32_t, 4> CTemplateTextProxy::FieldCharacterRect(CMyCharObj& character, CWindow2D& window,
                                                               const CLegacyRowBased& field)
{
    std::array<int32_t, 4> rect = CCharacterProxy::PixelRect(character, window);
    // Relative to the field: its origin in the window comes off.
    if (const CLegacy2DElement* element = field.Element()) {
        const auto scales = CCharacterProxy::DisplayScales(window);
        const auto origin = element->GetRect();
        const int32_t dx = FieldOriginPixels(origin.left, scales[0]);
        const int32_t dy = FieldOriginPixels(origin.top, scales[1]);
        rect = {rect[0] - dx, rect[1] - dy, rect[2] - dx, rect[3] - dy};
    }
    return rect;
}

CDispatchObject* CTemplateTextProxy::GetCharsRect(int32_t index)
{
    return RunMember(this, "CTextProxy::GetCharsRect",
                     EntryLine("CTextProxy::GetCharsRect", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* rect = nullptr;
                         m_target.Reach([&] {
                             CLegacyRowBased* field = Field();
                             CLegacyRow* row = nullptr;
                             CMyCharObj* character = FieldCharacter(*field, index, &row);
                             if (!character)
                                 return;
                             const auto r = FieldCharacterRect(*character, *Window(), *field);
                             rect = new CRectProxy(r[0], r[1], r[2], r[3]);
                         });
                         return rect;
                     });
}

CDispatchObject* CTemplateTextProxy::CharacterData(int32_t index)
{
    return RunMember(this, "CTextProxy::GetCharsData",
                     EntryLine("CTextProxy::GetCharsData", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* data = nullptr;
                         m_target.Reach([&] {
                             CLegacyRowBased* field = Field();
                             CWindow2D* window = Window();
                             CLegacyRow* row = nullptr;
                             CMyCharObj* character = FieldCharacter(*field, index, &row);
                             if (!character)
                                 return;
                             const auto rect = FieldCharacterRect(*character, *window, *field);
                             // The descent is measured in the window, where the
                             // row's base line lies.
                             const int32_t bottom = CCharacterProxy::PixelRect(*character, *window)[3];
                             const int32_t descent =
                                 CCharacterProxy::DescentBelow(bottom, static_cast<double>(row->BaselineY()), *window);
                             // The glyph may be missing: the proxy is made without one.
                             CDispatchObject* glyph = CCharacterProxy::DrawGlyph(*character, *window);
                             data = new CCharacterProxy(character, window, glyph, static_cast<int32_t>(character->Code()),
                                                        rect, descent);
                         });
                         return data;
                     });
}

} // namespace orvia::automation
