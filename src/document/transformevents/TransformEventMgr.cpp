// CTransformEventMgr: the map of a scene's transitions, the special
// transitions, renaming, and what the scene asks through ITransformEvents.

#include "document/transformevents/TransformEventMgr.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "core/strings/StringConversions.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

#include <array>
#include <new>

namespace {

const QString kDefault = QStringLiteral("Default");

const std::array<QString, 5>& SpecialNames()
{
    static const std::array<QString, 5> names = {kDefault, QStringLiteral("Update In"),
                                                 QStringLiteral("Update Out"), QStringLiteral("Effect In"),
                                                 QStringLiteral("Effect Out")};
    return names;
}

// The kind of a special name (0 to 4), -1 for any other name.
int32_t SpecialKindOf(const QString& name)
{
    const auto& names = SpecialNames();
    for (std::size_t kind = 0; kind < names.size(); ++kind) {
        if (names[kind] == name)
            return static_cast<int32_t>(kind);
    }
    return -1;
}

// The scene document's change hint for the set of transitions.
constexpr uint32_t kHintTransitionsChanged = 22;

} // namespace

CTransformEventMgr::CTransformEventMgr(CSceneGraph* scene)
    : m_scene(scene), m_activeName(kDefault), m_playName(kDefault)
{
    RefreshSpecialEvents(false);
}

CTransformEventMgr::~CTransformEventMgr()
{
    // The GPI inputs of the scene's transitions are released with them.
    RemoveAll();
}

std::string CTransformEventMgr::Key(const QString& name)
{
    return WideToAnsi(name);
}

CTransformEvent* CTransformEventMgr::Find(const QString& name) const
{
    const auto it = m_events.find(Key(name));
    return it == m_events.end() ? nullptr : it->second.get();
}

CTransformEvent* CTransformEventMgr::FindOrCreateEvent(const QString& name, bool create, bool reserve)
{
    if (name.isEmpty())
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const std::string key = Key(name);
    const auto it = m_events.find(key);
    if (it != m_events.end()) {
        if (it->second)
            return it->second.get();
        // A reserved name gets its event now; this call still answers null.
        if (!reserve)
            it->second = std::make_unique<CTransformEvent>(name);
        return nullptr;
    }
    if (!create)
        return nullptr;
    try {
        auto event = reserve ? nullptr : std::make_unique<CTransformEvent>(name);
        CTransformEvent* made = event.get();
        m_events.emplace(key, std::move(event));
        return made;
    } catch (const std::bad_alloc&) {
        CTimelineDoc::ShowMessage(QStringLiteral("Could not insert event into Transform Map!"));
        return nullptr;
    }
}

CTransformEvent* CTransformEventMgr::AddEvent(const QString& name, const CTransformEvent* source, bool replace)
{
    CTransformEvent* event = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        event = FindOrCreateEvent(name, false, false);
        if (event && !replace)
            return nullptr;
        if (!event)
            event = FindOrCreateEvent(name, true, false);
        if (!event)
            return nullptr;
        if (source)
            event->CopyFrom(*source);
        RefreshSpecialsLocked();
    }
    if (event->GetGPI() != -1)
        event->AssignGPI(m_scene);
    NotifyChanged();
    return event;
}

CTransformEvent* CTransformEventMgr::CopyEvent(const QString& newName, const QString& sourceName, bool replace)
{
    CTransformEvent* source = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        source = Find(sourceName);
    }
    return source ? AddEvent(newName, source, replace) : nullptr;
}

bool CTransformEventMgr::RemoveEvent(const QString& name)
{
    std::unique_ptr<CTransformEvent> removed;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        const auto it = m_events.find(Key(name));
        if (it == m_events.end())
            return false;
        removed = std::move(it->second);
        m_events.erase(it);
        RefreshSpecialsLocked();
    }
    if (removed)
        removed->ReleaseGPI(m_scene);
    return true;
}

void CTransformEventMgr::RemoveAll()
{
    EventMap removed;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        removed.swap(m_events);
        m_activeName = kDefault;
        m_playName = kDefault;
        RefreshSpecialsLocked();
    }
    for (auto& entry : removed) {
        if (entry.second)
            entry.second->ReleaseGPI(m_scene);
    }
}

bool CTransformEventMgr::RenameEvent(const QString& oldName, const QString& newName)
{
    if (newName.isEmpty() || newName == oldName)
        return false;
    CTransformEvent* event = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        if (m_events.count(Key(newName)) != 0)
            return false;
        const auto it = m_events.find(Key(oldName));
        if (it == m_events.end())
            return false;
        std::unique_ptr<CTransformEvent> moved = std::move(it->second);
        m_events.erase(it);
        event = moved.get();
        if (event) {
            for (CNode* node : event->Nodes())
                node->RenameTransformation(oldName, newName);
            event->ReleaseGPI(m_scene);
            event->SetName(newName);
        }
        m_events.emplace(Key(newName), std::move(moved));
        if (m_activeName == oldName)
            m_activeName = newName;
        if (m_playName == oldName)
            m_playName = newName;
        RefreshSpecialsLocked();
    }
    if (event && event->GetGPI() != -1)
        event->AssignGPI(m_scene);
    return true;
}

