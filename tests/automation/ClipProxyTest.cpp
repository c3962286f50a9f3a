// Clip objects as scripts reach them through the element factory, with a
// simulated clip device behind the clip devices' service: the record's
// values and flags, the views told of each change unless held off, and the
// device calls of Play, Stop, cueing and loading.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "support/scene/FakeSceneDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A clip device that writes down what it was asked.
class SimulatedClipDevice : public IClipDevices
{
public:
    bool Cue(const CClipData& clip) override { return Note("cue " + clip.GetClipName()); }
    bool CueAt(const CClipData& clip, int32_t offset) override
    {
        return Note("cue " + clip.GetClipName() + " +" + std::to_string(offset));
    }
    bool Play(const CClipData&, int32_t frame) override { return Note("play at " + std::to_string(frame)); }
    bool PlayAt(const CClipData&, int32_t frame) override { return Note("play at " + std::to_string(frame)); }
    bool PlayFrom(const CClipData& clip, int32_t inPoint, int32_t count) override
    {
        return Note("play " + clip.GetClipName() + " from " + std::to_string(inPoint) + " for "
                    + std::to_string(count) + (clip.GetLoop() ? " looping" : ""));
    }
    bool Stop(const CClipData& clip) override { return Note("stop " + clip.GetClipName()); }
    bool RebuildFilterGraph(const CClipData& clip) override { return Note("rebuild " + clip.GetClipName()); }
    int32_t GetChannel(const CClipData&) override { return 1; }
    bool IsPortOnline(const CClipData&) override { return true; }
    bool IsPlayerBusy(const CClipData&) override { return false; }
    bool IsClipPresent(const CClipData& clip) override { return clip.GetClipName() == "news.avi"; }
    QString GetLastError(const std::string&) override { return {}; }
    HRESULT LoadInternalPlayer(const CClipData&) override { return E_NOINTERFACE; }
    bool IsInPlayerChannel(const CClipData&, int32_t) override { return false; }
    bool IsServerPlaying() override { return false; }
    void PrepareServer() override {}
    void SetServerInPoint(int32_t) override {}

    std::vector<std::string> calls;

private:
    bool Note(std::string call)
    {
        calls.push_back(std::move(call));
        return true;
    }
};

Variant ClipGet(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

HRESULT ClipPut(CDispatchObject& object, const char* name, Variant value)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

void ClipCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
}

class ClipElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiThread::Initialize();
        m_document.currentScene = &m_scene;
        m_clip = new CClipPrimitive();
        CClipData record;
        record.SetClipName("news.avi");
        record.SetClip(2, "Player", 10, 90, 100);
        record.SetFlags(CClipData::kVideo, true);
        m_clip->SetClip(record);
        m_node = new CNode(m_clip, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        m_proxy = CreateElementProxy(-1, m_clip, nullptr);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
    }

    SimulatedClipDevice m_device;
    ScopedService<IClipDevices> m_installed{&m_device};
    test::FakeSceneDocument m_document;
    CSceneGraph m_scene{false, &m_document};
    CClipPrimitive* m_clip = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
    PromptCollector m_prompts;
};

