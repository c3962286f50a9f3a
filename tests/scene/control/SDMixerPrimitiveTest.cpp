// SD mixes as a message carries them and the board plays them: the field
// records built from the channels and their start and end levels, the holds
// of the scene's pauses, the load, start and single-field play on a
// simulated mixer library that keeps what it was sent, its failures as
// prompts, and the stored record of every version.

#include "support/scene/FakeTimelineControl.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/PausePrimitive.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using orvia::SDMixEffectHeader;
using orvia::SDMixFieldRecord;
using Mix = CSDMixerPrimitive;

// A recorded mix of `count` fields: channel 0 (source 0) enabled from
// `start` to `end` percent, no modes.
Mix::MixSettings RecordedSettings(int32_t start, int32_t end, int32_t fieldCount)
{
    Mix::MixSettings settings;
    settings.channels[0] = {0, 50, 1};
    settings.playBlock[Mix::kPlayRecorded] = 1;
    settings.playBlock[Mix::kPlayFieldCount] = fieldCount;
    settings.playBlock[Mix::kPlayLevels] = start;
    settings.playBlock[Mix::kPlayLevels + 1] = end;
    return settings;
}

SDMixEffectHeader RecordedHeader()
{
    SDMixEffectHeader header{};
    header[Mix::kHeaderRecorded] = 1;
    header[Mix::kHeaderChannelSelector] = 1;
    return header;
}

std::vector<uint32_t> InputOneLevels(const Mix& mix)
{
    std::vector<uint32_t> levels;
    for (const SDMixFieldRecord& record : mix.GetFields()) {
        levels.push_back(record.words[6]);
    }
    return levels;
}

TEST(SDMixFields, LevelsStepFromStartToEndWithTheStoredFactor)
{
    const struct
    {
        int32_t start, end, fields;
        std::vector<uint32_t> levels;
    } cases[] = {
        {0, 100, 3, {0, 127, 255}}, // 50 x 2.55f is 127.4999976
        {0, 100, 1, {0}},           // one field: no step
        {100, 0, 2, {255, 0}},
        {0, 200, 2, {0, 255}},      // clamped
        {-20, 0, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Mix mix;
        mix.SetMix(RecordedHeader(), std::vector<SDMixFieldRecord>(static_cast<size_t>(c.fields)),
                   RecordedSettings(c.start, c.end, c.fields));
        mix.BuildFields();
        EXPECT_EQ(InputOneLevels(mix), c.levels);
        EXPECT_EQ(mix.GetFields().front().words[1], 1u);
        EXPECT_EQ(mix.GetFields().front().words[2], 1u) << "field 0 marks every input";
        if (c.fields > 1) {
            EXPECT_EQ(mix.GetFields()[1].words[1], 1u);
            EXPECT_EQ(mix.GetFields()[1].words[2], 0u);
        }
    }
}

TEST(SDMixFields, ModesChooseTheSelectorsAndAChangedConfigurationIsSaid)
{
    orvia::test::FakeTimelineControlHost host;
    orvia::ScopedService<orvia::ITimelineControlHost> service(&host);
    const struct
    {
        int32_t modeA, modeB;
        std::array<uint32_t, 4> selectors; // channels 0-2, key
    } cases[] = {
        {3, 3, {1, 0, 3, 0}},  // no modes: the enabled channels, no key
        {3, 1, {1, 0, 3, 5}},  // key of channel 1 (source 4)
        {0, 2, {1, 0, 0, 3}},  // dual: A selects channel 0, key of channel 2
        {1, 4, {0, 5, 0, 7}},  // dual: A activates channel 1; no channel of source 3 keeps the key
        {3, 9, {1, 0, 3, 7}},  // a key mode of no channel keeps the key selector
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeA << "/" << c.modeB);
        Mix::MixSettings settings;
        settings.channels = {Mix::Channel{0, 40, 1}, Mix::Channel{4, 60, 0}, Mix::Channel{2, 80, 1}};
        settings.modes = {c.modeA, c.modeB};
        SDMixEffectHeader header{};
        header[Mix::kHeaderKeySelector] = 7;
        Mix mix;
        mix.SetMix(header, std::vector<SDMixFieldRecord>(2), settings);
        orvia::PromptCollector prompts;
        mix.BuildFields();
        const SDMixEffectHeader& built = mix.GetHeader();
        EXPECT_EQ((std::array<uint32_t, 4>{built[8], built[9], built[10], built[11]}), c.selectors);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Mix recorded on different configuration"));
        // Built again, nothing changes and nothing is said.
        orvia::PromptCollector again;
        mix.BuildFields();
        EXPECT_EQ(again.Count(), 0u);
    }
    // A constant mix: the channel's level, key level 100 raw on the key's input.
    Mix::MixSettings settings;
    settings.channels = {Mix::Channel{0, 40, 1}, Mix::Channel{}, Mix::Channel{}};
    settings.modes = {3, 9};
    SDMixEffectHeader header{};
    header[Mix::kHeaderChannelSelector] = 1;
    header[Mix::kHeaderKeySelector] = 4;
    Mix mix;
    mix.SetMix(header, std::vector<SDMixFieldRecord>(1), settings);
    mix.BuildFields();
    EXPECT_EQ(mix.GetFields()[0].words[6], 102u); // 40 x 2.55
    EXPECT_EQ(mix.GetFields()[0].words[9], 100u);
}

