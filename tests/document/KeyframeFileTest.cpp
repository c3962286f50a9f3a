// Keyframe files (".kyf") and default-effect files through the canvas
// document.

#include "document/CurrentTime.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentChoices.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvia::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes TransformationBytes(CNode* node)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    node->GetTransformation()->Serialize(ar);
    ar.Close();
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

class KeyframeFileTest : public CanvasDocumentTest
{
protected:
    // The timeline set is the selected top-level nodes: all five.
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        m_doc->SelectNodes(m_nodes);
        ASSERT_EQ(Timeline().size(), 5u);
    }

    std::vector<CNode*> Timeline()
    {
        std::vector<CNode*> nodes;
        for (CNode* node = m_doc->GetNextTimelineNode(nullptr); node; node = m_doc->GetNextTimelineNode(node))
            nodes.push_back(node);
        return nodes;
    }

    // A keyframe file of the given version for the start frames.
    Bytes File(uint32_t version, const std::vector<int32_t>& starts)
    {
        Bytes out;
        Put32(out, version);
        Put32(out, static_cast<uint32_t>(starts.size()));
        const std::vector<CNode*> nodes = Timeline();
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const Bytes transformation = TransformationBytes(nodes[i % nodes.size()]);
            if (version == 1)
                out.insert(out.end(), transformation.begin(), transformation.end());
            Put32(out, static_cast<uint32_t>(starts[i]));
            Put32(out, static_cast<uint32_t>(starts[i] + 10));
            if (version >= 2)
                out.insert(out.end(), transformation.begin(), transformation.end());
        }
        return out;
    }

    TempDir m_dir;
};

TEST_F(KeyframeFileTest, WritesVersion2WithEachTimelineNodesFramesAndTransformation)
{
    const std::vector<CNode*> nodes = Timeline();
    ASSERT_EQ(nodes.size(), 5u);
    Bytes golden;
    Put32(golden, 2);
    Put32(golden, 5);
    for (CNode* node : nodes) {
        Put32(golden, static_cast<uint32_t>(node->GetStartFrame()));
        Put32(golden, static_cast<uint32_t>(node->GetEndFrame()));
        const Bytes transformation = TransformationBytes(node);
        golden.insert(golden.end(), transformation.begin(), transformation.end());
    }
    const std::string path = m_dir.file("timeline.kyf");
    ASSERT_TRUE(m_doc->SaveTimelineFile(QString::fromStdString(path)));
    EXPECT_EQ(ReadBytes(path), golden);
}

TEST_F(KeyframeFileTest, Versions1And2MoveTheNodesAndFewerRecordsLeaveTheRestAlone)
{
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        for (CNode* node : Timeline())
            node->SetStartFrame(0, true);
        const std::string path = m_dir.file("v" + std::to_string(version) + ".KYF");
        WriteBytes(path, File(version, {30, 40}));
        ASSERT_TRUE(m_doc->OpenTimelineFile(QString::fromStdString(path)));
        const std::vector<CNode*> nodes = Timeline();
        EXPECT_EQ(nodes[0]->GetStartFrame(), 30);
        EXPECT_EQ(nodes[1]->GetStartFrame(), 40);
        EXPECT_EQ(nodes[2]->GetStartFrame(), 0);
        EXPECT_TRUE(m_doc->IsModified());
    }
}

TEST_F(KeyframeFileTest, ANewerOrCutFileChangesNoNode)
{
    for (CNode* node : Timeline())
        node->SetStartFrame(5, true);
    Bytes cut = File(2, {30, 40, 50});
    cut.resize(cut.size() - 3);
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {{"newer.kyf", File(3, {30, 40})}, {"cut.kyf", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_dir.file(c.name), c.bytes);
        PromptCollector prompts;
        EXPECT_FALSE(m_doc->OpenTimelineFile(QString::fromStdString(m_dir.file(c.name))));
        for (CNode* node : Timeline())
            EXPECT_EQ(node->GetStartFrame(), 5);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("Cannot load timeline to ")));
    }
}

