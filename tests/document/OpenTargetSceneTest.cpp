// An open by name when the current channel's canvas holds no scene (a new
// channel, or one whose last canvas item went to air): the document gives
// the channel a scene and reads the message into it.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <fstream>

namespace orvia::test {
namespace {

// One real output channel, made without a scene.
class EmptyChannel : public IFrameBufferManager
{
public:
    EmptyChannel() : buffer(std::make_unique<CFrameBuffer>(this)) {}
    ~EmptyChannel() override { buffer->StopPlayThreads(); }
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

class OpenTargetSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        auto channel = std::make_unique<EmptyChannel>();
        m_channel = channel.get();
        m_doc = std::make_unique<CTimelineDoc>(std::move(channel));
    }
    void TearDown() override
    {
        m_doc.reset();
        SceneTest::TearDown();
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    EmptyChannel* m_channel = nullptr;
    std::unique_ptr<CTimelineDoc> m_doc;
};

TEST_F(OpenTargetSceneTest, AnOpenGivesAChannelWithoutACanvasSceneOne)
{
    ASSERT_EQ(m_doc->GetCurrentScene(), nullptr);
    const std::string empty = m_dir.file("00000003.orv");
    std::ofstream(empty, std::ios::binary).close();
    PromptCollector prompts;
    ASSERT_TRUE(m_doc->OpenMessage(QString::fromStdString(empty)));
    CSceneGraph* scene = m_doc->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, m_channel->buffer->GetScene());

    // A message saved from that scene opens into the same scene; no second one is added.
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(scene->AddLink(MakeNode(0, QStringLiteral("N%1").arg(i)), nullptr, -1, false), 0);
    const int32_t nodes = scene->NodeCount();
    ASSERT_GT(nodes, 0);
    const std::string saved = m_dir.file("00000004.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(saved)));
    ASSERT_TRUE(m_doc->OpenMessage(QString::fromStdString(saved)));
    EXPECT_EQ(m_doc->GetCurrentScene(), scene);
    EXPECT_EQ(scene->NodeCount(), nodes);
    EXPECT_EQ(prompts.Count(), 0u);
}

} // namespace
} // namespace orvia::test
