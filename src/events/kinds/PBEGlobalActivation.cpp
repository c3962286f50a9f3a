#include "events/kinds/PBEGlobalActivation.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

namespace {

constexpr int32_t kPackedMatchVersion = 2;
constexpr int32_t kSingleMatchVersion = 1;

} // namespace

CPBEGlobalActivation::CPBEGlobalActivation(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kGlobalActivation, transformation)
{
}

void CPBEGlobalActivation::Serialize(CArchive& ar)
{
    SerializeCommon(ar);
    if (ar.IsStoring()) {
        const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(transitionMatch)) << 16)
            | static_cast<uint16_t>(descriptionMatch);
        ar << kVersion;
        orvia::events::WriteText(ar, description);
        orvia::events::WriteText(ar, transition);
        ar << packed << static_cast<int32_t>(allOutputs ? 1 : 0);
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    description = orvia::events::ReadText(ar);
    transition = orvia::events::ReadText(ar);
    if (version == kSingleMatchVersion) {
        descriptionMatch = static_cast<int16_t>(orvia::archive::ReadLong(ar));
        transitionMatch = 0;
    } else if (version == kPackedMatchVersion) {
        const uint32_t packed = orvia::archive::ReadDword(ar);
        descriptionMatch = static_cast<int16_t>(packed & 0xFFFFu);
        transitionMatch = static_cast<int16_t>(packed >> 16);
    }
    allOutputs = orvia::archive::ReadLong(ar) != 0;
}

QString CPBEGlobalActivation::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kGlobalActivation);
}

bool CPBEGlobalActivation::Fire()
{
    CSceneGraph* scene = GetScene();
    orvia::ISceneOutput* output = GetOutput();
    auto* host = orvia::Service<orvia::IPlaybackEventHost>();
    if (!scene || !scene->IsRunning(true, false) || !output || IsOffline() || !host) {
        return false;
    }
    const bool answer =
        host->ActivateGlobalTransition(*output, allOutputs, description, transition, descriptionMatch, transitionMatch);
    return !allOutputs && answer;
}