class SDMixPlay : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CSDMixerPrimitive::RegisterType();
        m_library.capabilities = {orvia::ISDMixerLibrary::kScheduleCapability,
                                  orvia::ISDMixerLibrary::kPauseCapability};
        CPrimitive* made = CSceneGraph::CreatePrimitive(orvia::ptype::SDMix);
        ASSERT_NE(made, nullptr) << "a message's SD mix reads back";
        EXPECT_EQ(made->GetTypeName(), QStringLiteral("SD Mix"));
        m_node = new CNode(made, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_mix = dynamic_cast<Mix*>(m_node->GetPrimitive());
        ASSERT_NE(m_mix, nullptr);
        m_mix->SetMix(RecordedHeader(), std::vector<SDMixFieldRecord>(4), RecordedSettings(0, 100, 4));
        m_mix->BuildFields();
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }

    orvia::test::FakeSDMixerLibrary m_library;
    orvia::test::FakeSDMixerView m_view;
    orvia::test::FakeTimelineControlHost m_host;
    orvia::ScopedService<orvia::ISDMixerLibrary> m_libraryService{&m_library};
    orvia::ScopedService<orvia::ISDMixerView> m_viewService{&m_view};
    orvia::ScopedService<orvia::ITimelineControlHost> m_hostService{&m_host};
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    Mix* m_mix = nullptr;
};

TEST_F(SDMixPlay, PausesOfTheSceneHoldTheirFieldsKeepingBitZero)
{
    bool create = true;
    CNode* pauses = m_scene.GetPauseNode(&create);
    ASSERT_NE(pauses, nullptr);
    ASSERT_TRUE(m_node->SetStartFrame(1, false));
    ASSERT_TRUE(pauses->SetPause(1, 1, CPausePrimitive::kDelay, 25));
    ASSERT_TRUE(pauses->SetPause(2, 1, CPausePrimitive::kKeyPress, 0));
    ASSERT_TRUE(pauses->SetPause(3, 0, CPausePrimitive::kKeyPress, 0));
    std::vector<SDMixFieldRecord> fields(4);
    fields[0].words[0] = 1;
    fields[1].words[0] = 0x41;
    fields[3].words[0] = 0x40;
    m_mix->SetMix(RecordedHeader(), fields, RecordedSettings(0, 100, 4));
    ASSERT_TRUE(m_mix->ApplyPauses());
    // Fields 2, 3, 4, 5 (frames 1, 1, 2, 2): even fields hold.
    const std::vector<uint32_t> expected = {50 | 1u, 1, 0xFFFFFFFE, 0};
    std::vector<uint32_t> words;
    for (const SDMixFieldRecord& record : m_mix->GetFields()) {
        words.push_back(record.words[0]);
    }
    EXPECT_EQ(words, expected);

    m_library.capabilities.erase(orvia::ISDMixerLibrary::kPauseCapability);
    EXPECT_FALSE(m_mix->ApplyPauses());
}

