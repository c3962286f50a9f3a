// Nodes imported from a node file or the clipboard: the version word, the
// plug-in events around the read, the views' notice and the failures.

#include "scene/stream/StreamTestSupport.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"
#include "support/TempDir.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using namespace orvia::test::stream;

class EventRecorder : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        events.push_back(event);
        numbers.push_back(static_cast<int32_t>(value.Int64()));
    }
    std::vector<int32_t> events;
    std::vector<int32_t> numbers;
};

// A file on a full disk: every write fails.
class FullFile : public CMemFile
{
public:
    void Write(const void*, std::size_t) override { throw CFileException(CFileException::diskFull); }
};

class SceneNodeImport : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (const char* name : {"One", "Two"}) {
            CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), &m_source);
            ASSERT_GE(m_source.AddLink(node, nullptr, -1, true), 0);
            m_source.AddTimelineNode(node);
        }
        m_trees = Store([&](CArchive& ar) { m_source.SerializeScene(ar, nullptr, false, false, true, 2); });
    }
    void TearDown() override
    {
        SceneTest::TearDown();
    }
    // Imports the bytes with the flags; the archive exception's cause, -1
    // when none escaped. `result` receives the answer.
    int Import(const Bytes& bytes, uint32_t flags, bool* result)
    {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        try {
            *result = m_target.LoadNodesFromArchive(ar, flags);
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return -1;
    }
    static Bytes Versioned(uint32_t version, const Bytes& body)
    {
        Bytes bytes;
        Append32(bytes, version);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }

    MarkerSections m_sections;
    EventRecorder m_events;
    orvia::test::FakeSceneDocument m_document;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    orvia::ScopedService<orvia::IPluginEvents> m_eventsService{&m_events};
    orvia::ScopedService<orvia::ISceneDocument> m_documentService{&m_document};
    CSceneGraph m_source{false};
    CSceneGraph m_target{false};
    Bytes m_trees;
};

TEST_F(SceneNodeImport, NodeFilesBeginWithTheirVersion)
{
    bool result = false;
    EXPECT_EQ(Import(Versioned(2, m_trees), CSceneGraph::kFromNodeFile | CSceneGraph::kNotifyViews, &result), -1);
    EXPECT_TRUE(result);
    EXPECT_EQ(m_target.NodeCount(), 2);
    EXPECT_EQ(m_events.events, (std::vector<int32_t>{3, 4, 11}));
    EXPECT_EQ(m_events.numbers, (std::vector<int32_t>{0, 0, 0})) << "no output: frame buffer 0";
    EXPECT_EQ(m_document.Hints(), std::vector<uint32_t>{23});
    ASSERT_FALSE(m_document.nodeFileNames.empty());
    EXPECT_TRUE(m_document.nodeFileNames.back().isEmpty()) << "the file name is forgotten afterwards";
    EXPECT_EQ(CSceneGraph::GetNodeExportMode(), 0);
}

TEST_F(SceneNodeImport, ANewerNodeFileIsRefusedBeforeAnythingHappens)
{
    bool result = true;
    EXPECT_EQ(Import(Versioned(3, m_trees), CSceneGraph::kFromNodeFile, &result), CArchiveException::badSchema);
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_EQ(m_target.NodeCount(), 0);
    EXPECT_EQ(CSceneGraph::GetNodeExportMode(), 0);
}

