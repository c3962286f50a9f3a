#pragma once

// A frame buffer for the scene-manager tests: it notes the messages it would
// send to the main window and the views, and can refuse its render buffer.

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "scene/graph/SceneGraph.h"

#include <QString>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvia::test {

class RecordingFrameBuffer : public CFrameBuffer
{
public:
    RecordingFrameBuffer() : CFrameBuffer(nullptr) {}
    // One of a manager's buffers.
    explicit RecordingFrameBuffer(IFrameBufferManager* manager) : CFrameBuffer(manager) {}
    ~RecordingFrameBuffer() override { StopPlayThreads(); }

    bool SizePBufferContext(int32_t) override { return haveRenderBuffer; }
    void NotifyMainWindow(uint32_t message, CPlayItem*, const QString& text) override
    {
        std::lock_guard lock(m_noteLock);
        messages.emplace_back(message, text);
    }
    void NotifyViews(uint32_t hint, CPlayItem*) override
    {
        std::lock_guard lock(m_noteLock);
        hints.push_back(hint);
    }
    std::vector<std::pair<uint32_t, QString>> Messages()
    {
        std::lock_guard lock(m_noteLock);
        return messages;
    }

    bool haveRenderBuffer = true;
    std::vector<std::pair<uint32_t, QString>> messages;
    std::vector<uint32_t> hints;

private:
    std::mutex m_noteLock; // guards messages and hints
};

// A play item with its own scene of the given priority.
inline CPlayItem* NewItem(int32_t priority = 3, const QString& path = {})
{
    auto scene = std::make_unique<CSceneGraph>(false);
    scene->SetScenePriority(priority);
    auto* item = new CPlayItem(std::move(scene));
    item->SetFilePath(path);
    return item;
}

} // namespace orvia::test