TEST_F(KeyframeFileTest, OnlyKeyframeFilesAreRead)
{
    const std::string path = m_dir.file("timeline.txt");
    WriteBytes(path, File(2, {30}));
    EXPECT_FALSE(m_doc->OpenTimelineFile(QString::fromStdString(path)));
    EXPECT_EQ(Timeline()[0]->GetStartFrame(), 0);
}

// File dialogs that answer with the next path of a list and note what they were asked.
class ListedFileDialogs : public IDocumentDialogs
{
public:
    QString ChooseFile(const FileChoiceRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return {};
        const QString answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<QString> answers;
    std::vector<FileChoiceRequest> requests;
};

TEST_F(KeyframeFileTest, TheKeyframeCommandsAskForAFileInTheFolderUsedLast)
{
    ListedFileDialogs dialogs;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    PromptCollector prompts;
    const QString effects = QString::fromStdString(orvia::ServiceOrDefault<PathService>().EffectsFolder());
    const QString saved = QString::fromStdString(m_dir.file("walk.kyf"));
    const QString other = QString::fromStdString(m_dir.file("walk.txt"));
    for (CNode* node : Timeline())
        node->SetStartFrame(12, true);
    dialogs.answers = {saved, QString(), other, saved};

    // Save: the first dialog opens in the effects folder; the file is written.
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_SAVE_KEYFRAME_FILE));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Select a Keyframe File to save"));
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("Keyframe file (*.kyf)"));
    EXPECT_EQ(dialogs.requests[0].defaultExtension, QStringLiteral("kyf"));
    EXPECT_EQ(dialogs.requests[0].folder, effects);
    EXPECT_FALSE(ReadBytes(saved.toStdString()).empty());
    EXPECT_EQ(m_doc->GetKeyframeFolder(), QString::fromStdString(m_dir.path()));

    // Load: opens where the save went; a cancel and a file of another kind change nothing.
    for (CNode* node : Timeline())
        node->SetStartFrame(0, true);
    std::ofstream(other.toStdString()) << "not keys";
    EXPECT_FALSE(m_doc->LoadKeyframeFile());
    EXPECT_FALSE(m_doc->LoadKeyframeFile());
    EXPECT_EQ(prompts.Count(), 0u);
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    time.SetAnimationLength(nullptr, 33, false, nullptr);
    ASSERT_TRUE(m_doc->OnCommand(cmd::ID_LOAD_KEYFRAME_FILE));
    EXPECT_EQ(time.GetCurrentFrame(), 0) << "the loaded timing shows from its first frame";
    ASSERT_EQ(dialogs.requests.size(), 4u);
    EXPECT_FALSE(dialogs.requests[3].save);
    EXPECT_EQ(dialogs.requests[3].title, QStringLiteral("Select a Keyframe File to load"));
    EXPECT_EQ(dialogs.requests[3].folder, QString::fromStdString(m_dir.path()));
    for (CNode* node : Timeline())
        EXPECT_EQ(node->GetStartFrame(), 12);
}

TEST_F(KeyframeFileTest, AnEffectsFileCarriesEveryNodesTimingAndNewerVersionsAreRefused)
{
    std::vector<CNode*> nodes;
    for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = m_scene->GetNextNodeInTransform(node, nullptr))
        nodes.push_back(node);
    ASSERT_EQ(nodes.size(), 5u);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->SetStartFrame(static_cast<int32_t>(10 * i), false);
    const std::string path = m_dir.file("scene.efx");
    ASSERT_TRUE(m_doc->EffectsFile(QString::fromStdString(path), false));
    Bytes bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{1, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 16), (Bytes{0, 0, 0, 0, 0, 0, 0, 0})); // type 0, start 0

    for (CNode* node : nodes)
        node->SetStartFrame(99, false);
    // The canvas stands at frame 40; the new timing shows from frame 0.
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    time.SetAnimationLength(nullptr, 40, false, nullptr);
    ASSERT_TRUE(m_doc->EffectsFile(QString::fromStdString(path), true));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->GetStartFrame(), static_cast<int32_t>(10 * i));
    EXPECT_EQ(time.GetCurrentFrame(), 0);

    bytes[0] = 2;
    WriteBytes(m_dir.file("v2.efx"), bytes);
    for (CNode* node : nodes)
        node->SetStartFrame(7, false);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->EffectsFile(QString::fromStdString(m_dir.file("v2.efx")), true));
    for (CNode* node : nodes)
        EXPECT_EQ(node->GetStartFrame(), 7);
    EXPECT_EQ(prompts.Count(), 1u);
}

