#include "events/kinds/PBEFrameNotify.h"

#include "events/chain/EventKinds.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"

#include <atomic>

namespace {

constexpr int32_t kStoredMarkWord = 8;
constexpr int32_t kStoredIdWord = 9;

std::atomic<int32_t> g_nextNotifyId{1};

} // namespace

CPBEFrameNotify::CPBEFrameNotify(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kFrameNotify, transformation), m_id(g_nextNotifyId.fetch_add(1))
{
}

bool CPBEFrameNotify::SetNotifyId(int32_t id)
{
    m_id = id;
    return true;
}

void CPBEFrameNotify::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SetParameter(kStoredMarkWord, 1);
        SetParameter(kStoredIdWord, m_id);
    }
    SerializeCommon(ar);
    if (!ar.IsStoring() && GetParameter(kStoredIdWord) != 0) {
        m_id = GetParameter(kStoredIdWord);
    }
}

QString CPBEFrameNotify::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kFrameNotify);
}

bool CPBEFrameNotify::Fire()
{
    if (auto* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(kFrameNotifyEvent, orvia::Variant::FromI4(m_id));
    }
    if (IsOffline()) {
        return false;
    }
    CSceneGraph* scene = GetScene();
    const CNode* node = GetNode();
    auto* host = orvia::Service<orvia::IPlaybackEventHost>();
    if (scene && scene->HasSceneElements() && host) {
        const orvia::IScenePlayEntry* entry = scene->GetPlayEntry();
        host->ReportFrameNotify(entry ? entry->GetMessageFilePath() : QString(),
                                node ? QString::fromStdString(node->GetName()) : QString(), static_cast<uint16_t>(m_id));
    }
    return false;
}
