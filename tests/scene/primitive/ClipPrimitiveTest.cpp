// Clips as a message plays them: the record through the primitive factory,
// the playout's cue at a frame, activation and hand-over to the next clip,
// and the failed cue that is reported without stopping the play thread.

#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CS.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipDevices.h"
#include "scene/ports/ClipPlayGate.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// Clip devices that note every call as "<call> <clip name> <arguments>".
class FakeClipDevices : public orvia::IClipDevices
{
public:
    bool Cue(const CClipData& clip) override { return Note("Cue " + clip.GetClipName(), cueResult); }
    bool CueAt(const CClipData& clip, int32_t offset) override
    {
        return Note("CueAt " + clip.GetClipName() + " " + std::to_string(offset), cueResult);
    }
    bool Play(const CClipData& clip, int32_t frame) override
    {
        return Note("Play " + clip.GetClipName() + " " + std::to_string(frame), playResult);
    }
    bool PlayAt(const CClipData& clip, int32_t frame) override
    {
        return Note("PlayAt " + clip.GetClipName() + " " + std::to_string(frame), playResult);
    }
    bool PlayFrom(const CClipData& clip, int32_t in, int32_t count) override
    {
        return Note("PlayFrom " + clip.GetClipName() + " " + std::to_string(in) + " " + std::to_string(count),
                    playResult);
    }
    bool Stop(const CClipData& clip) override { return Note("Stop " + clip.GetClipName(), true); }
    int32_t GetChannel(const CClipData&) override { return channel; }
    bool IsPortOnline(const CClipData&) override { return portOnline; }
    bool IsPlayerBusy(const CClipData&) override { return false; }
    bool IsClipPresent(const CClipData&) override { return clipPresent; }
    QString GetLastError(const std::string&) override { return lastError; }
    QString GetInternalPlayerTitle() override { return internalPlayerTitle; }
    orvia::HRESULT LoadInternalPlayer(const CClipData& clip) override
    {
        calls.push_back("LoadInternalPlayer " + clip.GetClipName());
        return internalPlayerResult;
    }
    bool IsInPlayerChannel(const CClipData&, int32_t) override { return false; }
    bool IsServerPlaying() override { return serverPlaying; }
    void PrepareServer() override { calls.push_back("PrepareServer"); }
    void SetServerInPoint(int32_t in) override { calls.push_back("SetServerInPoint " + std::to_string(in)); }

    std::vector<std::string> calls;
    bool cueResult = true;
    bool playResult = true;
    bool clipPresent = true;
    bool serverPlaying = false;
    int32_t channel = 3;
    QString lastError;
    bool portOnline = true;
    QString internalPlayerTitle;
    orvia::HRESULT internalPlayerResult = orvia::E_NOINTERFACE;

private:
    bool Note(const std::string& call, bool result)
    {
        calls.push_back(call);
        return result;
    }
};

// A plug-in host with one loaded plug-in, found by its title.
class TitledPlugin : public orvia::IPrimitivePlugin
{
public:
    QString GetTitle() const override { return QStringLiteral("Soft Player"); }
    orvia::CDispatchObject* CustomPrimitive(const QString&, orvia::CDispatchObject*, orvia::CDispatchObject*) override
    {
        return nullptr;
    }
};

class TitledHost : public orvia::IPluginHost
{
public:
    orvia::IPrimitivePlugin* FindPluginByProgID(const QString&) override { return nullptr; }
    orvia::IPrimitivePlugin* FindPluginByTitle(const QString& title) override
    {
        return title == plugin.GetTitle() ? &plugin : nullptr;
    }
    int32_t LookupObjectType(const QString&) override { return -1; }
    bool HasCustomPropertyDefinitions() override { return false; }
    int32_t AddMissingCustomProperties(orvia::IPropertyManager&, const QString&, int32_t) override { return 0; }
    TitledPlugin plugin;
};

CClipData MakeClip(const std::string& name, const char* device, int32_t in, int32_t out)
{
    CClipData clip;
    clip.SetDeviceName(device);
    clip.SetClipName(name);
    clip.SetClip(0, "Port 1", in, out, out - in);
    return clip;
}

