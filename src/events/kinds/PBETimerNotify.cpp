#include "events/kinds/PBETimerNotify.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"

CPBETimerNotify::CPBETimerNotify(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kTimer, transformation)
{
}

void CPBETimerNotify::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << action;
        orvia::events::WriteText(ar, text);
        SerializeCommon(ar);
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    action = orvia::archive::ReadLong(ar);
    text = orvia::events::ReadText(ar);
    if (version >= kVersion) {
        SerializeCommon(ar);
    }
}

QString CPBETimerNotify::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kTimer);
}

bool CPBETimerNotify::Fire()
{
    CSceneGraph* scene = GetScene();
    if (!scene) {
        return true;
    }
    if (auto* host = orvia::Service<orvia::IPlaybackEventHost>()) {
        host->RunClockTimerActions(*scene, action);
    }
    return true;
}
