// The clip a playlist run cues: the clip object of the canvas's current
// node, read on the user-interface thread also when the executor asks.

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/executor/PlayListOutputs.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"
#include "support/WidgetApplication.h"

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace playlist_cue_clip_test {

using orvia::playlist::CPlayListOutputs;
using orvia::playlist::PlayListClip;

class PlayListCueClip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        auto manager = std::make_unique<orvia::CFrameBufferMgr>();
        m_manager = manager.get();
        m_document = std::make_unique<CTimelineDoc>(std::move(manager));
        m_document->OnNewDocument();
        m_service = std::make_unique<orvia::ScopedService<CTimelineDoc>>(m_document.get());
        m_manager->StartFrameBuffers();
    }
    void TearDown() override
    {
        m_service.reset();
        m_document->OnCloseDocument();
        m_manager->DeleteAll();
        m_document.reset();
    }
    // The canvas's current node holding a clip named `name`.
    void SelectClip(const char* name, bool loop)
    {
        orvia::CFrameBuffer* output = m_manager->GetCurrentFrameBuffer();
        ASSERT_NE(output, nullptr);
        if (!output->GetCanvasSceneManager()->GetCurrentItem())
            output->AddSceneToPlayMap(true, 0, true);
        CSceneGraph* scene = m_document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* clip = new CClipPrimitive();
        CClipData data = clip->GetClip();
        data.SetClipName(name);
        data.SetLoop(loop);
        clip->SetClip(data);
        auto* node = new CNode(clip, scene, true);
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        m_document->SelectNode(node, true, false, false);
    }

    orvia::CFrameBufferMgr* m_manager = nullptr;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_service;
    CPlayListOutputs m_outputs;
};

TEST_F(PlayListCueClip, NoClipWithoutAClipNode)
{
    EXPECT_FALSE(m_outputs.CurrentClip().exists);
}

TEST_F(PlayListCueClip, TheCurrentNodesClipAlsoFromTheExecutorsThread)
{
    SelectClip("Opener", true);
    const PlayListClip here = m_outputs.CurrentClip();
    ASSERT_TRUE(here.exists);
    EXPECT_EQ(here.name, "Opener");
    EXPECT_TRUE(here.loop);

    PlayListClip there;
    std::atomic<bool> done{false};
    std::thread executor([&] {
        there = m_outputs.CurrentClip();
        done.store(true);
    });
    while (!done.load())
        QCoreApplication::processEvents();
    executor.join();
    EXPECT_TRUE(there.exists);
    EXPECT_EQ(there.name, "Opener");
}

} // namespace playlist_cue_clip_test
