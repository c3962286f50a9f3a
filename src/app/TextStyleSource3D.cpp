#include "app/TextStyleSource3D.h"

#include "core/types/FontData.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"

namespace orvia {

bool CTextStyleSource3D::ReadTextStyle(CPrimitive& primitive, LOGFONTA& font, EFFPAR& effects)
{
    if (primitive.GetTypeId() == ptype::Template3D) {
        const auto& source = static_cast<const C3DTemplate&>(primitive);
        font = source.GetDefaultFont();
        effects = source.GetEffectRecord();
        return true;
    }
    if (primitive.GetTypeId() != ptype::Character3D)
        return false;
    const auto& character = static_cast<const CCharacterPrimitive&>(primitive);
    const C3DTemplate* owner = character.FindTemplate();
    const CFontData* data = character.GetFontData();
    if (!owner || !data)
        return false;
    font = data->FDLogFont();
    effects = owner->GetEffectRecord();
    return true;
}

} // namespace orvia