std::vector<uint8_t> StoreClipRecord(CPrimitive& primitive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

std::unique_ptr<CPrimitive> LoadClipRecord(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<CPrimitive> primitive(CSceneGraph::CreatePrimitive(ptype::Clip));
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    primitive->Serialize(ar);
    return primitive;
}

// The clip record's bytes after the base record: a stored clip's record
// with its version and option word replaced; version 1 ends with the clip.
std::vector<uint8_t> WithVersionAndOptions(std::vector<uint8_t> bytes, size_t clipRecordAt, int32_t version,
                                           uint32_t options)
{
    std::memcpy(bytes.data() + clipRecordAt, &version, 4);
    if (version < 2) {
        bytes.resize(bytes.size() - 4);
    } else {
        std::memcpy(bytes.data() + bytes.size() - 4, &options, 4);
    }
    return bytes;
}

class ClipTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CClipPrimitive::RegisterType();
        m_properties.byContainer = true;
        m_scene.SetPropertyManager(&m_properties);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    CClipPrimitive* Add(const CClipData& data, int32_t start, const QString& name = QStringLiteral("Clip 1"))
    {
        auto* clip = dynamic_cast<CClipPrimitive*>(CSceneGraph::CreatePrimitive(ptype::Clip));
        clip->SetClip(data);
        auto* node = new CNode(clip, nullptr, true);
        node->SetName(name);
        node->GetActiveTransformation()->SetStart(start);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return clip;
    }

    orvia::test::FakePropertyManager m_properties;
    FakeClipDevices m_devices;
    orvia::ScopedService<orvia::IClipDevices> m_installed{&m_devices};
    CSceneGraph m_scene{false};
};

TEST_F(ClipTest, TheFactoryMakesClipsOfTheirKind)
{
    std::unique_ptr<CPrimitive> clip(CSceneGraph::CreatePrimitive(ptype::Clip));
    ASSERT_NE(dynamic_cast<CClipPrimitive*>(clip.get()), nullptr);
    EXPECT_EQ(clip->GetRenderPassMask(), 64);
    EXPECT_TRUE(clip->IsClip());
    EXPECT_EQ(clip->GetFlags(), 0u);
    EXPECT_TRUE(clip->IsAttributeAvailable(orvia::attr::Transparency, nullptr));
}

// A clip given to the canvas keeps its description; one that runs to its
// end takes the output's frame rate, in whole frames, as its duration; the
// player channel is the device's.
TEST_F(ClipTest, AClipMadeFromItsDescriptionTakesTheOutputsRateAndTheDevicesChannel)
{
    CPrimitive::SetDefaultOutputRect(CS(1920, 1080, 1.0, 59.94f));
    m_devices.channel = 5;
    struct Case
    {
        int32_t out;
        int32_t duration;
    };
    const Case cases[] = {{CClipData::kToEnd, 59}, {109, 100}};
    for (const Case& c : cases) {
        CClipData given;
        given.SetClipName("news.mov");
        given.SetDeviceName(CClipData::kClipServerDevice);
        given.SetClip(2, "DDR", 10, c.out, 100);
        given.SetLoop(true);
        CClipPrimitive clip(given);
        const CClipData& taken = clip.GetClip();
        EXPECT_EQ(taken.GetOutPoint(), c.out);
        EXPECT_EQ(taken.GetDuration(), c.duration) << c.out;
        EXPECT_EQ(taken.GetPort(), 2);
        EXPECT_EQ(taken.GetDeviceLabel(), "DDR");
        EXPECT_EQ(taken.GetInPoint(), 10);
        EXPECT_EQ(taken.GetClipName(), "news.mov");
        EXPECT_TRUE(taken.GetLoop());
        EXPECT_EQ(clip.GetClipChannel(), 5);
        EXPECT_EQ(clip.GetTypeId(), ptype::Clip);
        EXPECT_EQ(clip.GetRenderPassMask(), 64);
    }
    CPrimitive::SetDefaultOutputRect(CS());
}

