// The frame buffer as an output channel: its state when new, names, options,
// features, view angles, user resolutions, and its scene output role.

#include "gl/CustomCS.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/UserResolutions.h"
#include "output/framebuffer/OutputBoardSettings.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;

TEST(FrameBufferTest, NewBufferIsIdleWithoutBoardOrStandard)
{
    CFrameBuffer fb(nullptr);
    uint32_t standard = 0;
    ASSERT_TRUE(fb.GetStandard(&standard));
    EXPECT_EQ(standard, 0xFFFFFFFFu);
    EXPECT_FALSE(fb.GetStandard(nullptr));
    EXPECT_EQ(fb.GetBoardNum(), -1);
    EXPECT_FALSE(fb.IsPlaying());
    EXPECT_FALSE(fb.HasErrorMessage());
    EXPECT_TRUE(fb.GetPlayingEvent().IsSet());
    EXPECT_FALSE(fb.GetAsyncStopEvent().IsSet());
    EXPECT_FALSE(fb.GetAccelPlayEvent().IsSet());
    EXPECT_EQ(fb.GetNumber(), 0);
    EXPECT_DOUBLE_EQ(fb.GetFrameRate(), 29.97);
    ASSERT_NE(fb.GetOutputSceneManager(), nullptr);
    ASSERT_NE(fb.GetCanvasSceneManager(), nullptr);
    EXPECT_TRUE(fb.GetOutputSceneManager()->IsOutputManager());
    EXPECT_STREQ(fb.GetCanvasSceneManager()->GetKindName(), "Canvas");
    EXPECT_STREQ(fb.GetOutputSceneManager()->GetKindName(), "Output");
}

// A manager that counts the buffers it holds.
class CountingManager : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return count; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    int32_t count = 0;
    int32_t current = 0;
};

TEST(FrameBufferTest, BuffersAreNumberedInCreationOrder)
{
    CountingManager manager;
    CFrameBuffer first(&manager);
    manager.count = 1;
    CFrameBuffer second(&manager);
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_TRUE(first.IsCurrent());
    EXPECT_FALSE(second.IsCurrent());
    EXPECT_EQ(second.GetShortName(), QStringLiteral("FB1"));
    EXPECT_EQ(second.GetLongName(), QStringLiteral("Frame Buffer 1"));
}

TEST(FrameBufferTest, ViewAnglesOutsideTheRangeGiveTheFirstRecord)
{
    CFrameBuffer fb(nullptr);
    EXPECT_EQ(&fb.GetViewAngle(7), &fb.GetViewAngle(0));
    EXPECT_EQ(&fb.GetViewAngle(-1), &fb.GetViewAngle(0));
    EXPECT_NE(&fb.GetViewAngle(3), &fb.GetViewAngle(0));
    const int32_t kinds[4] = {4, 1, 0, 3};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fb.GetViewAngle(i).GetKind(), kinds[i]) << i;
    }
}

TEST(FrameBufferTest, NameFollowsTheStandard)
{
    CountingManager manager;
    manager.count = 2;
    CFrameBuffer fb(&manager);
    const struct
    {
        uint32_t word;
        const char* name;
    } cases[] = {{0x02, "FB2 (HD)"}, {0x01, "FB2 (SD)"}, {0x06, "FB2 (Custom)"}, {0x0F, "FB2"}, {0x10, "FB2 (SD)"}};
    for (const auto& c : cases) {
        fb.SetStandard(c.word);
        EXPECT_EQ(fb.GetName(), QString::fromLatin1(c.name)) << c.word;
    }
    for (uint32_t n : {6u, 9u, 12u, 15u}) {
        fb.SetStandard(n);
        EXPECT_FALSE(fb.IsHD()) << n;
        EXPECT_FALSE(fb.IsSD()) << n;
    }
}

