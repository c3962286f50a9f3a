#include "output/effectsboard/VexoClipBoardObject.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"

namespace orvia {

QString CVexoClipBoardObject::GetName() const
{
    return GetVexoObjectName(kClipObjectType);
}

} // namespace orvia