TEST_F(ClipTest, RecordKeepsTheClipAndTheOptions)
{
    CClipPrimitive stored;
    CClipData data = MakeClip("D:\\Clips\\Open.avi", "Zarn", 10, 109);
    data.SetLoop(true);
    data.SetKeyDelay(2);
    data.SetAudioDelay(-3);
    data.SetLoopFrame(20);
    stored.SetClip(data);
    const std::vector<uint8_t> defaults = StoreClipRecord(stored);
    uint32_t word = 0xFFFFFFFFu;
    std::memcpy(&word, defaults.data() + defaults.size() - 4, 4);
    EXPECT_EQ(word, 0u) << "default options store 0";

    stored.SetAlwaysLoadClip(true);
    stored.SetDisplayBlackOnLoad(true);
    const std::unique_ptr<CPrimitive> loaded = LoadClipRecord(StoreClipRecord(stored));
    auto* clip = dynamic_cast<CClipPrimitive*>(loaded.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetClip(), data);
    EXPECT_TRUE(clip->GetAlwaysLoadClip());
    EXPECT_TRUE(clip->GetDisplayBlackOnLoad());
    EXPECT_FALSE(clip->GetDisplayFirstFrameOnLoad());
    EXPECT_EQ(clip->GetClipChannel(), 3) << "the channel comes from the device";
    EXPECT_EQ(clip->GetOwnerDescription(), QStringLiteral("Open.avi"));
    // From the first load on the record is stable.
    const std::vector<uint8_t> again = StoreClipRecord(*clip);
    EXPECT_EQ(StoreClipRecord(*LoadClipRecord(again)), again);
}

TEST_F(ClipTest, RecordVersionsAndOptionWords)
{
    CClipPrimitive stored;
    stored.SetClip(MakeClip("a.avi", "Zarn", 0, 50));
    const std::vector<uint8_t> bytes = StoreClipRecord(stored);
    CClipPrimitive base;
    CMemFile baseFile;
    {
        CArchive ar(&baseFile, CArchive::store);
        base.CPrimitive::Serialize(ar);
        ar.Close();
    }
    const size_t recordAt = baseFile.GetData().size();

    struct Case
    {
        int32_t version;
        uint32_t options;
        bool alwaysLoad;
        bool firstFrame;
        bool black;
    };
    const Case cases[] = {
        {2, 3, true, false, false},
        {2, 4, false, true, true},
        {2, 0, false, true, false},
        {1, 7, false, true, false}, // version 1 holds no options: defaults
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPrimitive> loaded = LoadClipRecord(WithVersionAndOptions(bytes, recordAt, c.version, c.options));
        auto* clip = dynamic_cast<CClipPrimitive*>(loaded.get());
        EXPECT_EQ(clip->GetAlwaysLoadClip(), c.alwaysLoad) << c.version << " " << c.options;
        EXPECT_EQ(clip->GetDisplayFirstFrameOnLoad(), c.firstFrame) << c.version << " " << c.options;
        EXPECT_EQ(clip->GetDisplayBlackOnLoad(), c.black) << c.version << " " << c.options;
        EXPECT_EQ(clip->GetClip().GetClipName(), "a.avi");
    }
    try {
        LoadClipRecord(WithVersionAndOptions(bytes, recordAt, 3, 0));
        FAIL() << "version 3 loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(ClipData, OlderRecordsReadTheirFields)
{
    // Version 3: booleans for loop, audio, video, then the delays; the
    // board's player always shows video.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << uint32_t{3} << int32_t{2} << std::string("Deck") << int32_t{5} << int32_t{25} << int32_t{20}
           << std::string("Matrox") << std::string("clip") << uint32_t{1} << uint32_t{0} << uint32_t{0}
           << int32_t{4} << int32_t{6};
        ar.Close();
    }
    CClipData clip;
    {
        CMemFile in{file.GetData()};
        CArchive ar(&in, CArchive::load);
        clip.Serialize(ar);
    }
    EXPECT_EQ(clip.GetVersion(), 3u);
    EXPECT_EQ(clip.GetPort(), 2);
    EXPECT_EQ(clip.GetFlags(), CClipData::kLoop | CClipData::kVideo);
    EXPECT_EQ(clip.GetKeyDelay(), 4);
    EXPECT_EQ(clip.GetAudioDelay(), 6);
    EXPECT_EQ(clip.GetLoopFrame(), 0);
    EXPECT_EQ(clip.GetDeviceName(), "Matrox");

    // Version 1 ends after the duration and plays on the renderer's deck.
    CMemFile old;
    {
        CArchive ar(&old, CArchive::store);
        ar << uint32_t{1} << int32_t{0} << std::string() << int32_t{0} << int32_t{9} << int32_t{9};
        ar.Close();
    }
    CClipData first;
    CMemFile in{old.GetData()};
    CArchive ar(&in, CArchive::load);
    first.Serialize(ar);
    EXPECT_EQ(first.GetDeviceName(), "Zarn");
    EXPECT_EQ(first.GetOutPoint(), 9);
}

TEST(ClipData, WithoutDevicesEveryCallFails)
{
    CClipData clip = MakeClip("x", "Zarn", 0, 10);
    EXPECT_FALSE(clip.Cue());
    EXPECT_FALSE(clip.CueAt(3));
    EXPECT_FALSE(clip.Play(0));
    EXPECT_FALSE(clip.PlayAt(0));
    EXPECT_FALSE(clip.PlayFrom(-1, 0));
    EXPECT_FALSE(clip.Stop());
    EXPECT_FALSE(clip.IsClipPresent());
    EXPECT_EQ(clip.GetChannel(), 1);
    EXPECT_EQ(clip.LoadInternalPlayer(), orvia::E_NOINTERFACE);
    CClipPrimitive primitive;
    primitive.SetClip(clip);
    EXPECT_FALSE(primitive.CueClip());
    EXPECT_FALSE(primitive.IsCued());
}

TEST_F(ClipTest, AnInactiveClipPlaysNothingAndReportsSuccess)
{
    m_devices.playResult = false;
    CClipPrimitive* clip = Add(MakeClip("a", "Zarn", 0, 99), 10);
    clip->SetVisible(false, 0);
    double value = 0.0;
    ASSERT_TRUE(clip->GetOwnerNode()->GetKey(orvia::attr::Transparency, 10, &value, nullptr, nullptr));
    EXPECT_EQ(value, 100.0);
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_TRUE(clip->Play(12));
    EXPECT_TRUE(clip->PlayFrom(-1, 0));
    CSceneGraph::SetGlobalCurrentFrame(15);
    m_scene.CueClips();
    CSceneGraph::SetGlobalCurrentFrame(0);
    EXPECT_TRUE(m_devices.calls.empty());

    clip->SetVisible(true, 0);
    ASSERT_TRUE(clip->GetOwnerNode()->GetKey(orvia::attr::Transparency, 10, &value, nullptr, nullptr));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(clip->Play(12));
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"PlayAt a 12"}));
}

