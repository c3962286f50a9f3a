#pragma once

// Simulated neighbours of the ITV event and SD mix objects: a main frame
// whose canvas view plays or not, an ITV event view that keeps what it was
// sent and shown, and an SD board's mixer library that keeps every call and
// the field records it was sent, with a result per call that tests set.

#include "scene/control/ITVEvent.h"
#include "scene/ports/ITVEventViewAccess.h"
#include "scene/ports/SDMixerLibrary.h"
#include "scene/ports/SDMixerView.h"
#include "scene/ports/TimelineControlHost.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {

class FakeTimelineControlHost : public ITimelineControlHost
{
public:
    bool IsFrameBufferPlaying() const override { return playing; }
    double GetFramesPerSecond() const override { return framesPerSecond; }
    CSceneGraph* GetShownScene() const override { return shownScene; }
    void SetMixDisplayOptions(bool first, bool second) override { displayOptions.push_back({first, second}); }

    bool playing = false;
    double framesPerSecond = kDefaultFramesPerSecond;
    CSceneGraph* shownScene = nullptr;
    std::vector<std::pair<bool, bool>> displayOptions;
};

class FakeITVEventView : public IITVEventView
{
public:
    intptr_t Transmit(std::unique_ptr<ITVMessageBlock> block, const CITVEvent& event) override
    {
        sent.push_back(*block);
        sentFrames.push_back(event.frame);
        return result;
    }
    void ShowEvent(const CITVEvent& event) override { shownFrames.push_back(event.frame); }

    intptr_t result = 1;
    std::vector<ITVMessageBlock> sent;
    std::vector<int32_t> sentFrames;
    std::vector<int32_t> shownFrames;
};

class FakeSDMixerLibrary : public ISDMixerLibrary
{
public:
    bool IsAvailable() override { return available; }
    int32_t CreateEffects(const SDMixEffectHeader& header, Handle* effects) override
    {
        headers.push_back(header);
        *effects = ++m_lastHandle;
        return Answer("create");
    }
    int32_t AddEffect(Handle, uint32_t effectId) override
    {
        effectIds.push_back(effectId);
        return Answer("add effect");
    }
    int32_t AddFields(Handle, int32_t first, int32_t count, const SDMixFieldRecord* fields) override
    {
        firsts.push_back(first);
        for (int32_t i = 0; i < count; ++i) {
            sentFields.push_back(fields[i]);
        }
        return Answer("add fields");
    }
    int32_t SendEffects(Handle) override { return Answer("send"); }
    int32_t DeleteEffects(Handle) override { return Answer("delete"); }
    int32_t Schedule(uint32_t effectId) override
    {
        scheduled.push_back(effectId);
        return Answer("schedule");
    }
    int32_t Capability(const char* name) override { return capabilities.count(name) != 0 ? 1 : 0; }

    bool available = true;
    std::set<std::string> capabilities{kScheduleCapability, kPauseCapability};
    // The answer of each call by its name ("create", "add effect", "add
    // fields", "send", "delete", "schedule"); 0 when not set.
    std::map<std::string, int32_t> results;
    std::vector<std::string> calls;
    std::vector<SDMixEffectHeader> headers;
    std::vector<uint32_t> effectIds;
    std::vector<int32_t> firsts;
    std::vector<SDMixFieldRecord> sentFields;
    std::vector<uint32_t> scheduled;

private:
    int32_t Answer(const std::string& call)
    {
        calls.push_back(call);
        const auto found = results.find(call);
        return found == results.end() ? 0 : found->second;
    }
    Handle m_lastHandle = 0;
};

class FakeSDMixerView : public ISDMixerView
{
public:
    int32_t SourceIndex(int32_t source) const override
    {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i] == source) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    int32_t SourceAt(int32_t index) const override
    {
        return index >= 0 && static_cast<size_t>(index) < sources.size() ? sources[static_cast<size_t>(index)] : -1;
    }
    void PostTrigger(bool flag, CSDMixerPrimitive* mix) override { triggers.push_back({flag, mix}); }

    std::vector<int32_t> sources;
    std::vector<std::pair<bool, CSDMixerPrimitive*>> triggers;
};

} // namespace orvia::test
