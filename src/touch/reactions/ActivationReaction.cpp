#include "touch/reactions/ActivationReaction.h"

#include "events/chain/EventText.h"
#include "platform/archive/Archive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

namespace orvia::touch {

CActivationReaction::CActivationReaction(CSceneGraph* owner) : CReaction(kKindActivation), m_owner(owner) {}

CActivationReaction::CActivationReaction(const CActivationReaction& other)
    : CReaction(kKindActivation), automation::IActivationReaction()
{
    std::lock_guard lock(other.m_namesLock);
    m_owner = other.m_owner;
    for (const QString& name : other.m_names)
        AddTransition(name);
}

CActivationReaction::~CActivationReaction()
{
    m_alive->Detach();
}

void CActivationReaction::SetOwner(CSceneGraph* owner)
{
    std::lock_guard lock(m_namesLock);
    m_owner = owner;
}

CSceneGraph* CActivationReaction::GetOwner() const
{
    std::lock_guard lock(m_namesLock);
    return m_owner;
}

bool CActivationReaction::AddTransition(const QString& name)
{
    std::lock_guard lock(m_namesLock);
    if (name.isEmpty() || m_names.contains(name, Qt::CaseSensitive))
        return false;
    m_names.append(name);
    return true;
}

bool CActivationReaction::RemoveTransition(const QString& name)
{
    std::lock_guard lock(m_namesLock);
    if (name.isEmpty())
        return false;
    return m_names.removeOne(name);
}

QStringList CActivationReaction::Transitions() const
{
    std::lock_guard lock(m_namesLock);
    return m_names;
}

std::unique_ptr<automation::IReaction> CActivationReaction::Clone() const
{
    return std::make_unique<CActivationReaction>(*this);
}

void CActivationReaction::Execute()
{
    QStringList names;
    CSceneGraph* owner = nullptr;
    {
        std::lock_guard lock(m_namesLock);
        names = m_names;
        owner = m_owner;
    }
    if (!owner)
        return;
    // An animation being exported renders its frames off line: a touch
    // does not change what it records.
    if (const ISceneOutput* output = owner->GetFrameBuffer(); output && output->IsExporting())
        return;
    owner->SetActiveTransform(names);
}

void CActivationReaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const QStringList names = Transitions();
        ar << static_cast<uint32_t>(names.size());
        for (const QString& name : names)
            events::WriteText(ar, name);
        return;
    }
    uint32_t count = 0;
    ar >> count;
    // Each name is at least one byte: a count larger than the data ends
    // in the archive's end-of-file exception, never in a large allocation.
    QStringList names;
    for (uint32_t i = 0; i < count; ++i)
        names.append(events::ReadText(ar));
    std::lock_guard lock(m_namesLock);
    m_names = std::move(names);
}

} // namespace orvia::touch