TEST_F(ClipTest, LoadCurrentCuesIntoTheClipAndGivesItsEnd)
{
    CClipPrimitive* clip = Add(MakeClip("a", "Zarn", 10, 109), 0);
    struct Case
    {
        int32_t frame;
        int32_t current;
        const char* cue;
    };
    const Case cases[] = {{0, 500, "CueAt a 500"}, {480, 500, "CueAt a 20"}, {600, 500, "CueAt a 0"}};
    for (const Case& c : cases) {
        m_devices.calls.clear();
        int32_t frame = c.frame;
        EXPECT_TRUE(clip->LoadCurrent(&frame, c.current));
        EXPECT_EQ(frame, 600);
        EXPECT_EQ(m_devices.calls, (std::vector<std::string>{c.cue}));
    }
}

TEST_F(ClipTest, ThePlayoutCuesAFrameOnce)
{
    CClipPrimitive* clip = Add(MakeClip("a", "Zarn", 0, 99), 10);
    for (int32_t frame : {25, 25, 26}) {
        CSceneGraph::SetGlobalCurrentFrame(frame);
        m_scene.CueClips();
    }
    CSceneGraph::SetGlobalCurrentFrame(0);
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"Play a 15", "Play a 16"}));
    // A moved node cues the same frame again.
    m_devices.calls.clear();
    clip->GetOwnerNode()->GetActiveTransformation()->SetStart(20);
    clip->CueAt(26);
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"Play a 6"}));
}

