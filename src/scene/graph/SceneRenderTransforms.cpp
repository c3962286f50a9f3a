// CSceneGraph's transform activation as the render pass sees it: a named
// transform activated while the scene runs on output waits in the deferred
// list and takes effect with the next rendered frame, in queue order. Also
// the scene's output state: whether a play item of an active scene manager
// holds it (on output) or it runs elsewhere (playing off output).

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"

#include <string>

namespace {

constexpr uint32_t kRunningBit = 0x4;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

orvia::ITransportView* CSceneGraph::Data::CanvasTransportView() const
{
    // The view of the output that shows the scene; without an output, the
    // document's own canvas view.
    orvia::ICanvasViewOwner* owner = nullptr;
    if (orvia::ISceneOutput* output = q.GetDefaultFrameBuffer()) {
        owner = dynamic_cast<orvia::ICanvasViewOwner*>(output);
    } else if (m_document) {
        owner = dynamic_cast<orvia::ICanvasViewOwner*>(m_document);
    }
    return owner ? owner->GetCanvasTransportView() : nullptr;
}

// Activates the names in order under the scene lock; the last one that
// the transform-event manager activates becomes the active transform.
// False without a manager.
bool CSceneGraph::SetActiveTransform(const QStringList& names)
{
    if (!d->m_transformEvents || !d->m_transformEvents->IsManager()) {
        return false;
    }
    try {
        orvia::SceneLock::Guard guard(d->m_sceneLock);
        if (!guard) {
            return false;
        }
        for (const QString& name : names) {
            if (d->m_transformEvents->ActivateEvent(name)) {
                SetActiveTransformName(name);
            }
        }
    } catch (...) {
        orvia::LogCaughtSceneException("OSG", "CSceneGraph::SetActiveTransform caught exception");
    }
    return true;
}

// Activates the named transform; while the scene runs on output (and
// without kActivateNow) the name is only queued and becomes active at
// the next rendered frame. False without a manager.
bool CSceneGraph::ActivateTransform(const QString& name, uint32_t flags)
{
    if ((flags & kActivateNow) == 0 && IsAnimating()) {
        DeferTransform(name);
        return true;
    }
    if (!SetActiveTransform(QStringList{name})) {
        return false;
    }
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        log.Log(1, "OSG", "Transition \"%s\" activated for scene %s", Utf8(GetActiveTransformName()).c_str(),
                Utf8(d->m_messageName).c_str());
    }
    if ((flags & kRefreshViews) != 0 && d->m_document && d->m_document->GetCurrentScene() == this
        && !IsEditingSystemMode() && orvia::UiThread::IsUiThread()) {
        d->m_document->UpdateAllViews(orvia::ISceneDocument::kHintTransformDeleted, nullptr);
        // The timeline shows the new transform from the start frames the
        // nodes had before an edit moved them, and the canvas view's
        // transport follows the new transform's range.
        RestoreNodeStartFrames();
        if (orvia::ITransportView* view = d->CanvasTransportView()) {
            view->UpdateTransportState();
        }
    }
    return true;
}

// Queues a name for the next rendered frame.
void CSceneGraph::DeferTransform(const QString& name)
{
    const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    const int32_t cue = output ? output->GetCueFrame() : 0;
    {
        std::lock_guard<std::mutex> guard(d->m_deferredLock);
        d->m_deferredTransforms.append(name);
    }
    CLogger::Instance().Log(1, "Timing", "*** Deferring transform %s @ %d,%d ***\n", Utf8(name).c_str(), cue,
                            static_cast<int32_t>(GetPlayStateWord()));
}

// Activates the queued names in queue order; the number activated.
int32_t CSceneGraph::ActivateDeferredTransforms()
{
    // The list is taken out under its lock and activated outside it: the
    // render pass calls this with the scene lock held, and activation takes
    // the scene lock, so holding the list's lock meanwhile would invert the
    // order against threads that queue names.
    QStringList names;
    {
        std::lock_guard<std::mutex> guard(d->m_deferredLock);
        names.swap(d->m_deferredTransforms);
    }
    if (names.isEmpty()) {
        return 0;
    }
    const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    const int32_t cue = output ? output->GetCueFrame() : 0;
    std::string text;
    int32_t activated = 0;
    try {
        while (!names.isEmpty()) {
            ActivateTransform(names.front(), kActivateNow);
            text += "*** Activating deferred transform " + Utf8(names.front()) + " @ " + std::to_string(cue) + ","
                + std::to_string(GetPlayStateWord()) + " ***\n";
            names.removeFirst();
            ++activated;
        }
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph::ActivateDeferredTransforms caught exception");
        // The names not yet activated stay first in the queue.
        std::lock_guard<std::mutex> guard(d->m_deferredLock);
        names.append(d->m_deferredTransforms);
        d->m_deferredTransforms.swap(names);
    }
    if (!text.empty()) {
        CLogger::Instance().Log(1, "Timing", "%s", text.c_str());
    }
    return activated;
}

