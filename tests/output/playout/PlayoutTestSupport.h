#pragma once

// Helpers of the playout tests: the events a play sends, a simulated output
// whose messages have a length in frames, and a cut effect that counts.

#include "output/playout/SimulatedFrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvia::test {

// Every event of a play: program events (number, value as text), frame
// events and status lines.
class PlayEvents : public IPluginEvents, public IOutputPluginEvents
{
public:
    PlayEvents() : m_plugin(this), m_output(this) {}
    void FireEventEx(int32_t event, const Variant& value) override
    {
        std::lock_guard lock(m_lock);
        QString text;
        value.ChangeTypeToString(&text);
        events.emplace_back(event, text);
    }
    int32_t FireFrameEvent(int32_t, int32_t frame, int32_t kind, int32_t) override
    {
        std::lock_guard lock(m_lock);
        frameEvents.emplace_back(frame, kind);
        return frameResult;
    }
    void FireStatus(int32_t level, const QString& text) override
    {
        std::lock_guard lock(m_lock);
        statuses.emplace_back(level, text);
    }
    // The numbers of the frame-buffer events of `buffer` among `wanted`, in order.
    std::vector<int32_t> Numbers(const std::vector<int32_t>& wanted, const QString& buffer = QStringLiteral("0"))
    {
        std::lock_guard lock(m_lock);
        std::vector<int32_t> out;
        for (const auto& [event, value] : events) {
            for (int32_t w : wanted) {
                if (event == w && (value == buffer || event == 23)) {
                    out.push_back(event);
                }
            }
        }
        return out;
    }
    std::vector<std::pair<int32_t, QString>> Events()
    {
        std::lock_guard lock(m_lock);
        return events;
    }
    // The frame events (frame, kind) in order.
    std::vector<std::pair<int32_t, int32_t>> FrameEvents()
    {
        std::lock_guard lock(m_lock);
        return frameEvents;
    }
    std::vector<std::pair<int32_t, QString>> Statuses()
    {
        std::lock_guard lock(m_lock);
        return statuses;
    }

    std::atomic<int32_t> frameResult{0};

private:
    std::mutex m_lock; // guards the three lists
    std::vector<std::pair<int32_t, QString>> events;
    std::vector<std::pair<int32_t, int32_t>> frameEvents;
    std::vector<std::pair<int32_t, QString>> statuses;
    ScopedService<IPluginEvents> m_plugin;
    ScopedService<IOutputPluginEvents> m_output;
};

// A simulated output (fast) whose messages last `frames` frames; it notes
// the fields it rendered, in order.
class TimedOutput : public CSimulatedFrameBuffer
{
public:
    TimedOutput(uint32_t standard, FrameRate rate, int32_t frames)
        : CSimulatedFrameBuffer(nullptr, standard, rate, true), length(frames)
    {
    }
    ~TimedOutput() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        (void)frame;
        (void)firstPass;
        {
            std::lock_guard lock(m_lock);
            fields.push_back(field);
            drawnIds.push_back(item.GetId());
            // What the scene asks its output while it draws.
            outputFields.push_back(static_cast<const ISceneOutput&>(*this).GetCurrentField());
        }
        return item.GetOutputFrame() >= length - 1;
    }
    bool PrepareOutputBuffers(int32_t depth) override
    {
        return refusePreload ? false : CSimulatedFrameBuffer::PrepareOutputBuffers(depth);
    }
    IOutputCutEffect* GetCutEffectIn() override { return effectIn; }
    IOutputCutEffect* GetEffectOutFor(CPlayItem*) override { return effectOut; }
    std::vector<int32_t> Fields()
    {
        std::lock_guard lock(m_lock);
        return fields;
    }
    std::vector<int32_t> OutputFields()
    {
        std::lock_guard lock(m_lock);
        return outputFields;
    }
    // The ids of the items drawn, one entry for each item of each pass.
    std::vector<int32_t> DrawnIds()
    {
        std::lock_guard lock(m_lock);
        return drawnIds;
    }

    std::atomic<int32_t> length;
    std::atomic<bool> refusePreload{false};
    IOutputCutEffect* effectIn = nullptr;
    IOutputCutEffect* effectOut = nullptr;

private:
    std::mutex m_lock; // guards fields, outputFields and drawnIds
    std::vector<int32_t> fields;
    std::vector<int32_t> outputFields;
    std::vector<int32_t> drawnIds;
};

// A cut effect that counts the frames it drew.
class CountingEffect : public IOutputCutEffect
{
public:
    explicit CountingEffect(int32_t length) : m_length(length) {}
    int32_t GetLength() const override { return m_length; }
    void Render(int32_t frame, int32_t, bool out) override
    {
        ++renders;
        lastFrame = frame;
        lastOut = out;
    }
    std::atomic<int32_t> renders{0};
    std::atomic<int32_t> lastFrame{-1};
    std::atomic<bool> lastOut{false};

private:
    int32_t m_length;
};

inline CPlayItem* NewPlayItem(const QString& path = {})
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->SetFilePath(path);
    return item;
}

// A message whose content animates (a flipbook plays on it), so that it is
// no still message: a still one has finished once its one frame is on air.
inline CPlayItem* NewAnimatedPlayItem(const QString& path = {})
{
    CPlayItem* item = NewPlayItem(path);
    CNode* node = MakeNode(ptype::Flipbook, QStringLiteral("animated"), item->GetScene());
    item->GetScene()->AddLink(node, nullptr, -1, false);
    return item;
}

inline bool WaitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Standard words: 1080 interlaced, 720 progressive.
inline constexpr uint32_t kStandard1080i = 2;
inline constexpr uint32_t kStandard720p = 3;

} // namespace orvia::test
