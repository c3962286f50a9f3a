#include "events/kinds/PBEActivation.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/graph/SceneGraph.h"

CPBEActivation::CPBEActivation(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kActivation, transformation)
{
}

bool CPBEActivation::AddTransition(const QString& name)
{
    if (name.isEmpty() || m_names.contains(name)) {
        return false;
    }
    m_names.append(name);
    return true;
}

bool CPBEActivation::RemoveTransition(const QString& name)
{
    return !name.isEmpty() && m_names.removeOne(name);
}

void CPBEActivation::Serialize(CArchive& ar)
{
    SerializeCommon(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_names.size());
        for (const QString& name : m_names) {
            orvia::events::WriteText(ar, name);
        }
        return;
    }
    // Names one at a time: a count larger than the data ends in endOfFile.
    const int32_t count = orvia::archive::ReadLong(ar);
    for (int32_t i = 0; i < count; ++i) {
        AddTransition(orvia::events::ReadText(ar));
    }
}

QString CPBEActivation::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kActivation);
}

bool CPBEActivation::Fire()
{
    CSceneGraph* scene = GetScene();
    if (!scene || (IsOffline() && !IsExporting())) {
        return false;
    }
    scene->SetActiveTransform(m_names);
    return true;
}

void CPBEActivation::GetDescription(QString& text) const
{
    text = GetTypeName();
    if (!m_names.isEmpty()) {
        text += QStringLiteral(" (") + m_names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
}
