// The scene proxy's node streams and node files as a client uses them:
// NodesToStream leaves the selection as it was and its bytes add the nodes
// to another scene, raw or compressed; damaged, short and oversized arrays
// are refused with nothing changed; ImportNodes takes a node file's name or
// its bytes in elements of any size; ExportNodes writes only a scene its
// output shows.

#include "automation/sceneproxy/NodeStreamBytes.h"
#include "automation/SceneDocumentChannels.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::MakeNode;

Variant StreamCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, nullptr), S_OK)
        << name;
    return result;
}

std::vector<uint8_t> StreamBytes(const Variant& array)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CNodeStreamBytes::BytesOf(array, &bytes));
    return bytes;
}

Variant StreamArray(const std::vector<uint8_t>& bytes)
{
    return CNodeStreamBytes::ToArray(bytes);
}

class SceneProxyStreams : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        auto channels = std::make_unique<orvia::test::SceneDocumentChannels>();
        m_channels = channels.get();
        m_document = std::make_unique<CTimelineDoc>(std::move(channels));
        m_scene = std::make_unique<CSceneGraph>(false, m_document.get());
        m_other = std::make_unique<CSceneGraph>(false, m_document.get());
        m_channels->scene = m_scene.get();
    }

    void TearDown() override
    {
        m_other.reset();
        m_scene.reset();
        m_document.reset();
        SceneTest::TearDown();
    }

    CNode* Add(CSceneGraph& scene, const char* name, int32_t type = ptype::Group)
    {
        CNode* node = MakeNode(type, QString::fromLatin1(name), &scene);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    static std::vector<QString> Names(const CSceneGraph& scene)
    {
        std::vector<QString> names;
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
            names.push_back(QString::fromStdString(node->GetName()));
        return names;
    }

    static std::vector<CNode*> Selected(const CSceneGraph& scene)
    {
        std::vector<CNode*> nodes;
        for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node))
            nodes.push_back(node);
        return nodes;
    }

    CSceneProxy* NewProxy(CSceneGraph& scene) { return new CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr)); }

    // NodesToStream of the canvas scene holding "Title" and "Logo".
    std::vector<uint8_t> StreamOfTwoNodes()
    {
        Add(*m_scene, "Title");
        Add(*m_scene, "Logo");
        CSceneProxy* proxy = NewProxy(*m_scene);
        const std::vector<uint8_t> bytes = StreamBytes(StreamCall(*proxy, "NodesToStream"));
        proxy->Release();
        return bytes;
    }

    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    orvia::test::SceneDocumentChannels* m_channels = nullptr;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CSceneGraph> m_other;
};

TEST_F(SceneProxyStreams, NodesToStreamLeavesTheSelectionAsItWas)
{
    CNode* title = Add(*m_scene, "Title");
    Add(*m_scene, "Logo");
    CNode* camera = Add(*m_scene, "Camera", ptype::PerspectiveCamera);
    static_cast<orvia::test::TestPrimitive*>(camera->GetPrimitive())->SetMask(ptype::kMaskCamera);
    m_document->SetSelectedNode(title);
    m_document->SetSelectedNode(camera);
    const std::vector<CNode*> before = Selected(*m_scene);
    CSceneProxy* proxy = NewProxy(*m_scene);
    const Variant stream = StreamCall(*proxy, "NodesToStream");
    EXPECT_EQ(stream.Type(), VT_ARRAY | VT_I1);
    EXPECT_EQ(Selected(*m_scene), before);
    proxy->Release();

    // The stream holds every node but the camera.
    CSceneProxy* into = NewProxy(*m_other);
    StreamCall(*into, "StreamToNodes", {stream});
    EXPECT_EQ(Names(*m_other), (std::vector<QString>{QStringLiteral("Title"), QStringLiteral("Logo")}));
    into->Release();
}

TEST_F(SceneProxyStreams, AStreamOfAnotherSceneWritesOnlyWhatThatSceneHasSelected)
{
    Add(*m_scene, "Canvas");
    CNode* chosen = Add(*m_other, "Chosen");
    Add(*m_other, "Left");
    m_other->AddTimelineNode(chosen);
    CSceneProxy* proxy = NewProxy(*m_other);
    const Variant stream = StreamCall(*proxy, "NodesToStream");
    proxy->Release();
    CSceneGraph third(false, m_document.get());
    CSceneProxy* into = NewProxy(third);
    StreamCall(*into, "StreamToNodes", {stream});
    EXPECT_EQ(Names(third), (std::vector<QString>{QStringLiteral("Chosen")}));
    into->Release();
}

