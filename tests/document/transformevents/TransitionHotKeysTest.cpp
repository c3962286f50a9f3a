// Transition hot keys offered to the scenes that play on the output channels.

#include "document/DocumentTestSupport.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "document/transformevents/TransitionHotKeys.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

constexpr uint16_t kF1 = 0x3B;

// Channel 0 the canvas, channel 1 an output.
class TwoChannels : public IFrameBufferManager
{
public:
    TwoChannels()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
    }
    ~TwoChannels() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override { return n == 0 ? buffers[0]->GetScene() : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
};

class TransitionHotKeysTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        // A scene on channel 1's output, with a node in "Flash" on Ctrl+F1.
        CFrameBuffer& output = *m_channels.buffers[1];
        ASSERT_TRUE(output.AddSceneToPlayMap(true, 0, true));
        CPlayItem* item = output.GetCanvasSceneManager()->GetCurrentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(output.GetCanvasSceneManager()->TakeOut(item));
        ASSERT_TRUE(output.GetOutputSceneManager()->AddToPlayMap(item, nullptr));
        output.GetOutputSceneManager()->SetActiveItem(item);
        m_scene = item->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_node = MakeNode(0, QStringLiteral("Bug"));
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, false), 0);
        ASSERT_TRUE(m_node->AddTransformation(QStringLiteral("Flash"), true, nullptr, -1));
        auto* manager = dynamic_cast<CTransformEventMgr*>(&m_scene->GetTransformEvents());
        ASSERT_NE(manager, nullptr);
        CTransformEvent* flash = manager->GetEventForName(QStringLiteral("Flash"));
        ASSERT_NE(flash, nullptr);
        flash->SetHotKey((uint32_t{kF1} << 16) | 1u);
    }
    void TearDown() override { SceneTest::TearDown(); }

    CTransformEventsFactory m_factory;
    ScopedService<ITransformEventsFactory> m_service{&m_factory};
    TwoChannels m_channels;
    CSceneGraph* m_scene = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TransitionHotKeysTest, APlayingOutputTakesItsSceneHotKeys)
{
    CTransitionHotKeys keys(m_channels);
    struct Case
    {
        const char* label;
        bool running;
        CTransitionHotKeys::Key key;
        bool taken;
    };
    const Case cases[] = {
        {"the output is not playing", false, {kF1, true, true, false, false}, false},
        {"a key going up", true, {kF1, false, true, false, false}, false},
        {"another modifier", true, {kF1, true, false, true, false}, false},
        {"another key", true, {0x3C, true, true, false, false}, false},
        {"the hot key", true, {kF1, true, true, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(m_node->SetActiveTransformation(QStringLiteral("Default")));
        m_channels.buffers[1]->SetRunning(c.running);
        EXPECT_EQ(keys.OnKey(c.key), c.taken);
        EXPECT_EQ(m_node->GetTransformationName(), c.taken ? QStringLiteral("Flash") : QStringLiteral("Default"));
    }
    m_channels.buffers[1]->SetRunning(false);
}

} // namespace
} // namespace orvia::test