TEST_F(SDMixPlay, LoadSendsTheWholeMixAndEachFailureIsSaidInItsOwnWords)
{
    orvia::PromptCollector prompts;
    m_mix->SetLoadPending(true);
    m_host.displayOptions.clear();
    EXPECT_TRUE(m_mix->Prepare(7));
    EXPECT_TRUE(m_mix->IsLoaded());
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"create", "add effect", "add fields", "send", "delete",
                                                         "schedule"}));
    EXPECT_EQ(m_library.effectIds, std::vector<uint32_t>{7});
    EXPECT_EQ(m_library.sentFields.size(), 4u);
    EXPECT_EQ(m_library.scheduled, std::vector<uint32_t>{7});
    ASSERT_EQ(m_view.triggers.size(), 1u);
    EXPECT_EQ(m_view.triggers[0].second, m_mix);
    EXPECT_EQ(m_mix->GetSettings().playBlock[Mix::kPlayPosition], 3);
    EXPECT_EQ(m_host.displayOptions.size(), 1u);
    EXPECT_FALSE(m_mix->Prepare(7)) << "no load pending any more";
    EXPECT_EQ(prompts.Count(), 0u);

    const struct
    {
        const char* failing;
        int32_t result;
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {
        {"create", 1, "Error Creating SDMixer Effect", {"create"}},
        {"add effect", 1, "Error Adding SDMixer Effect", {"create", "add effect"}},
        {"add fields", 1, "Error Adding SDMixer Fields", {"create", "add effect", "add fields"}},
        {"send", 12, "Out of Memory. SDMixer Effect too complicated.",
         {"create", "add effect", "add fields", "send", "delete"}},
        {"send", 3, "Error Loading SDMixer Effects", {"create", "add effect", "add fields", "send", "delete"}},
        {"delete", 1, "Error Deleting SDMixer Effects", {"create", "add effect", "add fields", "send", "delete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_library.results = {{c.failing, c.result}};
        m_library.calls.clear();
        m_mix->SetLoadPending(true);
        orvia::PromptCollector failed;
        EXPECT_FALSE(m_mix->LoadMixNow());
        EXPECT_EQ(m_library.calls, c.calls);
        EXPECT_EQ(m_library.effectIds.back(), c.calls.size() > 1 ? Mix::kPreloadEffectId : 7u);
        ASSERT_EQ(failed.Count(), 1u);
        EXPECT_EQ(failed.Records().front().text, QString::fromLatin1(c.text));
        EXPECT_EQ(m_mix->IsLoaded(), std::string(c.failing) == "delete");
    }

    m_library.results.clear();
    m_library.available = false;
    EXPECT_FALSE(m_mix->LoadMixNow());
    EXPECT_FALSE(m_mix->Start(1));
}

TEST_F(SDMixPlay, FramesPlayOneFieldOfTheHighestMixNodeWhileTheGatesLetThem)
{
    ASSERT_TRUE(m_node->SetEndFrame(10, false, false));
    int32_t frame = 1;
    m_mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_TRUE(m_library.calls.empty()) << "the gates are closed at construction";

    m_mix->SetFrameGates(true, false);
    m_host.shownScene = &m_scene;
    m_mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"create", "add effect", "add fields", "send", "delete"}));
    EXPECT_EQ(m_library.effectIds, std::vector<uint32_t>{Mix::kSingleFieldEffectId});
    ASSERT_EQ(m_library.sentFields.size(), 1u);
    EXPECT_EQ(m_library.sentFields[0].words[6], m_mix->GetFields()[2].words[6]) << "field 2 x frame";
    EXPECT_EQ(m_mix->GetSettings().playBlock[Mix::kPlayPosition], 2);

    frame = 9; // beyond the last field: the last one
    m_mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(m_mix->GetSettings().playBlock[Mix::kPlayPosition], 3);

    m_library.results = {{"add fields", 1}};
    orvia::PromptCollector prompts;
    m_mix->OnFrame(nullptr, &frame, nullptr);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Failure Adding SDMixer Field"));

    // Without the library the position still follows the frame.
    m_library.calls.clear();
    m_library.available = false;
    frame = 0;
    m_mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_TRUE(m_library.calls.empty());
    EXPECT_EQ(m_mix->GetSettings().playBlock[Mix::kPlayPosition], 0);

    m_mix->SetFrameGates(true, true);
    frame = 1;
    m_mix->OnFrame(nullptr, &frame, nullptr);
    EXPECT_EQ(m_mix->GetSettings().playBlock[Mix::kPlayPosition], 0) << "held";
}