// An effects file written by hand: each record a type and a start frame,
// then the node's transformations as a save writes them.
Bytes EffectsFileOf(CNode* source, const std::vector<std::pair<int32_t, int32_t>>& records)
{
    Bytes out;
    Put32(out, 1);
    Put32(out, static_cast<uint32_t>(records.size()));
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    source->SerializeTransformations(ar, CTransformation::FrameRange{-1, -1}, false);
    ar.Close();
    const auto data = file.GetData();
    for (const auto& [type, start] : records) {
        Put32(out, static_cast<uint32_t>(type));
        Put32(out, static_cast<uint32_t>(start));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

TEST_F(KeyframeFileTest, AnimatedElementRecordsAndNodesArePassedOverSoTheOthersStayInStep)
{
    std::vector<CNode*> nodes;
    for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = m_scene->GetNextNodeInTransform(node, nullptr))
        nodes.push_back(node);
    ASSERT_EQ(nodes.size(), 5u);
    constexpr int32_t kAnimated = 17;
    const struct
    {
        const char* label;
        bool animatedNode;
        std::vector<std::pair<int32_t, int32_t>> records;
        std::vector<int32_t> starts; // of N0 .. N4, then the animated node
    } cases[] = {
        {"the file holds an animated element the scene does not", false,
         {{0, 10}, {kAnimated, 55}, {0, 20}, {0, 30}, {0, 40}, {0, 50}},
         {10, 20, 30, 40, 50}},
        {"the scene holds an animated element the file does not", true,
         {{0, 11}, {0, 21}, {0, 31}, {0, 41}, {0, 51}, {0, 61}},
         {11, 21, 31, 41, 51, 99}},
        {"both hold it", true,
         {{0, 12}, {0, 22}, {0, 32}, {0, 42}, {0, 52}, {kAnimated, 62}},
         {12, 22, 32, 42, 52, 62}},
    };
    CNode* animated = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.animatedNode && !animated) {
            animated = MakeNode(kAnimated, QStringLiteral("A"));
            ASSERT_GE(m_scene->AddLink(animated, nullptr, -1, false), 0);
        }
        for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = m_scene->GetNextNodeInTransform(node, nullptr))
            node->SetStartFrame(99, false);
        const std::string path = m_dir.file("resync.efx");
        WriteBytes(path, EffectsFileOf(nodes[0], c.records));
        ASSERT_TRUE(m_doc->EffectsFile(QString::fromStdString(path), true));
        std::vector<int32_t> starts;
        for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = m_scene->GetNextNodeInTransform(node, nullptr))
            starts.push_back(node->GetStartFrame());
        EXPECT_EQ(starts, c.starts);
    }
}

