#include "events/kinds/PBEMacro.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

CPBEMacro::CPBEMacro(CTransformation* transformation) : CPlaybackEvent(orvia::events::kMacro, transformation) {}

QString CPBEMacro::ExpandedText() const
{
    QString text = macroText;
    const CSceneGraph* scene = GetScene();
    if (scene && scene->HasSceneElements()) {
        text.replace(QLatin1String(kSceneIndexPlaceholder), QString::number(scene->GetSerial()));
    }
    return text;
}

void CPBEMacro::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
        orvia::events::WriteText(ar, firstText);
        orvia::events::WriteText(ar, secondText);
        orvia::events::WriteText(ar, macroText);
        SerializeCommon(ar);
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    firstText = orvia::events::ReadText(ar);
    secondText = orvia::events::ReadText(ar);
    macroText = orvia::events::ReadText(ar);
    if (version >= kVersion) {
        SerializeCommon(ar);
    }
}

QString CPBEMacro::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kMacro);
}

bool CPBEMacro::Fire()
{
    if (!GetOutput()) {
        return false;
    }
    const bool exporting = IsExporting();
    if (IsOffline() && !exporting) {
        return false;
    }
    auto* host = orvia::Service<orvia::IPlaybackEventHost>();
    if (!host) {
        return false;
    }
    const CNode* node = GetNode();
    const QString transition = GetTransformation() ? GetTransformation()->GetName() : QString();
    CLogger::Instance().Log(1, "Main", "Firing macro event for %s in transition %s",
                            node ? node->GetName().c_str() : "", transition.toUtf8().constData());
    host->RunMacro(ExpandedText(), exporting);
    return true;
}