TEST_F(SceneNodeImport, PastesAndDamagedReads)
{
    bool result = false;
    EXPECT_EQ(Import(m_trees, CSceneGraph::kFromClipboard | CSceneGraph::kNotifyViews, &result), -1);
    EXPECT_TRUE(result);
    EXPECT_EQ(m_target.NodeCount(), 2);
    EXPECT_EQ(m_events.events, (std::vector<int32_t>{38, 20}));

    // A cut stream: the read fails, the failure is an answer, not an exception.
    m_events.events.clear();
    m_document.viewUpdates.clear();
    Bytes cut(m_trees.begin(), m_trees.begin() + static_cast<std::ptrdiff_t>(m_trees.size() / 2));
    EXPECT_EQ(Import(Versioned(1, cut), CSceneGraph::kFromNodeFile | CSceneGraph::kNotifyViews, &result), -1);
    EXPECT_FALSE(result);
    EXPECT_EQ(m_events.events, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(m_document.viewUpdates.empty());
}

TEST_F(SceneNodeImport, ImportedFollowersJoinTheAutoFollowList)
{
    CSceneGraph source(false);
    CNode* reference = orvia::test::MakeNode(0, QStringLiteral("Reference"), &source);
    CNode* follower = orvia::test::MakeNode(0, QStringLiteral("Follower"), &source);
    ASSERT_GE(source.AddLink(reference, nullptr, -1, true), 0);
    ASSERT_GE(source.AddLink(follower, nullptr, -1, true), 0);
    source.AddTimelineNode(reference);
    source.AddTimelineNode(follower);
    CAutoFollowSettings settings;
    settings.referenceName = QStringLiteral("Reference");
    settings.referenceKind = CAutoFollowSettings::kKindName;
    settings.anchor = {2, -1, -1};
    settings.connect = {0, -1, -1};
    follower->SetAutoFollow(&settings);
    ASSERT_TRUE(source.BuildAutoFollowList(nullptr, nullptr));
    const Bytes trees = Store([&](CArchive& ar) { source.SerializeScene(ar, nullptr, false, false, true, 2); });

    bool result = false;
    EXPECT_EQ(Import(Versioned(2, trees), CSceneGraph::kFromNodeFile, &result), -1);
    ASSERT_TRUE(result);
    ASSERT_EQ(m_target.NodeCount(), 2);
    EXPECT_EQ(m_target.GetAutoFollowCount(), 1) << "the import builds the list again";
}

// A node file written by the scene is read back by the scene: the version
// word first, the plug-ins told of the store (2) and of the read (3, 4, 11),
// the file's name known to the document only while the file is open.
TEST_F(SceneNodeImport, ExportedNodeFilesReadBack)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("nodes.orn"));
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(m_source.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile | CSceneGraph::kNotifyViews));
        ar.Close();
    }
    EXPECT_EQ(m_events.events, std::vector<int32_t>{2});
    EXPECT_EQ(m_document.nodeFileNames, (std::vector<QString>{path, QString()}));
    EXPECT_EQ(CSceneGraph::GetNodeExportMode(), 0);

    m_events.events.clear();
    bool result = false;
    {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        result = m_target.LoadNodesFromArchive(ar, CSceneGraph::kFromNodeFile | CSceneGraph::kNotifyViews);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(m_events.events, (std::vector<int32_t>{3, 4, 11}));
    ASSERT_EQ(m_target.NodeCount(), 2);
    EXPECT_NE(m_target.FindNodeW(QStringLiteral("One"), nullptr), nullptr);
    EXPECT_NE(m_target.FindNodeW(QStringLiteral("Two"), nullptr), nullptr);

    // What was read, once the timeline shows it, exports again whole.
    for (CNode* node = m_target.GetNextNode(nullptr); node; node = m_target.GetNextNode(node)) {
        m_target.AddTimelineNode(node);
    }
    CMemFile again;
    {
        CArchive ar(&again, CArchive::store);
        EXPECT_TRUE(m_target.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile));
        ar.Close();
    }
    CSceneGraph third(false);
    const std::span<const uint8_t> exported = again.GetData();
    CMemFile reread{exported};
    CArchive ar(&reread, CArchive::load);
    EXPECT_TRUE(third.LoadNodesFromArchive(ar, CSceneGraph::kFromNodeFile));
    EXPECT_EQ(third.NodeCount(), 2);
}

TEST_F(SceneNodeImport, ClipboardCopiesAndFailedStores)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        EXPECT_TRUE(m_source.StoreNodesToArchive(ar, CSceneGraph::kFromClipboard | CSceneGraph::kNotifyViews));
        ar.Close();
    }
    EXPECT_TRUE(m_events.events.empty()) << "a copy to the clipboard is not announced";
    const std::span<const uint8_t> copied = memory.GetData();
    bool result = false;
    EXPECT_EQ(Import(Bytes(copied.begin(), copied.end()), CSceneGraph::kFromClipboard, &result), -1);
    EXPECT_TRUE(result);
    EXPECT_EQ(m_target.NodeCount(), 2);

    // A disk that fills up: the store answers false and tells no one.
    FullFile full;
    m_events.events.clear();
    CArchive ar(&full, CArchive::store);
    EXPECT_FALSE(m_source.StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile));
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_EQ(CSceneGraph::GetNodeExportMode(), 0);

    CArchive reading(&memory, CArchive::load);
    EXPECT_FALSE(m_source.StoreNodesToArchive(reading, CSceneGraph::kFromNodeFile)) << "not a storing archive";
}

} // namespace
