// CTransformEventMgr: activating a transition (by event, by name, the play
// transition, by hot key), with the fallback transition ("<None>" unless
// the operator chose another) for the nodes outside it (on the canvas only), "Effect Out" on output sending the scene
// out through its play item, and the activation log line.

#include "document/transformevents/TransformEventMgr.h"

#include "document/transformevents/FallbackTransition.h"
#include "document/transformevents/TransformEvent.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ScenePlayEntry.h"

namespace {

const QString kDefaultTransition = QStringLiteral("Default");
const QString kEffectOutTransition = QStringLiteral("Effect Out");

} // namespace

void CTransformEventMgr::ApplyFallbackTransition(const CTransformEvent& activated)
{
    const QString fallbackName = orvia::FallbackTransitionName();
    const CTransformEvent* fallback = Find(fallbackName);
    if (!fallback || fallback == &activated)
        return;
    for (CNode* node : fallback->Nodes()) {
        if (activated.ContainsNode(node))
            continue;
        try {
            node->SetActiveTransformation(fallbackName);
        } catch (...) {
            // The other nodes still switch.
        }
    }
}

void CTransformEventMgr::LogActivation(const QString& name) const
{
    CLogger& log = CLogger::Instance();
    if (!log.IsEnabled() || !m_scene || !m_scene->HasSceneElements())
        return;
    const QByteArray transition = name.toUtf8();
    const QByteArray file = m_scene->GetMessageName().toUtf8();
    log.Log(1, "OSG", "Activating Transition %s in %s (%s)", transition.constData(), file.constData(),
            m_scene->IsOnOutput() ? "output" : "canvas");
}

bool CTransformEventMgr::SendsSceneOut(const CTransformEvent& event) const
{
    // "Effect Out" on output takes the scene off through its going out,
    // which starts the transition again once nothing is pending.
    if (!m_scene || event.GetName() != GetEventName(kEffectOutTransition))
        return false;
    orvia::IScenePlayEntry* entry = m_scene->GetPlayEntry();
    if (!entry || entry->IsEffectIdle())
        return false;
    entry->SetPlayState(0, false);
    return true;
}

bool CTransformEventMgr::Activate(CTransformEvent* event)
{
    if (!event)
        return false;
    const bool fieldRendering = m_scene && m_scene->UsesFieldRendering();
    if (fieldRendering && SendsSceneOut(*event))
        return true;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    // An output shows only the transitions it is asked for.
    if (!fieldRendering)
        ApplyFallbackTransition(*event);
    if (!event->Activate())
        return false;
    m_activeName = event->GetName();
    LogActivation(m_activeName);
    return true;
}

bool CTransformEventMgr::ActivateByName(const QString& name)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    CTransformEvent* event = Find(name);
    return event && Activate(event);
}

bool CTransformEventMgr::ActivatePlayTransition(bool onlyPlay)
{
    const bool played = ActivateByName(GetPlayName());
    if (onlyPlay)
        return played;
    if (m_scene) {
        const QString pending = m_scene->GetStoredTransformName();
        if (!pending.isEmpty() && pending != kDefaultTransition)
            ActivateByName(pending);
    }
    CTransformEvent* effectIn = GetSpecialEvent(kEffectIn);
    return effectIn ? Activate(effectIn) : played;
}

QStringList CTransformEventMgr::FindEventsByKey(uint32_t key, bool shift, bool control, bool alt) const
{
    QStringList matching;
    if (key > 0xFFFFu)
        return matching;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    for (const auto& entry : m_events) {
        if (entry.second && entry.second->MatchesHotKey(static_cast<uint16_t>(key), control, alt, shift))
            matching.append(entry.second->GetName());
    }
    return matching;
}

bool CTransformEventMgr::ActivateByHotKey(uint16_t scanCode, bool ctrl, bool alt, bool shift)
{
    const QStringList matching = FindEventsByKey(scanCode, shift, ctrl, alt);
    // Through the scene (outside this manager's lock: the scene takes its
    // own lock first), which defers the activation while the scene plays.
    for (const QString& name : matching) {
        if (m_scene)
            m_scene->ActivateTransform(name, CSceneGraph::kRefreshViews);
        else
            ActivateByName(name);
    }
    return !matching.isEmpty();
}

void CTransformEventMgr::ReactivateTransformSet()
{
    ActivateByName(GetActiveName());
}