TEST_F(SceneProxyStreams, AStreamWithTheLengthOfItsBytesIsTakenUncompressed)
{
    const std::vector<uint8_t> block = StreamOfTwoNodes();
    ASSERT_GT(block.size(), 4u);
    uLongf length = static_cast<uLongf>(block[0]) | static_cast<uLongf>(block[1]) << 8 |
        static_cast<uLongf>(block[2]) << 16 | static_cast<uLongf>(block[3]) << 24;
    std::vector<uint8_t> raw(4 + length);
    ASSERT_EQ(uncompress(raw.data() + 4, &length, block.data() + 4, static_cast<uLong>(block.size() - 4)), Z_OK);
    std::copy(block.begin(), block.begin() + 4, raw.begin());
    CSceneProxy* into = NewProxy(*m_other);
    StreamCall(*into, "StreamToNodes", {StreamArray(raw)});
    EXPECT_EQ(Names(*m_other), (std::vector<QString>{QStringLiteral("Title"), QStringLiteral("Logo")}));
    into->Release();
}

TEST_F(SceneProxyStreams, DamagedShortAndEmptyArraysAreRefusedWithNothingChanged)
{
    const std::vector<uint8_t> block = StreamOfTwoNodes();
    std::vector<uint8_t> longer = block;
    longer[0] = static_cast<uint8_t>(longer[0] + 1);
    std::vector<uint8_t> cut(block.begin(), block.end() - 3);
    std::vector<uint8_t> huge = block;
    huge[3] = 0x7F; // about 2 GB stated
    struct Case
    {
        const char* what;
        Variant stream;
        const char* line;
    };
    const Case cases[] = {
        {"a length one too long", StreamArray(longer), "Failed to decompressed stream from"},
        {"the stream cut short", StreamArray(cut), "Failed to decompressed stream from"},
        {"a length past the cap", StreamArray(huge), "Failed to decompressed stream from"},
        {"three bytes", StreamArray({1, 2, 3}), "Failed to decompressed stream from 3 to 0 bytes"},
        {"nothing", Variant(), "rcvd empty array"},
        {"a text", Variant::FromString(QStringLiteral("nodes")), "expects a one-dimensional byte array"},
    };
    CSceneProxy* into = NewProxy(*m_other);
    for (const Case& c : cases) {
        orvia::test::LogCapture log;
        StreamCall(*into, "StreamToNodes", {c.stream});
        EXPECT_TRUE(Names(*m_other).empty()) << c.what;
        EXPECT_EQ(log.Count("KOVA", c.line), 1u) << c.what;
    }
    into->Release();
}

TEST_F(SceneProxyStreams, ImportNodesReadsANodeFileOrItsBytesInElementsOfAnySize)
{
    Add(*m_scene, "Title");
    m_scene->AddTimelineNode(m_scene->GetNextNode(nullptr));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(m_scene->StoreNodesToArchive(ar, CSceneGraph::kFromNodeFile));
        ar.Close();
    }
    std::vector<uint8_t> bytes(file.GetData().begin(), file.GetData().end());
    if (bytes.size() % 2 != 0)
        bytes.push_back(0); // a byte past the stream is not read
    std::vector<Variant> words;
    for (std::size_t at = 0; at < bytes.size(); at += 2)
        words.push_back(Variant::FromUI2(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8)));
    CSceneProxy* into = NewProxy(*m_other);
    EXPECT_EQ(StreamCall(*into, "ImportNodes", {Variant::FromTypedArray(VT_UI2, words)}).Bool(), VARIANT_TRUE);
    EXPECT_EQ(Names(*m_other), (std::vector<QString>{QStringLiteral("Title")}));

    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    const QString missing = QString::fromStdString(dir.file("missing.orn"));
    EXPECT_EQ(StreamCall(*into, "ImportNodes", {Variant::FromString(missing)}).Bool(), VARIANT_FALSE);
    EXPECT_EQ(log.Count("KOVA", "CFileException"), 1u);
    EXPECT_EQ(StreamCall(*into, "ImportNodes", {Variant::FromI4(3)}).Bool(), VARIANT_FALSE);
    into->Release();
}

TEST_F(SceneProxyStreams, ExportNodesOfASceneNoOutputShowsWritesNoFile)
{
    Add(*m_scene, "Title");
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("nodes.orn"));
    CSceneProxy* proxy = NewProxy(*m_scene);
    EXPECT_EQ(StreamCall(*proxy, "ExportNodes", {Variant::FromString(path), Variant::FromBool(true)}).Bool(),
              VARIANT_FALSE);
    EXPECT_FALSE(QFileInfo::exists(path));
    proxy->Release();
}

TEST_F(SceneProxyStreams, AClosedSceneAnswersEmpty)
{
    CSceneProxy* proxy = NewProxy(*m_other);
    m_other.reset();
    EXPECT_EQ(StreamCall(*proxy, "NodesToStream").Type(), VT_EMPTY);
    EXPECT_EQ(StreamCall(*proxy, "ImportNodes", {Variant::FromString(QStringLiteral("x.orn"))}).Bool(), VARIANT_FALSE);
    EXPECT_EQ(StreamCall(*proxy, "SaveKeyframeFile", {Variant::FromString(QStringLiteral("x.orv")), Variant()}).Bool(),
              VARIANT_FALSE);
    proxy->Release();
}

} // namespace
