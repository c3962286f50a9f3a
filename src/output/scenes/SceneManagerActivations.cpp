// Global activations: every item on an output whose description matches a
// pattern activates a transform at once. While a play runs the request is
// queued and the play thread applies it between two frames, so that no
// scene changes its transform in the middle of a frame.

#include "output/scenes/SceneManager.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

namespace {

bool NameMatches(const QString& name, const QString& wanted, int32_t mode)
{
    switch (mode) {
    case CSceneManager::kMatchStartsWith:
        return name.startsWith(wanted, Qt::CaseInsensitive);
    case CSceneManager::kMatchEndsWith:
        return name.endsWith(wanted, Qt::CaseInsensitive);
    case CSceneManager::kMatchContains:
        return name.contains(wanted, Qt::CaseInsensitive);
    default:
        return false;
    }
}

} // namespace

bool CSceneManager::DescriptionMatches(const QString& description, const QString& pattern, int32_t mode)
{
    if (pattern.isEmpty()) {
        return true;
    }
    const QString text = description.toLower();
    const QString wanted = pattern.toLower();
    switch (mode) {
    case kMatchStartsWith:
        return text.startsWith(wanted);
    case kMatchEndsWith:
        return text.size() >= wanted.size() && text.endsWith(wanted);
    case kMatchContains:
        return text.contains(wanted);
    default:
        return text == wanted;
    }
}

bool CSceneManager::GlobalActivation(const QString& pattern, const QString& transform, int32_t mode,
                                     int32_t transformMode)
{
    if (!m_frameBuffer) {
        return false;
    }
    // A preview clone's request belongs to its parent's output.
    if (CFrameBuffer* parent = m_frameBuffer->GetCloneParent()) {
        CSceneManager* target = parent->GetOutputSceneManager();
        return target && target != this && target->GlobalActivation(pattern, transform, mode, transformMode);
    }
    if (!m_output) {
        return false;
    }
    // Queue or apply, decided under the busy lock: atomic with the start
    // and the end of a play.
    std::lock_guard busy(m_busyLock);
    if (m_busy.load()) {
        std::lock_guard lock(m_activationLock);
        m_activations.push_back(GlobalActivationItem{pattern, transform, mode, transformMode});
        return true;
    }
    ApplyGlobalActivation(pattern, transform, mode, transformMode);
    return true;
}

bool CSceneManager::ActivateOnOutputs(CFrameBuffer& buffer, bool allOutputs, const QString& pattern,
                                      const QString& transform, int32_t mode, int32_t transformMode)
{
    if (!allOutputs) {
        CSceneManager* output = buffer.GetOutputSceneManager();
        return output && output->GlobalActivation(pattern, transform, mode, transformMode);
    }
    // Every output from FB1 up whose messages are playing; the answer is
    // false whatever they did.
    const IFrameBufferManager* buffers = buffer.GetManager();
    const int32_t last = buffers ? buffers->GetCount() - 1 : 0;
    for (int32_t number = 1; number <= last; ++number) {
        auto* each = dynamic_cast<CFrameBuffer*>(buffers->GetFrameBuffer(number));
        CSceneManager* output = each ? each->GetOutputSceneManager() : nullptr;
        if (output && output->IsOutputRunning()) {
            output->GlobalActivation(pattern, transform, mode, transformMode);
        }
    }
    return false;
}

bool CSceneManager::ApplyGlobalActivation(const QString& pattern, const QString& transform, int32_t mode,
                                          int32_t transformMode)
{
    if (transform.isEmpty()) {
        return false;
    }
    std::vector<CPlayItem*> items;
    GetPlayMapItems(items);
    for (CPlayItem* item : items) {
        CSceneGraph* scene = item->GetScene();
        if (!scene || !DescriptionMatches(scene->GetMessageDescription(), pattern, mode)) {
            continue;
        }
        if (transformMode == 0) {
            scene->SetActiveTransform(QStringList{transform});
            continue;
        }
        QStringList names;
        QString name;
        while (scene->GetNextTransformName(name, nullptr)) {
            if (NameMatches(name, transform, transformMode)) {
                names.push_back(name);
            }
        }
        if (!names.isEmpty()) {
            scene->SetActiveTransform(names);
        }
    }
    return true;
}

bool CSceneManager::RunGlobalActivations()
{
    for (;;) {
        GlobalActivationItem item;
        {
            std::lock_guard lock(m_activationLock);
            if (m_activations.empty()) {
                return true;
            }
            item = std::move(m_activations.front());
            m_activations.pop_front();
        }
        ApplyGlobalActivation(item.pattern, item.transform, item.mode, item.transformMode);
    }
}

size_t CSceneManager::GetQueuedActivationCount() const
{
    std::lock_guard lock(m_activationLock);
    return m_activations.size();
}

} // namespace orvia
