// CAdvncdTextFXDlg on a 3D template: the template keeps its own in and out
// records, counts the characters of its lines for the frames the effects
// need, and keys its glyph nodes with the records the dialog applies.

#include "ui/effectdialogs/AdvncdTextFXDlg.h"

#include "templates3d/template/Template3D.h"

#include <cstring>
#include <type_traits>

namespace {

// The dialog's record and the template's are the same 288 stored bytes.
static_assert(sizeof(CAdvncdTextFXDlg::Params) == sizeof(TextFXParams));
static_assert(std::is_trivially_copyable_v<CAdvncdTextFXDlg::Params> && std::is_trivially_copyable_v<TextFXParams>);

TextFXParams ToTemplateRecord(const CAdvncdTextFXDlg::Params& record)
{
    TextFXParams copy = TextFXParams::Defaults();
    std::memcpy(&copy, &record, sizeof copy);
    return copy;
}

void FromTemplateRecord(const TextFXParams& record, CAdvncdTextFXDlg::Params* copy)
{
    std::memcpy(copy, &record, sizeof record);
}

} // namespace

bool CAdvncdTextFXDlg::ReadTemplateRecords(Params* in, Params* out) const
{
    if (!m_template->HasTextEffects()) {
        return false;
    }
    TextFXParams kept[2] = {TextFXParams::Defaults(), TextFXParams::Defaults()};
    int32_t present = 0;
    if (!m_template->GetTextEffects(&kept[0], &kept[1], &present)) {
        return false;
    }
    FromTemplateRecord(kept[0], in);
    FromTemplateRecord(kept[1], out);
    return true;
}

void CAdvncdTextFXDlg::CountTemplateRows(int32_t* maxChars, int32_t* rows) const
{
    int32_t current = 0;
    m_template->CountTextEffectCharacters(&current, maxChars, rows);
}

void CAdvncdTextFXDlg::ApplyToTemplate()
{
    const TextFXParams in = ToTemplateRecord(m_in);
    const TextFXParams out = ToTemplateRecord(m_out);
    m_template->ApplyTextEffects(&in, &out);
}
