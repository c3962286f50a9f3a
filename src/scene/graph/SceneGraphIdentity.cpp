// CSceneGraph's identity as the scene managers file it: the message name,
// the scene priority and the persistent flag. A scene manager orders and
// finds its scenes by them, so a change while a manager holds the scene is
// made with the scene taken out of the manager and filed again; a priority
// change on air is a move the manager may refuse.

#include "scene/graph/SceneGraph.h"

#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManager.h"
#include "scene/ports/SceneOutput.h"

orvia::ISceneManager* CSceneGraph::GetHoldingSceneManager() const
{
    return HasSceneElements() ? m_sceneManager.load(std::memory_order_acquire) : nullptr;
}

void CSceneGraph::RefileInSceneManager(orvia::ISceneManager& manager, const std::function<void()>& change)
{
    manager.ReinsertScene(*this, change);
    ActivateTransform(GetActiveTransformName(), kRefreshViews);
}

void CSceneGraph::SetName(const QString& name)
{
    if (name.compare(m_messageName, Qt::CaseInsensitive) == 0) {
        return;
    }
    orvia::ISceneOutput* output = GetFrameBuffer();
    orvia::ISceneManager* manager = output ? output->GetMainSceneManager() : nullptr;
    if (!manager) {
        SetMessageName(name);
        return;
    }
    RefileInSceneManager(*manager, [this, &name] { SetMessageName(name); });
}

void CSceneGraph::SetPersistent(bool on)
{
    orvia::ISceneManager* manager = GetHoldingSceneManager();
    if (!manager || manager->IsActive()) {
        // On air the flag only takes effect when the scene is filed next.
        StorePersistent(on);
        return;
    }
    if (IsPersistent() == on) {
        return;
    }
    RefileInSceneManager(*manager, [this, on] { StorePersistent(on); });
    if (m_document) {
        m_document->RefreshSceneEntry(*this);
    }
}

void CSceneGraph::SetPriority(int32_t priority)
{
    orvia::ISceneManager* manager = GetHoldingSceneManager();
    if (!manager) {
        SetScenePriority(priority);
        return;
    }
    if (manager->IsActive()) {
        // On air the manager moves the scene; a refused move keeps the old
        // priority, which is where the scene still plays.
        if (manager->ChangeScenePriority(*this, priority)) {
            SetScenePriority(priority);
        }
        return;
    }
    if (GetScenePriority() == priority) {
        return;
    }
    RefileInSceneManager(*manager, [this, priority] { SetScenePriority(priority); });
    if (m_document) {
        m_document->RefreshSceneEntry(*this);
    }
}
