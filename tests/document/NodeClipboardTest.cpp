// Node copy and paste through the canvas document: the timeline set goes to
// the clipboard as the scene's node stream ("SceneFormat") and comes back as
// new nodes of the scene that pastes it.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/SceneClipboard.h"
#include "platform/archive/Archive.h"
#include "platform/archive/File.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "support/TempDir.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace orvia::test {
namespace {

// A clipboard that keeps its bytes in memory.
class MemoryClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>& bytes) override
    {
        data = bytes;
        held = true;
        return true;
    }
    bool HasSceneData() const override { return held; }
    bool GetSceneData(std::vector<uint8_t>* bytes) const override
    {
        *bytes = data;
        return held;
    }
    std::vector<uint8_t> data;
    bool held = false;
};

class NodeClipboardTest : public CanvasDocumentTest
{
protected:
    // N1 and N3 selected and written as a node file.
    bool WritePairNodeFile(const QString& path)
    {
        m_doc->SelectNodes({m_nodes[1], m_nodes[3]});
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        const bool written = m_doc->WriteNodes(ar, false);
        ar.Close();
        return written;
    }

    int CountNamed(const std::string& name)
    {
        int count = 0;
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
            count += node->GetName() == name ? 1 : 0;
        return count;
    }

    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    MemoryClipboard m_clipboard;
};

struct CopyNotedPluginEvents : IPluginEvents
{
    void FireEventEx(int32_t event, const Variant& value) override
    {
        events.emplace_back(event, static_cast<int32_t>(value.Int64()));
    }
    std::vector<std::pair<int32_t, int32_t>> events;
};

TEST_F(NodeClipboardTest, CopiedNodesPasteBackAsNewNodes)
{
    ScopedService<ISceneClipboard> clipboard(&m_clipboard);
    CopyNotedPluginEvents plugins;
    ScopedService<IPluginEvents> pluginService(&plugins);
    m_doc->SelectNodes({m_nodes[1], m_nodes[3]});
    ASSERT_TRUE(m_doc->CopyNodesToClipboard());
    EXPECT_FALSE(m_clipboard.data.empty());
    const std::vector<std::pair<int32_t, int32_t>> copied{{CTimelineDoc::kEventNodesCopied, m_doc->GetFrameBufferNumber()}};
    EXPECT_EQ(plugins.events, copied) << "the plug-ins hear of the copy";
    const int32_t before = m_scene->NodeCount();
    m_doc->SetMessageFile(QStringLiteral("/m/00000003.orv"));
    ASSERT_TRUE(m_doc->PasteNodes());
    EXPECT_EQ(m_scene->NodeCount(), before + 2);
    EXPECT_EQ(CountNamed("N0"), 1);
    EXPECT_GE(CountNamed("N1"), 1);
    EXPECT_EQ(m_doc->GetMessageFile(), QStringLiteral("/m/00000003.orv"));
}

TEST_F(NodeClipboardTest, WithoutAClipboardNothingIsCopiedOrPasted)
{
    m_doc->SelectNodes({m_nodes[0]});
    EXPECT_FALSE(m_doc->CopyNodesToClipboard());
    EXPECT_FALSE(m_doc->PasteNodes());
}

TEST_F(NodeClipboardTest, DamagedClipboardDataPastesNothingAndKeepsTheScene)
{
    ScopedService<ISceneClipboard> clipboard(&m_clipboard);
    m_clipboard.SetSceneData({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    const int32_t before = m_scene->NodeCount();
    EXPECT_FALSE(m_doc->PasteNodes());
    EXPECT_EQ(m_scene->NodeCount(), before);
}

TEST_F(NodeClipboardTest, ANodeFileOpenedByNameAddsItsNodesToTheCanvas)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("pair.orn"));
    ASSERT_TRUE(WritePairNodeFile(path));
    const int32_t before = m_scene->NodeCount();
    ASSERT_TRUE(m_doc->ImportNodeFile(path));
    EXPECT_EQ(m_scene->NodeCount(), before + 2);
    EXPECT_EQ(CountNamed("N0"), 1);
    EXPECT_TRUE(m_doc->IsModified());

    // A newer node file, a missing one and a damaged one add nothing.
    const std::string newer = dir.file("newer.orn");
    std::ofstream(newer, std::ios::binary).write("\x03\0\0\0\x01\0\0\0", 8);
    const std::string damaged = dir.file("damaged.orn");
    std::ofstream(damaged, std::ios::binary).write("\x02\0\0\0\xff\xff\xff\x7f", 8);
    for (const std::string& bad : {newer, damaged, dir.file("missing.orn")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m_doc->ImportNodeFile(QString::fromStdString(bad)));
        EXPECT_EQ(m_scene->NodeCount(), before + 2);
    }
}

TEST_F(NodeClipboardTest, ANodeFileCutShortInItsLastNodeMergesNoneOfItsNodes)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("pair.orn"));
    ASSERT_TRUE(WritePairNodeFile(path));
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 16u);
    const int32_t before = m_scene->NodeCount();
    const int namedBefore = CountNamed("N1");
    // The first node's record is whole; the second ends early.
    for (const std::size_t cut : {whole.size() - 4, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::string damaged = dir.file("cut.orn");
        std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(cut));
        EXPECT_FALSE(m_doc->ImportNodeFile(QString::fromStdString(damaged)));
        EXPECT_EQ(m_scene->NodeCount(), before);
        EXPECT_EQ(CountNamed("N1"), namedBefore);
    }
    // The whole file still merges both afterwards.
    ASSERT_TRUE(m_doc->ImportNodeFile(path));
    EXPECT_EQ(m_scene->NodeCount(), before + 2);
}

} // namespace
} // namespace orvia::test
