// The selected clip's load options through the main frame's commands
// "Always Load Clip" (41058), "Display First Frame On Load" (41110) and
// "Display Black On Load" (41111): each inverts its option on the clip the
// canvas document has selected, the two display options exclude each other,
// and the options reach the clip's stored option word; "Stop Clip" (1602)
// stops the selected clip on its device.

#include "mainframe/MainFrameTestSupport.h"

#include "document/commands/CommandIds.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipPrimitive.h"

#include <string>
#include <vector>

namespace orvia::test {
namespace {

class MainFrameClipOptions : public MainFrameTest
{
protected:
    CClipPrimitive* AddSelectedClip()
    {
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        CSceneGraph* scene = Fb(1).GetScene();
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        auto* clip = new CClipPrimitive();
        auto* node = new CNode(clip, scene, true);
        node->SetName(QStringLiteral("Open"));
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        document->SelectNode(node, true, false, false);
        return clip;
    }
};

TEST_F(MainFrameClipOptions, EachCommandInvertsItsOptionOnTheSelectedClip)
{
    CClipPrimitive* clip = AddSelectedClip();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->GetOptionWord(), 0u) << "the default options";
    // (command, always load, first frame, black, option word) after each command in turn.
    struct Step
    {
        uint32_t command;
        bool alwaysLoad;
        bool firstFrame;
        bool black;
        uint32_t word;
    };
    const Step steps[] = {
        {cmd::ID_ALWAYS_LOAD_CLIP, true, true, false, 0x1},
        {cmd::ID_DISPLAY_BLACK_ON_LOAD, true, false, true, 0x1 | 0x2 | 0x4},
        {cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD, true, true, false, 0x1},
        {cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD, true, false, false, 0x1 | 0x2},
        {cmd::ID_ALWAYS_LOAD_CLIP, false, false, false, 0x2},
        {cmd::ID_DISPLAY_BLACK_ON_LOAD, false, false, true, 0x2 | 0x4},
        {cmd::ID_DISPLAY_BLACK_ON_LOAD, false, false, false, 0x2},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(frame->OnCommand(step.command)) << step.command;
        EXPECT_EQ(clip->GetAlwaysLoadClip(), step.alwaysLoad) << step.command;
        EXPECT_EQ(clip->GetDisplayFirstFrameOnLoad(), step.firstFrame) << step.command;
        EXPECT_EQ(clip->GetDisplayBlackOnLoad(), step.black) << step.command;
        EXPECT_EQ(clip->GetOptionWord(), step.word) << step.command;
    }
}

TEST_F(MainFrameClipOptions, WithAnotherObjectSelectedNothingChanges)
{
    CClipPrimitive* clip = AddSelectedClip();
    ASSERT_NE(clip, nullptr);
    CSceneGraph* scene = clip->GetOwnerNode()->GetScene();
    auto* other = new CNode(new CPrimitive(), scene, true);
    other->SetName(QStringLiteral("Other"));
    ASSERT_GE(scene->AddLink(other, nullptr, -1, true), 0);
    document->SelectNode(other, true, false, false);
    ASSERT_EQ(document->GetSelectedNode(), other);
    for (uint32_t command : {cmd::ID_ALWAYS_LOAD_CLIP, cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD, cmd::ID_DISPLAY_BLACK_ON_LOAD})
        EXPECT_TRUE(frame->OnCommand(command)) << "the main frame's command, answered";
    EXPECT_EQ(clip->GetOptionWord(), 0u);
}

// Clip devices that note the clips they are told to stop.
class ClipOptionsStopDevices : public IClipDevices
{
public:
    bool Cue(const CClipData&) override { return true; }
    bool CueAt(const CClipData&, int32_t) override { return true; }
    bool Play(const CClipData&, int32_t) override { return true; }
    bool PlayAt(const CClipData&, int32_t) override { return true; }
    bool PlayFrom(const CClipData&, int32_t, int32_t) override { return true; }
    bool Stop(const CClipData& clip) override
    {
        stopped.push_back(clip.GetClipName());
        return stopAnswer;
    }
    int32_t GetChannel(const CClipData&) override { return 0; }
    bool IsPortOnline(const CClipData&) override { return true; }
    bool IsPlayerBusy(const CClipData&) override { return false; }
    bool IsClipPresent(const CClipData&) override { return true; }
    QString GetLastError(const std::string&) override { return {}; }
    HRESULT LoadInternalPlayer(const CClipData&) override { return 0; }
    bool IsInPlayerChannel(const CClipData&, int32_t) override { return false; }
    bool IsServerPlaying() override { return false; }
    void PrepareServer() override {}
    void SetServerInPoint(int32_t) override {}

    std::vector<std::string> stopped;
    bool stopAnswer = true;
};

TEST_F(MainFrameClipOptions, StopClipStopsTheSelectedClipOnItsDevice)
{
    ClipOptionsStopDevices devices;
    ScopedService<IClipDevices> installed(&devices);
    // Nothing selected: nothing stops, the command is still the frame's.
    EXPECT_TRUE(frame->OnCommand(cmd::ID_STOP_CLIP));
    EXPECT_FALSE(frame->StopSelectedClip());
    EXPECT_TRUE(devices.stopped.empty());
    CClipPrimitive* clip = AddSelectedClip();
    ASSERT_NE(clip, nullptr);
    CClipData data = clip->GetClip();
    data.SetClipName("Opener");
    clip->SetClip(data);
    EXPECT_TRUE(frame->OnCommand(cmd::ID_STOP_CLIP));
    EXPECT_EQ(devices.stopped, std::vector<std::string>{"Opener"});
    devices.stopAnswer = false;
    EXPECT_FALSE(frame->StopSelectedClip()) << "the device's refusal is answered";
}

} // namespace
} // namespace orvia::test