TEST_F(ClipTest, PreparedEventsAreMadeOnceAndCloseWithTheClip)
{
    CClipPrimitive* clip = Add(MakeClip("e", "Zarn", 0, 99), 0);
    char start[64];
    char stop[64];
    std::snprintf(start, sizeof(start), "ClipStart%p", static_cast<const void*>(clip));
    std::snprintf(stop, sizeof(stop), "ClipStop%p", static_cast<const void*>(clip));
    orvia::NamedEvent probe;
    EXPECT_FALSE(probe.OpenLocal(start)) << "no event before the events are prepared";
    clip->PrepareEvents(nullptr);
    orvia::NamedEvent startSeen;
    orvia::NamedEvent stopSeen;
    ASSERT_TRUE(startSeen.OpenLocal(start));
    ASSERT_TRUE(stopSeen.OpenLocal(stop));
    EXPECT_FALSE(startSeen.IsManualReset());
    EXPECT_EQ(startSeen.Wait(0), orvia::IpcStatus::TimedOut) << "made unsignalled";
    // A second preparation keeps the events the waiters hold.
    ASSERT_TRUE(startSeen.Set());
    clip->PrepareEvents(nullptr);
    orvia::NamedEvent again;
    ASSERT_TRUE(again.OpenLocal(start));
    EXPECT_EQ(again.Wait(0), orvia::IpcStatus::Ok);
    again.Close();
    startSeen.Close();
    stopSeen.Close();
    m_scene.Clear(CSceneGraph::kClearAll);
    EXPECT_FALSE(probe.OpenLocal(start)) << "closed with the clip";
}

TEST_F(ClipTest, ABoardClipWhosePortIsOfflineMayMoveToTheInternalPlayer)
{
    TitledHost host;
    orvia::ScopedService<orvia::IPluginHost> installedHost(&host);
    // (device, port online, internal player's title, on a node, usable).
    struct Case
    {
        const char* device;
        bool portOnline;
        const char* title;
        bool onNode;
        bool usable;
    };
    const Case cases[] = {
        {"Matrox", false, "Soft Player", true, true},   {"Matrox", false, "Soft Player", false, false},
        {"Zarn", false, "Soft Player", true, false},    {"Matrox", true, "Soft Player", true, false},
        {"Matrox", false, "", true, false},             {"Matrox", false, "Other Player", true, false},
    };
    for (const Case& c : cases) {
        m_devices.portOnline = c.portOnline;
        m_devices.internalPlayerTitle = QString::fromLatin1(c.title);
        std::unique_ptr<CClipPrimitive> loose;
        CClipPrimitive* clip = nullptr;
        if (c.onNode) {
            clip = Add(MakeClip("m", c.device, 0, 99), 0);
        } else {
            loose = std::make_unique<CClipPrimitive>();
            loose->SetClip(MakeClip("m", c.device, 0, 99));
            clip = loose.get();
        }
        EXPECT_EQ(clip->CanUseInternalPlayer(), c.usable) << c.device << " " << c.portOnline << " " << c.title;
    }
}

TEST_F(ClipTest, TheInternalClipNamesItsNodeAndTheDocumentsPlayerNode)
{
    orvia::test::FakeSceneDocument document;
    orvia::test::FakeSceneOutput output;
    output.number = 2;
    CSceneGraph scene(false, &document);
    scene.SetDefaultFrameBuffer(&output);
    auto* clip = new CClipPrimitive();
    clip->SetClip(MakeClip("m", "Matrox", 0, 99));
    auto* node = new CNode(clip, nullptr, true);
    node->SetName(QStringLiteral("Open"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetStartFrame(40, true));
    auto* player = new CNode(new CPrimitive(), nullptr, true);
    player->SetName(QStringLiteral("Player"));
    ASSERT_GE(scene.AddLink(player, nullptr, -1, true), 0);
    document.internalPlayerNode = player;

    // The device's failure changes nothing.
    EXPECT_EQ(clip->MakeInternalClip(), orvia::E_NOINTERFACE);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Open"));
    EXPECT_EQ(player->GetNodeName(), QStringLiteral("Player"));

    m_devices.internalPlayerResult = orvia::S_OK;
    EXPECT_EQ(clip->MakeInternalClip(), orvia::S_OK);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Open (Internal)"));
    EXPECT_EQ(player->GetNodeName(), QStringLiteral("Open (FB2)"));
    EXPECT_EQ(player->GetStartFrame(), 40);
    EXPECT_EQ(document.HintCount(orvia::ISceneDocument::kHintInternalPlayerNode), 1);
    // Moved already, with its output's node in the scene: nothing is loaded again.
    m_devices.calls.clear();
    EXPECT_EQ(clip->MakeInternalClip(), orvia::S_OK);
    EXPECT_TRUE(m_devices.calls.empty());
    // Without that node it is loaded again and keeps one " (Internal)".
    player->SetName(QStringLiteral("Player"));
    EXPECT_EQ(clip->MakeInternalClip(), orvia::S_OK);
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Open (Internal)"));
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"LoadInternalPlayer m"}));
    scene.SetDefaultFrameBuffer(nullptr);
    scene.Clear(CSceneGraph::kClearAll);
}

