// The canvas document's naming (object counters, the path name and the
// recent files) and its key helpers (keys for every attribute at a frame,
// the grouping test, quaternion rotation edits).

#include "document/DocumentTestSupport.h"
#include "document/RecentFileList.h"
#include "platform/registry/RegistryStore.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageEntry.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"

#include <QDir>

#include <cmath>
#include <memory>
#include <new>

namespace orvia::test {
namespace {

namespace attr = orvia::attr;

class DocumentNamingTest : public CanvasDocumentTest
{
};

TEST_F(DocumentNamingTest, ObjectCountersCountPerKindAndTimersShareOne)
{
    struct Case
    {
        int32_t kind;
        uint16_t first;
        uint16_t second;
    };
    // Kind 5 counts with kind 4; kinds outside 0 to 7 have no counter.
    const Case cases[] = {{0, 1, 2}, {3, 1, 2}, {4, 1, 2}, {5, 3, 4}, {7, 1, 2}, {8, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(m_doc->NextObjectNumber(c.kind), c.first);
        EXPECT_EQ(m_doc->NextObjectNumber(c.kind), c.second);
        EXPECT_EQ(m_doc->GetObjectNumber(c.kind), c.second);
    }
    m_doc->SetObjectNumber(5, 40);
    EXPECT_EQ(m_doc->GetObjectNumber(4), 40);
    EXPECT_EQ(m_doc->GetMessageEntry().counters[4], 40);
    // The counter is 16 bits wide.
    m_doc->SetObjectNumber(1, 0xFFFF);
    EXPECT_EQ(m_doc->NextObjectNumber(1), 0);
    EXPECT_EQ(m_doc->NextTemplateNumber(), 1);
    EXPECT_EQ(m_doc->NextTemplateNumber(), 2);
}

TEST_F(DocumentNamingTest, APathInAMissingFolderMovesOnceIntoTheMessageFolder)
{
    const QString messages = QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder());
    ASSERT_TRUE(QDir().mkpath(messages));
    PromptCollector prompts;
    ASSERT_TRUE(m_doc->SetPathNameW(QStringLiteral("/no/such/folder/00000012.orv"), false));
    const QString moved = QDir(messages).filePath(QStringLiteral("00000012.orv"));
    EXPECT_EQ(m_doc->GetMessageFile(), moved);
    EXPECT_EQ(m_doc->GetMessageEntry().fileName, moved);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text,
              QStringLiteral("The path for \"/no/such/folder/00000012.orv\" is invalid.  Changing in memory to \"%1\"")
                  .arg(moved));
    // A usable path and "Untitled" are taken as they are, without a word.
    TempDir dir;
    const QString usable = QString::fromStdString(dir.file("00000013.orv"));
    ASSERT_TRUE(m_doc->SetPathNameW(usable, false));
    EXPECT_EQ(m_doc->GetMessageFile(), usable);
    ASSERT_TRUE(m_doc->SetPathNameW(QStringLiteral("untitled"), false));
    EXPECT_EQ(m_doc->GetDisplayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(DocumentNamingTest, ADisplayNameOutsideTheAnsiCodePageStaysWide)
{
    const struct
    {
        QString name;
        bool addExtension;
        QString shown;
        bool wide;
    } cases[] = {
        {QStringLiteral("Evening News"), true, QStringLiteral("Evening News.orv"), false},
        {QStringLiteral("Evening News"), false, QStringLiteral("Evening News"), false},
        {QStringLiteral("n.tga"), true, QStringLiteral("n.tga"), false},
        {QStringLiteral("n.t"), true, QStringLiteral("n.t.orv"), false},
        {QStringLiteral("Caf\u00e9 M\u00fcnchen"), false, QStringLiteral("Caf\u00e9 M\u00fcnchen"), false},
        {QStringLiteral("\u0141\u00f3d\u017a"), false, QStringLiteral("\u0141\u00f3d\u017a"), true},
        {QStringLiteral("\u6771\u4eac"), true, QStringLiteral("\u6771\u4eac.orv"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        std::string ansi = "kept";
        EXPECT_EQ(m_doc->SetWideDisplayName(c.name, &ansi, c.addExtension), c.wide);
        EXPECT_EQ(m_doc->GetDisplayName(), c.shown);
        EXPECT_EQ(m_doc->IsNameWide(), c.wide);
        if (c.wide) {
            EXPECT_EQ(ansi, "kept") << "a wide name has no ANSI form";
        } else {
            EXPECT_EQ(QString::fromLatin1(ansi.c_str()).size(), c.shown.size());
        }
    }
    // The path name goes the same way; the canvas erased forgets it.
    ASSERT_TRUE(m_doc->SetPathNameW(QString::fromStdString(TempDir().file("\u6771\u4eac.orv")), false));
    EXPECT_TRUE(m_doc->IsNameWide());
    m_doc->ClearScene(CTimelineDoc::kEraseEverything);
    EXPECT_TRUE(m_doc->GetDisplayName().isEmpty());
    EXPECT_FALSE(m_doc->IsNameWide());
}

TEST_F(DocumentNamingTest, AWidePathNameIsTheFileBeingSaved)
{
    m_doc->SetWidePathName(QStringLiteral("/m/00000008.orv"));
    EXPECT_EQ(m_doc->GetSavingPath(), QStringLiteral("/m/00000008.orv"));
    EXPECT_EQ(m_doc->GetMessageFile(), QStringLiteral("/m/00000008.orv"));
    EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialWriting);
    m_doc->SetWidePathName(QString());
    EXPECT_TRUE(m_doc->GetSavingPath().isEmpty());
    EXPECT_EQ(m_doc->GetMessageFile(), QStringLiteral("/m/00000008.orv"));
    EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialIdle);
}

TEST_F(DocumentNamingTest, RecentFilesPutTheNewestFirstAndSurviveARestart)
{
    TempDir dir;
    QStringList paths;
    for (const char* name : {"1.orv", "2.orv", "3.orv", "4.orv", "5.orv", "6.orv", "7.orv", "8.orv", "9.orv"})
        paths.push_back(QString::fromStdString(dir.file(name)));
    for (const QString& path : paths)
        ASSERT_TRUE(m_doc->SetPathNameW(path, true));
    ASSERT_TRUE(m_doc->SetPathNameW(paths[2], true));
    // Eight are kept: the oldest, 1.orv, dropped out.
    const QStringList expected = {paths[2], paths[8], paths[7], paths[6], paths[5], paths[4], paths[3], paths[1]};
    EXPECT_EQ(m_doc->RecentFiles().Files(), expected);
    // Without add-to-recent the list stays.
    ASSERT_TRUE(m_doc->SetPathNameW(paths[0], false));
    EXPECT_EQ(m_doc->RecentFiles().Files(), expected);
    CRecentFileList again;
    again.ReadList();
    EXPECT_EQ(again.Files(), expected);
}

// An entry the list no longer fills is deleted from the settings; the
// section's other entries stay.
TEST_F(DocumentNamingTest, RecentFileEntriesBeyondTheListAreDeleted)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Recent File List");
    CRecentFileList recent;
    recent.Add(QStringLiteral("/m/1.orv"));
    recent.Add(QStringLiteral("/m/2.orv"));
    recent.WriteList();
    recent.Remove(1);
    recent.WriteList();
    EXPECT_EQ(store.GetProfileString(section, QStringLiteral("File1")), QStringLiteral("/m/2.orv"));
    EXPECT_FALSE(store.EnumValues(section).contains(QStringLiteral("File2")));
    EXPECT_FALSE(store.DeleteProfileEntry(QString(), QStringLiteral("File1"))) << "no section names nothing";
    EXPECT_FALSE(store.DeleteProfileEntry(section, QString()));
    EXPECT_EQ(store.EnumValues(section), QStringList{QStringLiteral("File1")});
}

TEST_F(DocumentNamingTest, GroupingNeedsOneParent)
{
    CNode* a = MakeNode(0, QStringLiteral("A"));
    CNode* b = MakeNode(0, QStringLiteral("B"));
    ASSERT_GE(m_scene->AddLink(a, m_nodes[0], -1, false), 0);
    ASSERT_GE(m_scene->AddLink(b, m_nodes[1], -1, false), 0);
    struct Case
    {
        const char* label;
        std::vector<CNode*> nodes;
        bool common;
    };
    const Case cases[] = {
        {"top-level nodes without children", {m_nodes[2], m_nodes[3]}, true},
        {"children of one parent", {a}, true},
        {"children of two parents", {a, b}, false},
        {"a parent with a child of another parent", {m_nodes[0], b}, false},
        {"a childless top-level node with a child", {m_nodes[2], a}, true},
        {"nothing", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CTimelineDoc::HaveCommonParent(c.nodes), c.common);
    }
}

TEST_F(DocumentNamingTest, KeysAtAFrameFillOnlyTheAttributesWithoutOne)
{
    CNode* node = m_nodes[0];
    CTransformation* transformation = node->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 10, 7.5, -1, 1, nullptr, false));
    const int32_t added = m_doc->AddKeysAtFrame(node, 10);
    EXPECT_GT(added, 0);
    KeyFrame key;
    EXPECT_TRUE(transformation->GetKeyData(attr::YPosition, 10 - transformation->GetStart(), key));
    // The existing key keeps its value, and a second pass adds nothing.
    EXPECT_DOUBLE_EQ(node->GetAnimationState(10, 0)->GetAttribute(attr::XPosition, false), 7.5);
    EXPECT_EQ(m_doc->AddKeysAtFrame(node, 10), 0);
}