TEST(FrameBufferTest, ScanTestsFollowScanCodeAndStandard)
{
    CFrameBuffer fb(nullptr);
    const struct
    {
        uint32_t word;
        bool interlaced, progressive, segmented, frameScan;
    } cases[] = {
        {0x00, true, false, false, false}, {0x03, false, true, false, true}, {0x12, true, false, false, false},
        {0x22, false, true, false, true},  {0x32, false, false, true, true},
    };
    for (const auto& c : cases) {
        fb.SetStandard(c.word);
        EXPECT_EQ(fb.IsInterlaced(), c.interlaced) << c.word;
        EXPECT_EQ(fb.IsProgressive(), c.progressive) << c.word;
        EXPECT_EQ(fb.IsSegmentedScan(), c.segmented) << c.word;
        EXPECT_EQ(fb.IsFrameScan(), c.frameScan) << c.word;
    }
}

TEST(FrameBufferTest, StandardSizes)
{
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_FALSE(CFrameBuffer::GetVideoStandardSize(9, &w, &h, nullptr));
    EXPECT_FALSE(CFrameBuffer::GetVideoStandardSize(6, &w, &h, nullptr));
    ASSERT_TRUE(CFrameBuffer::GetVideoStandardSize(7, &w, &h, nullptr));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 486);
    CFrameBuffer fb(nullptr);
    fb.SetResolution(CS(1024, 768, 1, 1, 0, 0, 25.0f));
    ASSERT_TRUE(CFrameBuffer::GetVideoStandardSize(6, &w, &h, &fb));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_TRUE(CFrameBuffer::IsStandardRasterSize(1280, 720));
    EXPECT_FALSE(CFrameBuffer::IsStandardRasterSize(2048, 1556));
    EXPECT_EQ(fb.GetWidth(), 1024);
    EXPECT_EQ(fb.GetHeight(), 768);
}

