#include "document/undo/UndoList.h"

#include "document/undo/UndoHost.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <iterator>

bool IsUndoEventOnRunningScene(const CUndoEvent& event)
{
    CNode* node = event.GetNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    return scene && scene->IsRunning(false, false);
}

namespace {

void LogStep(const char* verb, const CUndoEvent& event)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(3, "Main", "%s\"%s\"", verb, event.GetName().toUtf8().constData());
}

} // namespace

CUndoList::CUndoList(orvia::IUndoHost* host) : m_host(host), m_position(m_events.end()) {}

CUndoList::~CUndoList()
{
    m_clearMask = kCategoryAll;
    Clear(true);
    m_events.clear();
}

orvia::IUndoHost* CUndoList::Host() const
{
    return m_host ? m_host : orvia::Service<orvia::IUndoHost>();
}

void CUndoList::MarkModified(CUndoEvent& event) const
{
    orvia::IUndoHost* host = Host();
    if (!host)
        return;
    CNode* node = event.GetNode();
    host->MarkModifiedByUndo(node ? node->GetScene() : nullptr);
}

CUndoList::Events::iterator CUndoList::Discard(Events::iterator it, bool toldItself, bool& contextLent)
{
    CUndoEvent* event = it->get();
    if (event->GetKind() == kKindSetBkg && !contextLent) {
        if (orvia::IUndoHost* host = Host())
            contextLent = host->MakeCanvasContextCurrent();
    }
    event->OnDiscard(toldItself ? event : nullptr);
    return m_events.erase(it);
}

void CUndoList::Add(CUndoEvent* event)
{
    if (!event)
        return;
    std::unique_ptr<CUndoEvent> owned(event);
    MarkModified(*owned);
    bool contextLent = false;
    for (auto it = m_position; it != m_events.end();)
        it = Discard(it, true, contextLent);
    while (static_cast<int>(m_events.size()) >= kCapacity)
        Discard(m_events.begin(), false, contextLent);
    m_events.push_back(std::move(owned));
    m_position = m_events.end();
}

int CUndoList::UndoableCount() const
{
    return static_cast<int>(std::distance(m_events.cbegin(), Events::const_iterator(m_position)));
}

CUndoEvent* CUndoList::EventAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return std::next(m_events.begin(), index)->get();
}

bool CUndoList::UndoStep()
{
    if (!CanUndo())
        return false;
    CUndoEvent& event = **std::prev(m_position);
    if (IsUndoEventOnRunningScene(event))
        return false;
    --m_position;
    LogStep("Undoing ", event);
    m_undoing = true;
    const bool result = event.Undo();
    m_undoing = false;
    return result;
}

bool CUndoList::RedoStep()
{
    if (!CanRedo())
        return false;
    CUndoEvent& event = **m_position;
    if (IsUndoEventOnRunningScene(event))
        return false;
    ++m_position;
    LogStep("Redoing ", event);
    m_redoing = true;
    const bool result = event.Redo();
    m_redoing = false;
    return result;
}

void CUndoList::Clear(bool deleteMatching)
{
    if (m_events.empty())
        return;
    // Newest first, as the history always cleared.
    for (auto it = m_events.end(); it != m_events.begin();) {
        --it;
        if (deleteMatching && (*it)->Matches(m_clearMask))
            it = m_events.erase(it);
    }
    m_position = m_events.end();
}

bool CUndoList::Undo()
{
    bool any = false;
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
        if (!IsUndoEventOnRunningScene(**it))
            any = (*it)->Undo() || any;
    }
    return any;
}

bool CUndoList::Redo()
{
    bool any = false;
    for (auto& event : m_events) {
        if (!IsUndoEventOnRunningScene(*event))
            any = event->Redo() || any;
    }
    return any;
}

bool CUndoList::Finish()
{
    for (auto it = m_events.begin(); it != m_events.end();) {
        auto next = std::next(it);
        if (!(*it)->Finish())
            m_events.erase(it);
        it = next;
    }
    m_position = m_events.end();
    UpdateName();
    return !m_events.empty();
}

void CUndoList::UpdateName()
{
    if (m_events.empty())
        return;
    if (m_events.size() == 1) {
        SetName(m_events.front()->GetName());
        return;
    }
    SetName(QStringLiteral("Collection from \"%1\" to \"%2\"")
                .arg(m_events.front()->GetName(), m_events.back()->GetName()));
}
