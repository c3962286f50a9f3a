#include "events/kinds/PBESaveAsActivation.h"

#include "events/chain/EventKinds.h"
#include "events/chain/EventText.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"

#include <cmath>

CPBESaveAsActivation::CPBESaveAsActivation(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kSaveAsActivation, transformation)
{
}

bool CPBESaveAsActivation::AddTransition(const QString& name)
{
    if (name.isEmpty() || m_names.contains(name)) {
        return false;
    }
    m_names.append(name);
    return true;
}

bool CPBESaveAsActivation::RemoveTransition(const QString& name)
{
    return !name.isEmpty() && m_names.removeOne(name);
}

void CPBESaveAsActivation::StartHold()
{
    CTransformation* transformation = GetTransformation();
    if (!transformation) {
        return;
    }
    if (!transformation->IsPaused() && std::isfinite(m_hold)) {
        transformation->SetPause(CTransformationPlayState::kPauseTimed, static_cast<int32_t>(std::trunc(m_hold)));
    }
    // Held until the pause ends; the events node then processes this key
    // frame again and the event activates.
    transformation->GetPlayState().HoldEvent(this);
    m_holdDone = true;
}

void CPBESaveAsActivation::Serialize(CArchive& ar)
{
    SerializeCommon(ar);
    if (ar.IsStoring()) {
        ar << kVersion << static_cast<int32_t>(m_names.size());
        for (const QString& name : m_names) {
            orvia::events::WriteText(ar, name);
        }
        ar << m_hold;
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    m_names.clear();
    if (version < kVersion) {
        AddTransition(orvia::events::ReadText(ar));
        return;
    }
    const int32_t count = orvia::archive::ReadLong(ar);
    for (int32_t i = 0; i < count; ++i) {
        AddTransition(orvia::events::ReadText(ar));
    }
    ar >> m_hold;
}

QString CPBESaveAsActivation::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kSaveAsActivation);
}

bool CPBESaveAsActivation::Fire()
{
    CSceneGraph* scene = GetScene();
    if (!scene || !GetOutput() || !IsOffline()) {
        return true;
    }
    if (m_hold > 0.0F && !m_holdDone) {
        StartHold();
        return true;
    }
    scene->SetActiveTransform(m_names);
    m_holdDone = false;
    return true;
}
