#include "templates3d/Templates3dRegistration.h"

#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"

namespace orvia {

void RegisterTemplates3dPrimitives()
{
    CCharacterPrimitive::RegisterType();
    C3DTemplate::RegisterType();
}

} // namespace orvia
