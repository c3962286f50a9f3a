// On air a show reads every message into a new scene, and the scene goes
// when the message has left air. What the document keeps for each scene (its
// message record, its modified flag, its current node) goes with it: however many messages a
// show reads, the records kept are those of the scenes alive.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageEntry.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <fstream>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

// One real output channel, made without a scene.
class ReadChannel : public IFrameBufferManager
{
public:
    ReadChannel() : buffer(std::make_unique<CFrameBuffer>(this)) {}
    ~ReadChannel() override { buffer->StopPlayThreads(); }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t number) const override { return number == 0 ? buffer.get() : nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? buffer->GetScene() : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::unique_ptr<CFrameBuffer> buffer;
};

class SceneRecordsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<ReadChannel>());
        // A message to read: an empty canvas read, then saved.
        const std::string empty = m_dir.file("00000001.orv");
        std::ofstream(empty, std::ios::binary).close();
        ASSERT_TRUE(m_doc->OpenMessage(QString::fromStdString(empty)));
        m_message = QString::fromStdString(m_dir.file("00000002.orv"));
        ASSERT_TRUE(m_doc->SaveMessage(m_message));
    }
    void TearDown() override
    {
        m_doc.reset();
        SceneTest::TearDown();
    }

    // Reads the message into a new scene for each of `count` takes, the
    // scenes alive together (a show's messages on air and on the canvas at
    // different addresses), and lets them all go.
    void ReadIntoScenesThatGo(int count)
    {
        std::vector<std::unique_ptr<CSceneGraph>> scenes;
        for (int i = 0; i < count; ++i) {
            scenes.push_back(std::make_unique<CSceneGraph>(true));
            ASSERT_TRUE(m_doc->OpenMessage(m_message, scenes.back().get()));
            m_doc->SetModified(true, scenes.back().get());
            SelectANode(*scenes.back());
        }
    }

    void SelectANode(CSceneGraph& scene)
    {
        CNode* node = MakeNode(0, QStringLiteral("Title"));
        ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
        m_doc->SetCurrentNode(node, &scene);
        ASSERT_EQ(m_doc->GetSelectedNode(&scene), node);
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    PromptCollector m_prompts;
    std::unique_ptr<CTimelineDoc> m_doc;
    QString m_message;
};

TEST_F(SceneRecordsTest, ReadsIntoScenesThatHaveGoneLeaveNoRecords)
{
    ReadIntoScenesThatGo(1);
    const std::size_t settled = m_doc->SceneRecordCount();
    for (int take = 0; take < 20; ++take)
        ReadIntoScenesThatGo(8);
    // One more read makes a record and forgets those of the scenes gone.
    auto last = std::make_unique<CSceneGraph>(true);
    ASSERT_TRUE(m_doc->OpenMessage(m_message, last.get()));
    m_doc->SetModified(true, last.get());
    SelectANode(*last);
    EXPECT_LE(m_doc->SceneRecordCount(), settled);
}

TEST_F(SceneRecordsTest, AScenesRecordOutlivesTheScenesThatGo)
{
    CSceneGraph* canvas = m_doc->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    m_doc->SetModified(true, canvas);
    SelectANode(*canvas);
    CNode* selected = m_doc->GetSelectedNode(canvas);
    const QString file = m_doc->GetMessageEntry(canvas).fileName;
    ASSERT_FALSE(file.isEmpty());
    ReadIntoScenesThatGo(8);
    ReadIntoScenesThatGo(8);
    EXPECT_EQ(m_doc->GetMessageEntry(canvas).fileName, file);
    EXPECT_TRUE(m_doc->IsSceneModified(canvas));
    EXPECT_EQ(m_doc->GetSelectedNode(canvas), selected);
}

} // namespace
} // namespace orvia::test
