// CSceneGraph's identity as the scene managers file it: the message name,
// the scene priority and the persistent flag. A scene manager orders and
// finds its scenes by them, so a change while a manager holds the scene is
// made with the scene taken out of the manager and filed again; a priority
// change on air is a move the manager may refuse.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/ports/SceneOutput.h"

orvia::ISceneManager* CSceneGraph::Data::GetHoldingSceneManager() const
{
    return q.HasSceneElements() ? m_sceneManager.load(std::memory_order_acquire) : nullptr;
}

void CSceneGraph::Data::RefileInSceneManager(orvia::ISceneManager& manager, const std::function<void()>& change)
{
    manager.ReinsertScene(q, change);
    q.ActivateTransform(q.GetActiveTransformName(), kRefreshViews);
}

// A new message name (the same name in other letter case changes
// nothing). While the calling thread's output (else the default one) has
// a main scene manager, the scene is filed there again under the new
// name and its active transform activated again.
void CSceneGraph::SetName(const QString& name)
{
    if (name.compare(d->m_messageName, Qt::CaseInsensitive) == 0) {
        return;
    }
    orvia::ISceneOutput* output = GetFrameBuffer();
    orvia::ISceneManager* manager = output ? output->GetMainSceneManager() : nullptr;
    if (!manager) {
        SetMessageName(name);
        return;
    }
    d->RefileInSceneManager(*manager, [this, &name] { SetMessageName(name); });
}

// The persistent flag and the scene priority. While a scene manager that
// is not on air holds the scene, a changed value re-files the scene
// there (its active transform activated again, the document's entry of
// the scene refreshed). On air the flag is only stored, and the priority
// is stored only when the manager moves the scene to it. Without a
// manager the value is only stored.
void CSceneGraph::SetPersistent(bool on)
{
    orvia::ISceneManager* manager = d->GetHoldingSceneManager();
    if (!manager || manager->IsActive()) {
        // On air the flag only takes effect when the scene is filed next.
        d->StorePersistent(on);
        return;
    }
    if (IsPersistent() == on) {
        return;
    }
    d->RefileInSceneManager(*manager, [this, on] { d->StorePersistent(on); });
    if (d->m_document) {
        d->m_document->RefreshSceneEntry(*this);
    }
}

void CSceneGraph::SetPriority(int32_t priority)
{
    orvia::ISceneManager* manager = d->GetHoldingSceneManager();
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
    d->RefileInSceneManager(*manager, [this, priority] { SetScenePriority(priority); });
    if (d->m_document) {
        d->m_document->RefreshSceneEntry(*this);
    }
}