TEST_F(KeyframeFileTest, DefaultEffectsTravelAsRegistryTextBehindVersionAndMagic)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("Wipe")));
    ASSERT_TRUE(store.SetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES IN"), 3));
    const std::string path = m_dir.file("defaults.efx");
    ASSERT_TRUE(m_doc->SaveDefaultEffects(QString::fromStdString(path)));
    const Bytes bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{1, 0, 0x58, 0x46}));

    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("None")));
    ASSERT_TRUE(store.SetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES IN"), 40));
    ASSERT_TRUE(m_doc->LoadDefaultEffects(QString::fromStdString(path)));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN")), QStringLiteral("Wipe"));
    EXPECT_EQ(store.GetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES IN"), 0), 3u);

    // Another first word is accepted; another magic is not.
    Bytes otherVersion = bytes;
    otherVersion[0] = 7;
    WriteBytes(m_dir.file("v7.efx"), otherVersion);
    EXPECT_TRUE(m_doc->LoadDefaultEffects(QString::fromStdString(m_dir.file("v7.efx"))));
    Bytes noMagic = bytes;
    noMagic[2] = 0;
    WriteBytes(m_dir.file("nomagic.efx"), noMagic);
    EXPECT_FALSE(m_doc->LoadDefaultEffects(QString::fromStdString(m_dir.file("nomagic.efx"))));
}

// The registry text passes through files of the program's own in the
// temporary folder, made fresh each time and gone afterwards.
TEST_F(KeyframeFileTest, DefaultEffectsLeaveNoTemporaryFileBehind)
{
    const std::string temporary = orvia::ServiceOrDefault<orvia::PathService>().TempFolder();
    const auto leftovers = [&temporary] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temporary))
            count += entry.path().filename().string().rfind("orvia-DefaultFx-", 0) == 0 ? 1 : 0;
        return count;
    };
    const std::string path = m_dir.file("clean.efx");
    ASSERT_TRUE(m_doc->SaveDefaultEffects(QString::fromStdString(path)));
    ASSERT_TRUE(m_doc->LoadDefaultEffects(QString::fromStdString(path)));
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(KeyframeFileTest, ADefaultEffectFileCannotChangeSettingsOutsideCutEffects)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    ASSERT_TRUE(store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Process Priority"), QStringLiteral("Normal")));
    Bytes bytes{1, 0, 0x58, 0x46};
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\CutEffects]\r\n\"Cut\"=\"Mix\"\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\r\n\"Process Priority\"=\"RealTime\"\r\n";
    bytes.insert(bytes.end(), text.begin(), text.end());
    WriteBytes(m_dir.file("forged.efx"), bytes);
    EXPECT_FALSE(m_doc->LoadDefaultEffects(QString::fromStdString(m_dir.file("forged.efx"))));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Process Priority")),
              QStringLiteral("Normal"));
}

// Only the cut effects' own values, of their types and in their ranges, are
// imported; a file with any other refuses the whole file and changes nothing.
TEST_F(KeyframeFileTest, ADefaultEffectFileImportsOnlyTheCutEffectsValuesInRange)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    ASSERT_TRUE(store.SetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES OUT"), 12));
    struct Case
    {
        const char* values;
        bool imported;
    };
    const Case cases[] = {
        {"\"FRAMES OUT\"=dword:00000014\r\n\"EFFECT OUT\"=\"Page Turn\"\r\n", true},
        {"\"FRAMES OUT\"=dword:00001388\r\n", false},             // 5000 frames
        {"\"FRAMES OUT\"=\"20\"\r\n", false},                    // text, not a DWORD
        {"\"INTERP IN\"=dword:00000007\r\n", false},               // no such code
        {"\"EFFECT IN\"=\"Sparkle\"\r\n", false},                // no such kind
        {"\"Cut\"=\"Wipe 3\"\r\n", false},                         // no such setting
        {"\"FRAMES OUT\"=-\r\n", false},                           // a deletion
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        Bytes bytes{1, 0, 0x58, 0x46};
        const std::string text = std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\CutEffects]\r\n") +
                                 c.values;
        bytes.insert(bytes.end(), text.begin(), text.end());
        const std::string file = m_dir.file("case" + std::to_string(n++) + ".efx");
        WriteBytes(file, bytes);
        const uint32_t before = store.GetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES OUT"), 0);
        EXPECT_EQ(m_doc->LoadDefaultEffects(QString::fromStdString(file)), c.imported);
        if (c.imported) {
            EXPECT_EQ(store.GetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES OUT"), 0), 20u);
        } else {
            EXPECT_EQ(store.GetDword(QStringLiteral("CutEffects"), QStringLiteral("FRAMES OUT"), 0), before);
        }
    }
}

} // namespace
} // namespace orvia::test
