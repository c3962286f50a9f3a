#include "plugins/properties/CurrentPropertyManager.h"

#include "automation/ports/AlternatePropertyManager.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneDocument.h"

namespace orvia::plugins {

CPropertyManager* AlternatePropertyManager()
{
    automation::IAlternatePropertyManager* holder = automation::AlternatePropertyManagerHolder();
    return holder ? dynamic_cast<CPropertyManager*>(holder->GetAlternatePropertyManager()) : nullptr;
}

CPropertyManager* CurrentPropertyManager()
{
    if (CPropertyManager* alternate = AlternatePropertyManager()) {
        return alternate;
    }
    ISceneDocument* document = Service<ISceneDocument>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    return scene ? dynamic_cast<CPropertyManager*>(scene->GetPropertyManager()) : nullptr;
}

} // namespace orvia::plugins