TEST_F(DocumentNamingTest, RotationEditsBecomeQuaternionKeysInQuaternionScenes)
{
    CNode* node = m_nodes[1];
    // A scene that keeps Euler rotations leaves the edit to an ordinary key.
    EXPECT_FALSE(m_doc->SetQuaternionKey(node, attr::ZRotation, 0, 90.0));
    m_scene->SetUseQuaternions(true);
    EXPECT_FALSE(m_doc->SetQuaternionKey(node, attr::XPosition, 0, 1.0));
    ASSERT_TRUE(m_doc->SetQuaternionKey(node, attr::ZRotation, 0, 90.0));
    const CAnimationState* state = node->GetAnimationState(0, 0);
    ASSERT_NE(state, nullptr);
    // A quarter turn about Z: (0, 0, sin 45, cos 45).
    EXPECT_NEAR(state->GetAttribute(attr::QuaternionRotationZ, false), std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(state->GetAttribute(attr::QuaternionRotationW, false), std::sqrt(0.5), 1e-5);
    EXPECT_EQ(static_cast<int64_t>(state->GetAttribute(attr::QuaternionRotation, false)) & 1, 1);
    // The same angle again changes nothing.
    EXPECT_TRUE(m_doc->SetQuaternionKey(node, attr::ZRotation, 0, 90.05));
    EXPECT_NEAR(node->GetAnimationState(0, 0)->GetAttribute(attr::QuaternionRotationZ, false), std::sqrt(0.5), 1e-5);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// The clocks' naming role of the document, reached as clocks reach it: by a
// cast of the scene document to the role.
TEST_F(DocumentNamingTest, ClocksDrawTheirNameNumbersFromTheObjectCounters)
{
    orvia::ISceneDocument* document = m_doc.get();
    auto* counter = dynamic_cast<orvia::IClockNameCounter*>(document);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->NextNameNumber(3), 1);
    EXPECT_EQ(counter->NextNameNumber(3), 2);
    counter->SetNameCounter(4, 12);
    EXPECT_EQ(m_doc->GetObjectNumber(4), 12);
    EXPECT_EQ(counter->NextNameNumber(5), 13) << "down timers count with up timers";
    EXPECT_EQ(m_doc->GetObjectNumber(3), 2);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// A message's record (file name, object counters) belongs to its scene: a
// new scene made where a deleted one lay starts with a record of its own,
// so a document named after it is "Untitled", not the deleted message.
TEST(DocumentMessageRecords, ANewSceneAtADeletedScenesAddressStartsAFreshRecord)
{
    alignas(CSceneGraph) unsigned char storage[sizeof(CSceneGraph)];
    auto* first = new (storage) CSceneGraph(false);
    CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(first));
    TempDir folder;
    const QString path = QString::fromStdString(folder.file("00000007.orv"));
    ASSERT_TRUE(document.SetPathNameW(path, false));
    EXPECT_EQ(document.GetMessageEntry().fileName, path);
    EXPECT_EQ(document.NextObjectNumber(0), 1);
    first->~CSceneGraph();

    auto* second = new (storage) CSceneGraph(false);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_TRUE(document.GetMessageEntry().fileName.isEmpty());
    EXPECT_EQ(document.NextObjectNumber(0), 1) << "the counters start again";
    ASSERT_TRUE(document.SetPathNameW(QString(), false));
    EXPECT_EQ(document.GetDisplayName(), QStringLiteral("Untitled"));
    second->~CSceneGraph();
}

} // namespace
} // namespace orvia::test