bool CTransformEventMgr::GetNextEventName(QString& name, const CNode* node) const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    auto it = name.isEmpty() ? m_events.begin() : m_events.upper_bound(Key(name));
    for (; it != m_events.end(); ++it) {
        if (node && !(it->second && it->second->ContainsNode(node)))
            continue;
        name = AnsiToWide(it->first);
        return true;
    }
    return false;
}

CTransformEvent* CTransformEventMgr::SpecialOf(int32_t kind) const
{
    if (kind == 0)
        return Find(kDefault);
    if (kind < kUpdateIn || kind > kEffectOut)
        return nullptr;
    CTransformEvent* special = m_special[kind];
    return special ? special : Find(SpecialNames()[static_cast<std::size_t>(kind)]);
}

CTransformEvent* CTransformEventMgr::GetEventForName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const int32_t kind = SpecialKindOf(name);
    return kind >= 0 ? SpecialOf(kind) : Find(name);
}

QString CTransformEventMgr::GetEventName(const QString& name) const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const CTransformEvent* event = GetEventForName(name);
    return event ? event->GetName() : QString();
}

CTransformEvent* CTransformEventMgr::GetSpecialEvent(int32_t kind) const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return SpecialOf(kind);
}

void CTransformEventMgr::SetSpecialEvent(int32_t kind, const QString& name)
{
    if (kind < kUpdateIn || kind > kEffectOut)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    m_special[kind] = Find(name);
}

void CTransformEventMgr::AssignRoleAndNotify(int32_t kind, const QString& name)
{
    if (kind < kUpdateIn || kind > kEffectOut)
        return;
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        CTransformEvent* before = m_special[kind];
        m_special[kind] = Find(name);
        changed = m_special[kind] != before;
    }
    if (changed && (kind == kUpdateIn || kind == kUpdateOut))
        NotifyChanged();
}

void CTransformEventMgr::RefreshSpecialEvents(bool notify)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        RefreshSpecialsLocked();
    }
    if (notify)
        NotifyChanged();
}

void CTransformEventMgr::RefreshSpecialsLocked()
{
    for (int32_t kind = kUpdateIn; kind <= kEffectOut; ++kind)
        m_special[kind] = Find(SpecialNames()[static_cast<std::size_t>(kind)]);
}

bool CTransformEventMgr::HasEvents() const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return !m_events.empty();
}

int32_t CTransformEventMgr::GetEventCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return static_cast<int32_t>(m_events.size());
}

QString CTransformEventMgr::GetActiveName() const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return m_activeName;
}

QString CTransformEventMgr::GetPlayName() const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return m_playName;
}

void CTransformEventMgr::SetPlayName(const QString& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    m_playName = name;
}

void CTransformEventMgr::NotifyChanged() const
{
    if (!m_scene)
        return;
    orvia::ISceneDocument* document = m_scene->GetDocument();
    if (document && document->GetCurrentScene() == m_scene)
        document->UpdateAllViews(kHintTransitionsChanged, nullptr);
}

// ---------------------------------------------------------------------------
// orvia::ITransformEvents

QString CTransformEventMgr::GetTransformSetName() const
{
    return GetActiveName();
}

bool CTransformEventMgr::HasEvent(const QString& name) const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    return Find(name) != nullptr;
}

bool CTransformEventMgr::AddNode(const QString& name, CNode* node)
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    CTransformEvent* event = FindOrCreateEvent(name, true, false);
    if (!event)
        event = Find(name);
    if (!event || !node)
        return false;
    event->AddNode(node);
    return true;
}

bool CTransformEventMgr::RemoveNode(const QString& name, CNode* node)
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    CTransformEvent* event = Find(name);
    return event && event->RemoveNode(node);
}

void CTransformEventMgr::RemoveNodeFromAll(CNode* node)
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    for (auto& entry : m_events) {
        if (entry.second)
            entry.second->RemoveNode(node);
    }
}

bool CTransformEventMgr::EventHoldsNode(const QString& name, const CNode* node) const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const CTransformEvent* event = Find(name);
    return event && event->ContainsNode(node);
}

CNode* CTransformEventMgr::GetNextNode(const QString& name, const CNode* after, bool) const
{
    // Both of the scene's walks (its node map and its render set) cover
    // every node of the transition; only the editors use the selected list.
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const CTransformEvent* event = Find(name);
    return event ? event->GetNextNode(after) : nullptr;
}

QString CTransformEventMgr::GetRoleEventName(int32_t kind) const
{
    if (kind < kUpdateIn || kind > kEffectOut)
        return {};
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    const CTransformEvent* event = m_special[kind];
    return event ? event->GetName() : QString();
}

QStringList CTransformEventMgr::GetEventNames() const
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    QStringList names;
    for (const auto& entry : m_events)
        names.append(AnsiToWide(entry.first));
    return names;
}

bool CTransformEventMgr::MarkEventFired(const QString& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
    CTransformEvent* event = Find(name);
    return event && event->MarkFired();
}