std::vector<uint8_t> StoreSDMix(CPrimitive& primitive)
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

void LoadSDMix(CPrimitive& primitive, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    primitive.Serialize(ar);
}

// The offset of the mix's version word in a stored record.
size_t SDMixVersionAt(const std::vector<uint8_t>& bytes, size_t fields)
{
    const size_t tail = 4 + 4 + fields * 40 + 56 + 36 + 8 + 40 + 4 + 4;
    return bytes.size() - tail;
}

TEST_F(SDMixPlay, RecordsKeepSourcesAsListIndexesAndOlderVersionsRebuild)
{
    m_view.sources = {9, 4, 0};
    const std::vector<uint8_t> bytes = StoreSDMix(*m_mix);
    const size_t versionAt = SDMixVersionAt(bytes, 4);
    EXPECT_EQ(bytes[versionAt], 5);
    const size_t channelsAt = versionAt + 8 + 4 * 40 + 56;
    EXPECT_EQ(bytes[channelsAt], 2) << "source 0 is the list's third entry";

    std::unique_ptr<CPrimitive> loaded(CSceneGraph::CreatePrimitive(orvia::ptype::SDMix));
    LoadSDMix(*loaded, bytes);
    auto* mix = dynamic_cast<Mix*>(loaded.get());
    EXPECT_TRUE(mix->IsLoadedFromFile());
    EXPECT_EQ(mix->GetSettings().channels[0].source, 0);
    EXPECT_EQ(InputOneLevels(*mix), (std::vector<uint32_t>{0, 85, 170, 255}));
    const std::vector<uint8_t> again = StoreSDMix(*mix);
    EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(versionAt), bytes.end(),
                           again.end() - static_cast<std::ptrdiff_t>(bytes.size() - versionAt)))
        << "the mix stores back to the same bytes";

    // Version 2: fields and header only; the mix is rebuilt from defaults.
    std::vector<uint8_t> two(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(channelsAt));
    two[versionAt] = 2;
    std::unique_ptr<CPrimitive> old(CSceneGraph::CreatePrimitive(orvia::ptype::SDMix));
    LoadSDMix(*old, two);
    EXPECT_EQ(dynamic_cast<Mix*>(old.get())->GetFields().size(), 4u);

    const struct
    {
        size_t at;
        uint8_t value;
        CArchiveException::Cause cause;
    } refused[] = {
        {versionAt, 6, CArchiveException::badSchema},
        {versionAt + 4 + 3, 0x7F, CArchiveException::endOfFile}, // a field count beyond the bytes
        {versionAt + 4 + 3, 0xFF, CArchiveException::endOfFile}, // a negative one
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.at);
        std::vector<uint8_t> bad = bytes;
        bad[c.at] = c.value;
        std::unique_ptr<CPrimitive> target(CSceneGraph::CreatePrimitive(orvia::ptype::SDMix));
        try {
            LoadSDMix(*target, bad);
            FAIL() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

} // namespace
