#include "events/kinds/PBENetworkActivation.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/graph/SceneGraph.h"

namespace {

constexpr std::array<const char*, 3> kTargetNames{"FBALL", "FB1", "FB2"};

} // namespace

CPBENetworkActivation::CPBENetworkActivation(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kNetworkActivation, transformation)
{
}

QString CPBENetworkActivation::GetTargetName() const
{
    if (targetIndex < 0 || targetIndex >= static_cast<int32_t>(kTargetNames.size())) {
        return {};
    }
    return QString::fromLatin1(kTargetNames[static_cast<size_t>(targetIndex)]);
}

void CPBENetworkActivation::GetAddress(QString& text) const
{
    const QChar separator(u'\\');
    text = QStringLiteral("\\\\") + host + separator + GetTargetName() + separator + message + separator + transition;
}

void CPBENetworkActivation::SetTargetByName(const QString& name)
{
    for (size_t i = 0; i < kTargetNames.size(); ++i) {
        if (name == QLatin1String(kTargetNames[i])) {
            targetIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

void CPBENetworkActivation::Serialize(CArchive& ar)
{
    SerializeCommon(ar);
    if (ar.IsStoring()) {
        ar << targetIndex;
        orvia::events::WriteText(ar, host);
        orvia::events::WriteText(ar, message);
        orvia::events::WriteText(ar, transition);
        return;
    }
    targetIndex = orvia::archive::ReadLong(ar);
    host = orvia::events::ReadText(ar);
    message = orvia::events::ReadText(ar);
    transition = orvia::events::ReadText(ar);
}

QString CPBENetworkActivation::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kNetworkActivation);
}

bool CPBENetworkActivation::Fire()
{
    CSceneGraph* scene = GetScene();
    auto* service = orvia::Service<orvia::IPlaybackEventHost>();
    if (!scene || !scene->IsRunning(true, false) || !GetOutput() || IsOffline() || !service) {
        return false;
    }
    QString address;
    GetAddress(address);
    service->QueueNetworkTransition(address);
    return false;
}
