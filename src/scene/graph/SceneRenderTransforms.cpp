// CSceneGraph's transform activation as the render pass sees it: a named
// transform activated while the scene runs on output waits in the deferred
// list and takes effect with the next rendered frame, in queue order. Also
// the scene's output state: whether a play item of an active scene manager
// holds it (on output) or it runs elsewhere (playing off output).

#include "scene/graph/SceneGraph.h"

#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManager.h"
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

orvia::ITransportView* CSceneGraph::CanvasTransportView() const
{
    // The view of the output that shows the scene; without an output, the
    // document's own canvas view.
    orvia::ICanvasViewOwner* owner = nullptr;
    if (orvia::ISceneOutput* output = GetDefaultFrameBuffer()) {
        owner = dynamic_cast<orvia::ICanvasViewOwner*>(output);
    } else if (m_document) {
        owner = dynamic_cast<orvia::ICanvasViewOwner*>(m_document);
    }
    return owner ? owner->GetCanvasTransportView() : nullptr;
}

bool CSceneGraph::SetActiveTransform(const QStringList& names)
{
    if (!m_transformEvents || !m_transformEvents->IsManager()) {
        return false;
    }
    try {
        orvia::SceneLock::Guard guard(m_sceneLock);
        if (!guard) {
            return false;
        }
        for (const QString& name : names) {
            if (m_transformEvents->ActivateEvent(name)) {
                SetActiveTransformName(name);
            }
        }
    } catch (...) {
        orvia::LogCaughtSceneException("OSG", "CSceneGraph::SetActiveTransform caught exception");
    }
    return true;
}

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
                Utf8(m_messageName).c_str());
    }
    if ((flags & kRefreshViews) != 0 && m_document && m_document->GetCurrentScene() == this
        && !IsEditingSystemMode() && orvia::UiThread::IsUiThread()) {
        m_document->UpdateAllViews(orvia::ISceneDocument::kHintTransformDeleted, nullptr);
        // The timeline shows the new transform from the start frames the
        // nodes had before an edit moved them, and the canvas view's
        // transport follows the new transform's range.
        RestoreNodeStartFrames();
        if (orvia::ITransportView* view = CanvasTransportView()) {
            view->UpdateTransportState();
        }
    }
    return true;
}

void CSceneGraph::DeferTransform(const QString& name)
{
    const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    const int32_t cue = output ? output->GetCueFrame() : 0;
    {
        std::lock_guard<std::mutex> guard(m_deferredLock);
        m_deferredTransforms.append(name);
    }
    CLogger::Instance().Log(1, "Timing", "*** Deferring transform %s @ %d,%d ***\n", Utf8(name).c_str(), cue,
                            static_cast<int32_t>(GetPlayStateWord()));
}

int32_t CSceneGraph::ActivateDeferredTransforms()
{
    // The list is taken out under its lock and activated outside it: the
    // render pass calls this with the scene lock held, and activation takes
    // the scene lock, so holding the list's lock meanwhile would invert the
    // order against threads that queue names.
    QStringList names;
    {
        std::lock_guard<std::mutex> guard(m_deferredLock);
        names.swap(m_deferredTransforms);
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
        std::lock_guard<std::mutex> guard(m_deferredLock);
        names.append(m_deferredTransforms);
        m_deferredTransforms.swap(names);
    }
    if (!text.empty()) {
        CLogger::Instance().Log(1, "Timing", "%s", text.c_str());
    }
    return activated;
}

void CSceneGraph::ClearDeferredTransforms()
{
    std::lock_guard<std::mutex> guard(m_deferredLock);
    m_deferredTransforms.clear();
}

QStringList CSceneGraph::GetDeferredTransforms()
{
    std::lock_guard<std::mutex> guard(m_deferredLock);
    return m_deferredTransforms;
}

void CSceneGraph::AttachSceneElements(orvia::ISceneManager* manager)
{
    AttachSceneElements(manager, nullptr);
}

void CSceneGraph::AttachSceneElements(orvia::ISceneManager* manager, orvia::ISceneElementsCanvas* canvas)
{
    m_sceneManager.store(manager, std::memory_order_release);
    m_elementsCanvas.store(canvas, std::memory_order_release);
    m_hasSceneElements.store(true, std::memory_order_release);
}

void CSceneGraph::DetachSceneElements()
{
    m_hasSceneElements.store(false, std::memory_order_release);
    m_sceneManager.store(nullptr, std::memory_order_release);
    m_elementsCanvas.store(nullptr, std::memory_order_release);
    m_playEntry.store(nullptr, std::memory_order_release);
    m_pendingPlayState.store(0, std::memory_order_release);
}

bool CSceneGraph::IsOnOutput() const
{
    if (!HasSceneElements()) {
        return false;
    }
    const orvia::ISceneManager* manager = m_sceneManager.load(std::memory_order_acquire);
    return manager && manager->IsActive();
}

bool CSceneGraph::UsesFieldRendering() const
{
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return (output && output->IsFieldPlay()) || IsOnOutput();
}

bool CSceneGraph::IsPlayingOffOutput() const
{
    if (!HasSceneElements()) {
        return false;
    }
    const bool running = ((GetPlayStateWord() | GetPendingPlayStateWord()) & kRunningBit) != 0;
    return running && !IsOnOutput();
}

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

bool CSceneGraph::ActivateTransformByKey(uint32_t key, bool shift, bool control, bool alt)
{
    if (!m_transformEvents) {
        return false;
    }
    const QStringList names = m_transformEvents->FindEventsByKey(key, shift, control, alt);
    for (const QString& name : names) {
        ActivateTransform(name, kRefreshViews);
    }
    return !names.isEmpty();
}