TEST(FrameBufferTest, TheVideoSizeIsTheRasterOfTheOwnStandard)
{
    CFrameBuffer fb(nullptr);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_FALSE(fb.GetVideoSize(&w, &h)) << "no standard yet";
    ASSERT_TRUE(fb.SetStandard(3));
    ASSERT_TRUE(fb.GetVideoSize(&w, &h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

// A board that takes every setting, noting the calls in order.
class BoardSettingsBuffer : public CFrameBuffer
{
public:
    BoardSettingsBuffer() : CFrameBuffer(nullptr) {}
    bool SetStandard(uint32_t word) override { return Note("standard", static_cast<int32_t>(word)); }
    bool SetOption(int32_t number, int32_t value) override
    {
        return Note("option " + std::to_string(number), value) && number != refused;
    }
    bool SetOffsetB(int8_t value) override { return Note("offset b", value); }
    bool SetGenlock(int32_t source) override { return Note("genlock", source); }
    bool SetRenderOptions(uint32_t mask) override { return Note("render", static_cast<int32_t>(mask)); }
    bool Note(const std::string& what, int32_t value)
    {
        calls.push_back(what + "=" + std::to_string(value));
        return true;
    }
    std::vector<std::string> calls;
    int32_t refused = -1;
};

TEST(FrameBufferTest, BoardSettingsAreAppliedInOrderEvenAfterAFailure)
{
    CFrameBuffer::BoardSettings settings;
    settings.standard = 0x12;
    settings.timing = 1;
    settings.loop = 1;
    settings.blanking = true;
    settings.offsetH = 7;
    settings.offsetV = -3;
    settings.offsetB = 2;
    settings.delay = 5;
    settings.genlock = 1;
    settings.level = 9;
    settings.levelSelector = 1;
    settings.renderMask = 0x5;
    settings.fieldDominance = true;
    BoardSettingsBuffer board;
    board.refused = 3; // the keying option fails: everything after it still comes
    EXPECT_FALSE(board.ApplyBoardSettings(settings));
    const std::vector<std::string> expected = {
        "standard=18",  "option 0=0",  "option 3=0",  "option 19=0", "option 8=0",  "option 6=0",
        "option 18=7",  "option 17=-3", "offset b=2", "option 25=5", "genlock=1",   "option 23=9",
        "render=5",     "option 44=1", "option 43=1", "option 48=1"};
    EXPECT_EQ(board.calls, expected);
    board.refused = -1;
    EXPECT_TRUE(board.ApplyBoardSettings(settings));
    // The base has no board options: it answers false and keeps its bits.
    CFrameBuffer plain(nullptr);
    EXPECT_FALSE(plain.ApplyBoardSettings(settings));
}

// What the scene and its text windows read as the frame on show: the
// current frame, the cue frame while the output runs, the parent's for a clone.
TEST(FrameBufferTest, TheDisplayFrameIsWhatTheOutputShows)
{
    CFrameBuffer fb(nullptr);
    const orvia::ISceneOutput& output = fb;
    fb.SetCurrentFrame(12);
    fb.SetCueFrame(30);
    EXPECT_EQ(output.GetDisplayFrame(), 12);
    fb.SetRunning(true);
    EXPECT_EQ(output.GetDisplayFrame(), 30);
    fb.SetRunning(false);
    CFrameBuffer clone(nullptr);
    clone.SetCloneParent(&fb);
    clone.SetCurrentFrame(3);
    EXPECT_EQ(static_cast<const orvia::ISceneOutput&>(clone).GetDisplayFrame(), 12);
}

TEST(FrameBufferTest, StandardChangesOnlyWhenSupported)
{
    CFrameBuffer fb(nullptr);
    EXPECT_FALSE(fb.ChangeStandard(2));
    uint32_t word = 0;
    fb.GetStandard(&word);
    EXPECT_EQ(word, 0xFFFFFFFFu);
}

TEST(FrameBufferTest, OptionTableMapsOptionsOntoBits)
{
    CFrameBuffer fb(nullptr);
    EXPECT_TRUE(fb.SetOption(27, 5));
    EXPECT_EQ(fb.GetOptionWord(), 0x200u);
    EXPECT_NE(fb.GetOption(27), 0u);
    EXPECT_TRUE(fb.IsFieldOneFirst());
    EXPECT_TRUE(fb.SetOption(41, 1));
    EXPECT_EQ(fb.GetOption(41), 0x800000u);
    EXPECT_TRUE(fb.SetOption(0, 0));
    EXPECT_TRUE(fb.TestFlags(0x1));
    EXPECT_TRUE(fb.SetOption(1, 1)); // clears whatever the value
    EXPECT_FALSE(fb.TestFlags(0x1));
    EXPECT_EQ(fb.GetOption(1), 1u);
    const uint32_t before = fb.GetOptionWord();
    for (int32_t n : {-1, 4, 5, 10, 18, 21, 22, 25, 26, 42, 49}) {
        EXPECT_FALSE(fb.SetOption(n, 1)) << n;
        EXPECT_EQ(fb.GetOption(n), 0u) << n;
    }
    EXPECT_EQ(fb.GetOptionWord(), before);
    const struct
    {
        int32_t on, off;
        uint32_t bit;
    } pairs[] = {{0, 1, 0x1}, {3, 2, 0x4}, {6, 7, 0x10}, {9, 8, 0x8}, {19, 20, 0x2}, {23, 24, 0x20}};
    for (const auto& p : pairs) {
        fb.SetOption(p.on, 0);
        EXPECT_TRUE(fb.TestFlags(p.bit)) << p.on;
        EXPECT_EQ(fb.GetOption(p.off), 0u) << p.off;
        fb.SetOption(p.off, 1);
        EXPECT_FALSE(fb.TestFlags(p.bit)) << p.off;
    }
    // Option 26 is a back-end option: the render options report failure.
    EXPECT_FALSE(fb.SetRenderOptions(0x2));
    EXPECT_NE(fb.GetOption(27), 0u);
}

TEST(FrameBufferTest, FeatureWordHasThirteenBits)
{
    CFrameBuffer fb(nullptr);
    fb.SetFeature(12, true);
    EXPECT_EQ(fb.GetFeature(12), 1u);
    fb.SetFeature(13, true);
    EXPECT_EQ(fb.GetFeature(13), 0u);
    fb.SetFeature(12, false);
    EXPECT_EQ(fb.GetFeature(12), 0u);
}

class UserResolutionTest : public ::testing::Test
{
protected:
    orvia::test::TempDir m_dir;
    CRegistryStore m_store{m_dir.file("resolutions.reg")};
    orvia::CUserResolutions m_set{m_store};
    orvia::ScopedService<orvia::CUserResolutions> m_installed{&m_set};
    CFrameBuffer m_fb{nullptr};
};

TEST_F(UserResolutionTest, MissingKeyGivesDefault)
{
    ASSERT_TRUE(m_fb.LoadUserResolutions());
    EXPECT_EQ(m_set.Count(), 1);
    CustomCS* standard = m_fb.FindUserResolution(QStringLiteral("Default"));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->width, 640);
    EXPECT_EQ(standard->height, 480);
    EXPECT_EQ(m_fb.GetUserResolution(standard->GetIndex()), standard);
}

TEST_F(UserResolutionTest, RoundTripThroughTheStore)
{
    m_fb.LoadUserResolutions();
    auto* wide = new CustomCS("Wide");
    wide->SetWidth(2560);
    wide->SetHeight(1080);
    ASSERT_TRUE(m_fb.AddUserResolution(wide));
    ASSERT_TRUE(m_fb.SaveUserResolutions());

    orvia::CUserResolutions again(m_store);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Count(), 2);
    CustomCS* read = again.Find(QStringLiteral("Wide"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 2560);
    EXPECT_EQ(read->height, 1080);
    ASSERT_NE(again.Find(QStringLiteral("Default")), nullptr);
}

TEST_F(UserResolutionTest, DeleteDropsEveryEntry)
{
    m_fb.LoadUserResolutions();
    m_fb.AddUserResolution(new CustomCS("Wide"));
    ASSERT_EQ(m_set.Count(), 2);
    m_fb.DeleteUserResolutions();
    EXPECT_EQ(m_set.Count(), 0);
    EXPECT_EQ(m_fb.FindUserResolution(QStringLiteral("Wide")), nullptr);
}

TEST_F(UserResolutionTest, NewIdNeverReusesALiveOne)
{
    for (const char* name : {"A", "B", "C"}) {
        m_fb.AddUserResolution(new CustomCS(name));
    }
    CustomCS* a = m_fb.FindUserResolution(QStringLiteral("A"));
    CustomCS* c = m_fb.FindUserResolution(QStringLiteral("C"));
    ASSERT_TRUE(m_fb.RemoveUserResolution(a));
    EXPECT_FALSE(m_fb.RemoveUserResolution(nullptr));
    auto* d = new CustomCS("D");
    m_fb.AddUserResolution(d);
    EXPECT_NE(d->GetIndex(), c->GetIndex());
    EXPECT_EQ(m_fb.GetUserResolution(c->GetIndex()), c);
    EXPECT_EQ(m_fb.GetUserResolution(d->GetIndex()), d);
}

TEST(FrameBufferTest, SceneOutputRoleAnswersFromTheBuffer)
{
    CFrameBuffer fb(nullptr);
    orvia::ISceneOutput& output = fb;
    fb.SetCueFrame(42);
    EXPECT_EQ(output.GetCueFrame(), 42);
    output.SetErrorMessage(QStringLiteral("boom"));
    EXPECT_EQ(fb.GetErrorMessage(), QStringLiteral("boom"));
    EXPECT_FALSE(output.IsClone());
    EXPECT_FALSE(output.IsPlaying());
    fb.SetPlayPending(true);
    EXPECT_TRUE(output.IsPlaying());
    EXPECT_TRUE(output.IsPlayRequested());
    fb.SetPlaying(true);
    EXPECT_FALSE(fb.GetPlayingEvent().IsSet());
    fb.SetPlaying(false);
    EXPECT_TRUE(fb.GetPlayingEvent().IsSet());
    EXPECT_FALSE(output.IsOutputRunning());
}

} // namespace