void CSceneGraph::ClearDeferredTransforms()
{
    std::lock_guard<std::mutex> guard(d->m_deferredLock);
    d->m_deferredTransforms.clear();
}

QStringList CSceneGraph::GetDeferredTransforms()
{
    std::lock_guard<std::mutex> guard(d->m_deferredLock);
    return d->m_deferredTransforms;
}

// A play item (scene elements) holds the scene; `manager` is the scene
// manager that plays it (null: none).
// The same with the play item's canvas standards (null: none kept).
void CSceneGraph::AttachSceneElements(orvia::ISceneManager* manager)
{
    AttachSceneElements(manager, nullptr);
}

void CSceneGraph::AttachSceneElements(orvia::ISceneManager* manager, orvia::ISceneElementsCanvas* canvas)
{
    d->m_sceneManager.store(manager, std::memory_order_release);
    d->m_elementsCanvas.store(canvas, std::memory_order_release);
    d->m_hasSceneElements.store(true, std::memory_order_release);
}

void CSceneGraph::DetachSceneElements()
{
    d->m_hasSceneElements.store(false, std::memory_order_release);
    d->m_sceneManager.store(nullptr, std::memory_order_release);
    d->m_elementsCanvas.store(nullptr, std::memory_order_release);
    d->m_playEntry.store(nullptr, std::memory_order_release);
    d->m_pendingPlayState.store(0, std::memory_order_release);
}

// A play item of an active scene manager holds the scene (whatever
// output the calling thread renders for).
bool CSceneGraph::IsOnOutput() const
{
    if (!HasSceneElements()) {
        return false;
    }
    const orvia::ISceneManager* manager = d->m_sceneManager.load(std::memory_order_acquire);
    return manager && manager->IsActive();
}

// The scene is rendered as an output renders it: the calling thread's
// output (else the default one) plays field by field, or a play item of
// an active scene manager holds the scene (IsOnOutput).
bool CSceneGraph::UsesFieldRendering() const
{
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return (output && output->IsFieldPlay()) || IsOnOutput();
}

// The scene runs (play-state bit 2 in the current or pending word)
// without being on output.
bool CSceneGraph::IsPlayingOffOutput() const
{
    if (!HasSceneElements()) {
        return false;
    }
    const bool running = ((GetPlayStateWord() | GetPendingPlayStateWord()) & kRunningBit) != 0;
    return running && !IsOnOutput();
}

// Bit 2 of the play-state word: the scene runs.
bool CSceneGraph::IsRunning() const
{
    return (GetPlayStateWord() & 0x4u) != 0;
}

// The play item counts the scene as running: play-state bit 2 of the
// current word; with `withPending` also bits 9, 12 or 11 (moving into
// play); with `withOutput` also bits 8 or 10; and in any case bit 2 of
// the pending word. False without a play item.
bool CSceneGraph::IsRunning(bool withOutput, bool withPending) const
{
    if (!HasSceneElements()) {
        return false;
    }
    const uint32_t current = GetPlayStateWord();
    const bool pendingRuns = (GetPendingPlayStateWord() & kRunningBit) != 0;
    bool running = (current & kRunningBit) != 0;
    // Moving into play (bits 9, 12 and 11) counts when asked for.
    if (!running && withPending) {
        running = (current & ((1u << 9) | (1u << 12) | (1u << 11))) != 0;
    }
    // On its way to or from output (bits 8 and 10) counts when asked for.
    if (withOutput && (current & ((1u << 8) | (1u << 10))) != 0) {
        running = true;
    }
    return running || pendingRuns;
}

// Activates, as a user activation does (kRefreshViews), every transform
// whose trigger key and modifiers equal the arguments, in the manager's
// order; true when one matched.
bool CSceneGraph::ActivateTransformByKey(uint32_t key, bool shift, bool control, bool alt)
{
    if (!d->m_transformEvents) {
        return false;
    }
    const QStringList names = d->m_transformEvents->FindEventsByKey(key, shift, control, alt);
    for (const QString& name : names) {
        ActivateTransform(name, kRefreshViews);
    }
    return !names.isEmpty();
}
