#include "events/kinds/PBEUpdateDBLink.h"

#include "events/chain/EventKinds.h"
#include "events/ports/PlaybackEventHost.h"
#include "scene/graph/SceneGraph.h"

CPBEUpdateDBLink::CPBEUpdateDBLink(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kUpdateDBLink, transformation)
{
}

QString CPBEUpdateDBLink::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kUpdateDBLink);
}

bool CPBEUpdateDBLink::Fire()
{
    CSceneGraph* scene = GetScene();
    if (!scene || !GetOutput()) {
        return true;
    }
    if (IsOffline()) {
        return false;
    }
    auto* host = orvia::Service<orvia::IPlaybackEventHost>();
    if (scene->IsRunning(true, false) && host) {
        host->RefreshDatabaseLinks(*scene);
    }
    return true;
}