TEST_F(ClipTest, TheBoardPlayerTakesTimelineFramesAndStaysOutOfActivation)
{
    CClipPrimitive* clip = Add(MakeClip("b", "Matrox", 0, 99), 10);
    clip->CueAt(25);
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"Play b 25"}));
    EXPECT_TRUE(clip->PlaysOnBoardClipPlayer());
    EXPECT_FALSE(clip->Activate(0));
    EXPECT_FALSE(clip->OnActivationEnd(0));
}

TEST_F(ClipTest, AFailedCueIsReportedWithoutWaitingForAnAnswer)
{
    struct Case
    {
        const char* what;
        bool present;
        QString error;
        QString text;
        size_t prompts;
    };
    const Case cases[] = {
        {"device text", true, QStringLiteral("Deck not ready"), QStringLiteral("Deck not ready"), 1},
        {"no device text", true, QString(), QStringLiteral("Unknown error"), 1},
        {"clip not on the device", false, QStringLiteral("x"), QString(), 0},
    };
    for (const Case& c : cases) {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_devices.playResult = false;
        m_devices.clipPresent = c.present;
        m_devices.lastError = c.error;
        CClipPrimitive* clip = Add(MakeClip("a", "Zarn", 0, 99), 0, QStringLiteral("Opener"));
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        // The cue runs on a thread of its own, as on a playout thread, and
        // comes back while the prompt is still open.
        std::thread play([clip] {
            clip->CueAt(5);
            clip->CueAt(5);
        });
        play.join();
        ASSERT_EQ(prompts.Count(), c.prompts) << c.what;
        if (c.prompts) {
            EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("Cue of Opener Failed!")) << c.what;
            EXPECT_EQ(prompts.Records()[0].text, c.text) << c.what;
        }
        EXPECT_EQ(m_devices.calls.size(), 1u) << c.what << ": the failed frame is not cued again";
        m_devices.calls.clear();
    }
}

TEST_F(ClipTest, ActivationPlaysAndHandsOverToTheNextClip)
{
    CClipPrimitive* first = Add(MakeClip("one", "Zarn", 0, 49), 0);
    CClipPrimitive* second = Add(MakeClip("two", "Zarn", 0, 49), 50);
    CClipPrimitive* looping = Add(MakeClip("three", "Zarn", 0, 49), 100);
    CClipData loop = looping->GetClip();
    loop.SetLoop(true);
    looping->SetClip(loop);
    ASSERT_TRUE(m_scene.ChainClipPrimitives());
    ASSERT_EQ(first->GetNextClipPrimitive(), second);
    ASSERT_EQ(second->GetNextClipPrimitive(), looping);
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{})) << "only servers and audio are cued ahead";

    EXPECT_TRUE(first->Activate(0));
    EXPECT_EQ(m_scene.GetFirstClip(), first);
    EXPECT_TRUE(first->IsCued());
    EXPECT_TRUE(first->OnActivationEnd(0));
    EXPECT_FALSE(first->IsCued());
    EXPECT_TRUE(second->IsCued());
    EXPECT_TRUE(second->Activate(0));
    EXPECT_EQ(m_scene.GetFirstClip(), second);
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"Stop one", "Cue one", "PlayFrom one -1 0", "Stop one",
                                                         "Cue two", "Stop one", "PlayFrom two -1 0"}))
        << "activation resets the scene's first clip";
    // A looping clip runs on: no hand-over, and the end of the scene leaves it.
    m_devices.calls.clear();
    EXPECT_TRUE(looping->OnActivationEnd(0));
    m_scene.EndOutput();
    EXPECT_EQ(m_devices.calls, (std::vector<std::string>{"Stop one", "Stop two"}));
}