TEST_F(ClipElements, TheRecordsValuesAndFlagsAndTheViewsHearOfChanges)
{
    EXPECT_EQ(ClipGet(*m_proxy, "Type").Int64(), elementkind::kClip);
    EXPECT_EQ(ClipGet(*m_proxy, "PortNumber").Int64(), 2);
    EXPECT_EQ(ClipGet(*m_proxy, "Duration").Int64(), 100);
    EXPECT_TRUE(ClipGet(*m_proxy, "ClipExists").Bool());

    const size_t before = m_document.viewUpdates.size();
    EXPECT_EQ(ClipPut(*m_proxy, "Loop", Variant::FromI4(1)), S_OK);
    EXPECT_TRUE(m_clip->GetClip().TestFlags(CClipData::kLoop)) << "flag 4";
    EXPECT_TRUE(ClipGet(*m_proxy, "Loop").Bool());
    EXPECT_EQ(ClipPut(*m_proxy, "Loop", Variant::FromI4(2)), S_OK);
    EXPECT_FALSE(m_clip->GetClip().GetLoop()) << "only 1 loops";
    EXPECT_EQ(ClipPut(*m_proxy, "Loop", Variant::FromBool(true)), S_OK);
    EXPECT_TRUE(m_clip->GetClip().GetLoop()) << "a boolean TRUE is 1";
    EXPECT_EQ(ClipPut(*m_proxy, "Audio", Variant::FromBool(true)), S_OK);
    EXPECT_TRUE(m_clip->GetClip().GetAudio());
    EXPECT_TRUE(m_clip->GetClip().GetVideo()) << "the other flags stay";
    ASSERT_GE(m_document.viewUpdates.size(), before + 4);
    EXPECT_EQ(m_document.viewUpdates.back().hint, 2u * 65536u + 1u);

    EXPECT_EQ(ClipPut(*m_proxy, "HoldOffUIUpdate", Variant::FromBool(true)), S_OK);
    const size_t held = m_document.viewUpdates.size();
    EXPECT_EQ(ClipPut(*m_proxy, "InPoint", Variant::FromI4(20)), S_OK);
    EXPECT_EQ(m_clip->GetClip().GetInPoint(), 20);
    EXPECT_EQ(m_document.viewUpdates.size(), held) << "held off";

    EXPECT_EQ(ClipPut(*m_proxy, "AVIFile", Variant::FromString(QStringLiteral("weather.avi"))), S_OK);
    EXPECT_EQ(ClipGet(*m_proxy, "AVIFile").String(), QStringLiteral("weather.avi"));
    EXPECT_TRUE(m_device.calls.empty()) << "a new name loads nothing";
}

TEST_F(ClipElements, PlayStopAndCueGoToTheDevice)
{
    ClipCall(*m_proxy, "Play", {Variant()});
    ClipCall(*m_proxy, "Play", {Variant::FromI4(30)});
    ASSERT_TRUE(m_clip->CueClip());
    EXPECT_TRUE(m_clip->IsCued());
    ClipCall(*m_proxy, "Stop");
    EXPECT_FALSE(m_clip->IsCued()) << "the next cue cues it again";
    ClipCall(*m_proxy, "GotoFrame", {Variant::FromI4(5)});
    ClipCall(*m_proxy, "CueNextClip"); // no next clip: nothing
    const std::vector<std::string> expected = {"play news.avi from -1 for 0", "play news.avi from 30 for 0",
                                               "cue news.avi", "stop news.avi", "cue news.avi +5"};
    EXPECT_EQ(m_device.calls, expected);
}

TEST_F(ClipElements, RebuildFGAsksTheDeviceForTheClipsOwnRecordAndNotifies)
{
    const size_t before = m_document.viewUpdates.size();
    ClipCall(*m_proxy, "RebuildFG");
    EXPECT_EQ(m_device.calls, std::vector<std::string>{"rebuild news.avi"});
    EXPECT_GT(m_document.viewUpdates.size(), before);
}

TEST_F(ClipElements, LoadGivesTheClipItsRecordAndCuesIt)
{
    ClipCall(*m_proxy, "Load",
             {Variant::FromString(QStringLiteral("sport.avi")), Variant::FromBool(true), Variant::FromBool(false),
              Variant::FromBool(true), Variant::FromI4(5), Variant::FromI4(50), Variant::FromI4(0),
              Variant::FromI4(2), Variant::FromI4(3)});
    const CClipData& record = m_clip->GetClip();
    EXPECT_EQ(record.GetClipName(), "sport.avi");
    EXPECT_TRUE(record.GetLoop());
    EXPECT_FALSE(record.GetAudio());
    EXPECT_EQ(record.GetInPoint(), 5);
    EXPECT_EQ(record.GetOutPoint(), 50);
    EXPECT_EQ(record.GetKeyDelay(), 2);
    EXPECT_EQ(record.GetAudioDelay(), 3);
    ASSERT_FALSE(m_device.calls.empty());
    EXPECT_EQ(m_device.calls.back(), "cue sport.avi");

    // A loop frame outside the clip is reported, and still given.
    ClipPut(*m_proxy, "EnableLoopFrame", Variant::FromI4(50));
    EXPECT_EQ(m_prompts.Records().size(), 1u);
    EXPECT_EQ(m_clip->GetClip().GetLoopFrame(), 50);
    ClipPut(*m_proxy, "EnableLoopFrame", Variant::FromI4(20));
    EXPECT_EQ(m_prompts.Records().size(), 1u);
}

} // namespace