TEST_F(ClipTest, PreCueByDevice)
{
    struct Case
    {
        const char* device;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Quelta DDR", {"PrepareServer", "Cue c", "SetServerInPoint 7"}},
        {"Audio Hardware", {"Cue c"}},
        {"Zarn", {}},
    };
    for (const Case& c : cases) {
        m_devices.calls.clear();
        CClipPrimitive clip;
        clip.SetClip(MakeClip("c", c.device, 7, 70));
        clip.PreCue();
        EXPECT_EQ(m_devices.calls, c.calls) << c.device;
    }
}

TEST_F(ClipTest, StopAtTheEndOfTheScene)
{
    struct Case
    {
        const char* device;
        int32_t out;
        bool loop;
        bool serverPlaying;
        bool stops;
    };
    const Case cases[] = {
        {"Zarn", 99, false, false, true},   {"Zarn", 99, true, false, false},
        {"Matrox", 99, false, false, false}, {"Zarn", -1, false, false, false},
        {"Quelta DDR", -1, false, true, true}, {"Quelta DDR", -1, false, false, false},
    };
    for (const Case& c : cases) {
        m_devices.calls.clear();
        m_devices.serverPlaying = c.serverPlaying;
        CClipPrimitive clip;
        CClipData data = MakeClip("s", c.device, 0, c.out);
        data.SetLoop(c.loop);
        clip.SetClip(data);
        clip.CueClip();
        m_devices.calls.clear();
        clip.StopAtEnd();
        EXPECT_EQ(!m_devices.calls.empty(), c.stops) << c.device << " " << c.out;
        EXPECT_EQ(clip.IsCued(), !c.stops) << c.device << " " << c.out;
    }
}

TEST_F(ClipTest, TheClipFilePropertyNamesTheClip)
{
    CClipPrimitive* clip = Add(MakeClip("old.avi", "Zarn", 0, 9), 0);
    EXPECT_EQ(clip->GetClipFileProperty(), QStringLiteral("old.avi"));
    ASSERT_TRUE(clip->SetClipFileProperty(QStringLiteral("/media/new.avi")));
    clip->Refresh();
    EXPECT_EQ(clip->GetClip().GetClipName(), "/media/new.avi");
    EXPECT_EQ(clip->GetOwnerDescription(), QStringLiteral("new.avi"));
    CClipData copy;
    EXPECT_TRUE(clip->GetClipData(&copy));
    EXPECT_EQ(copy, clip->GetClip());
    EXPECT_FALSE(clip->GetClipData(nullptr));
}

class HeldClipPlays : public orvia::IClipPlayGate
{
public:
    orvia::ClipPlayAnswer AnswerPlay() const override { return answer; }
    orvia::ClipPlayAnswer answer = orvia::ClipPlayAnswer::Play;
};

// A playlist that reads or cues holds clip plays back: a play asked for
// then does nothing, or only cues the clip, and counts as done.
TEST_F(ClipTest, AHeldPlayIsSkippedOrOnlyCuedAndCountsAsDone)
{
    CClipData data;
    data.SetClipName("Opener");
    HeldClipPlays gate;
    orvia::ScopedService<orvia::IClipPlayGate> held(&gate);
    m_devices.playResult = false;
    const struct
    {
        orvia::ClipPlayAnswer answer;
        bool result;
        std::vector<std::string> calls;
    } cases[] = {{orvia::ClipPlayAnswer::Play, false, {"Play Opener 5"}},
                 {orvia::ClipPlayAnswer::Skip, true, {}},
                 {orvia::ClipPlayAnswer::CueOnly, true, {"Cue Opener"}}};
    for (const auto& c : cases) {
        m_devices.calls.clear();
        gate.answer = c.answer;
        EXPECT_EQ(data.Play(5), c.result);
        EXPECT_EQ(m_devices.calls, c.calls);
    }
}

} // namespace
