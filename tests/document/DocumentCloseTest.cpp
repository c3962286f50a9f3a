// Closing the canvas document on the real frame-buffer manager: FB0 the
// canvas buffer, FB1 a virtual output on air, each with scenes on its canvas
// side and (FB1) on air. The close must clear them all itself, in order,
// before the remote control forgets its plays and the channels stop.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MediaObjects.h"
#include "document/ports/RemotePlayTracking.h"
#include "document/ports/TemplateUpdateView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

// Counts the scenes left on every side of every output.
size_t ScenesLeft(CFrameBufferMgr& manager)
{
    size_t left = 0;
    for (int32_t number = 0; number < manager.GetCount(); ++number) {
        CFrameBuffer* buffer = manager.FindFrameBuffer(number);
        for (CSceneManager* side : {buffer->GetCanvasSceneManager(), buffer->GetOutputSceneManager()}) {
            if (side)
                left += static_cast<size_t>(side->GetPlayMapSize()) + side->GetPendingAddCount();
        }
    }
    return left;
}

class ClosingCanvasView : public IDocumentView
{
public:
    explicit ClosingCanvasView(std::vector<std::string>& log) : m_log(log) {}
    void OnUpdate(IDocumentView*, uint32_t hint, void*) override { m_log.push_back("hint " + std::to_string(hint)); }
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override
    {
        m_log.push_back("context");
        return false;
    }
    void DropClockDialog() override { m_log.push_back("clock dialog"); }

private:
    std::vector<std::string>& m_log;
};

class ResumingTemplateView : public ITemplateUpdateView
{
public:
    ResumingTemplateView(std::vector<std::string>& log, CFrameBufferMgr*& manager) : m_log(log), m_manager(manager) {}
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    void ResumeAfterCanvasClosed() override
    {
        m_log.push_back("template view resumes, scenes left " + std::to_string(ScenesLeft(*m_manager)));
    }

private:
    std::vector<std::string>& m_log;
    CFrameBufferMgr*& m_manager;
};

class NotedPlayTracking : public IRemotePlayTracking
{
public:
    NotedPlayTracking(std::vector<std::string>& log, CFrameBufferMgr*& manager) : m_log(log), m_manager(manager) {}
    void ForgetTrackedPlays() override
    {
        m_log.push_back("forget plays, scenes left " + std::to_string(ScenesLeft(*m_manager)));
    }

private:
    std::vector<std::string>& m_log;
    CFrameBufferMgr*& m_manager;
};

class NotedMediaObjects : public IMediaObjects
{
public:
    NotedMediaObjects(std::vector<std::string>& log, CFrameBufferMgr*& manager) : m_log(log), m_manager(manager) {}
    void DeleteAll() override
    {
        m_log.push_back("media objects, scenes left " + std::to_string(ScenesLeft(*m_manager)) + ", context " +
                        (EglContext::Current() ? "current" : "released"));
    }

private:
    std::vector<std::string>& m_log;
    CFrameBufferMgr*& m_manager;
};

// A canvas view with a real render context of its own.
class ContextCanvasView : public IDocumentView
{
public:
    ContextCanvasView() : m_context(EglContext::Create(16, 16)) {}
    ~ContextCanvasView() override
    {
        if (EglContext::Current() == m_context.get())
            m_context->DoneCurrent();
    }
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override { return m_context && m_context->MakeCurrent(); }
    EglContext* Context() const { return m_context.get(); }

private:
    std::unique_ptr<EglContext> m_context;
};

class DocumentCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureUiThread();
        store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
        document = std::make_unique<CTimelineDoc>();
        manager = dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        manager->SetFrameBufferRole(0, kRoleAir, 0);
        const int32_t board = 0;
        int32_t index = 0;
        ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
        ASSERT_EQ(manager->GetCount(), 2);
        manager->SetCurrentFrameBuffer(1);
        for (int32_t number = 0; number < 2; ++number)
            ASSERT_TRUE(manager->FindFrameBuffer(number)->AddSceneToPlayMap(true, 0, true));
        CSceneManager* onAir = manager->FindFrameBuffer(1)->GetOutputSceneManager();
        ASSERT_NE(onAir, nullptr);
        ASSERT_GE(onAir->AddScene(new CPlayItem(std::make_unique<CSceneGraph>(false)), 0, true), 0);
        ASSERT_EQ(ScenesLeft(*manager), 3u);
        document->AddView(&view);
        ASSERT_TRUE(document->OnNewDocument());
    }
    void TearDown() override { document.reset(); }

    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store;
    std::vector<std::string> log;
    ClosingCanvasView view{log};
    std::unique_ptr<CTimelineDoc> document;
    CFrameBufferMgr* manager = nullptr;
};

TEST_F(DocumentCloseTest, EveryOutputsScenesAreClearedBeforeThePlaysAreForgotten)
{
    NotedPlayTracking tracking(log, manager);
    ScopedService<IRemotePlayTracking> installed(&tracking);

    document->OnCloseDocument();

    EXPECT_EQ(ScenesLeft(*manager), 0u);
    const std::vector<std::string> expected = {"clock dialog", "context", "hint 17", "forget plays, scenes left 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(document->GetCurrentScene(), nullptr);
}

TEST_F(DocumentCloseTest, AnOpenTemplateUpdateViewResumesAfterTheScenesAreGone)
{
    ResumingTemplateView templateView(log, manager);
    document->AddView(&templateView);

    document->OnCloseDocument();

    const std::vector<std::string> expected = {"clock dialog", "context", "hint 17",
                                               "template view resumes, scenes left 0"};
    EXPECT_EQ(log, expected);
}

TEST_F(DocumentCloseTest, WithoutPlayTrackingTheScenesAreClearedAllTheSame)
{
    document->OnCloseDocument();

    EXPECT_EQ(ScenesLeft(*manager), 0u);
    const std::vector<std::string> expected = {"clock dialog", "context", "hint 17"};
    EXPECT_EQ(log, expected);
}

TEST_F(DocumentCloseTest, TheMediaObjectsGoAfterTheScenesWithTheContextStillCurrentThenTheHostContextIsReleased)
{
    ContextCanvasView canvas;
    ASSERT_NE(canvas.Context(), nullptr) << EglContext::RootError();
    document->RemoveView(&view);
    document->AddView(&canvas);
    NotedMediaObjects media(log, manager);
    ScopedService<IMediaObjects> installed(&media);

    document->OnCloseDocument();

    EXPECT_EQ(log, (std::vector<std::string>{"media objects, scenes left 0, context current"}));
    EXPECT_EQ(EglContext::Current(), nullptr) << "the host context is left current after the close";
}

TEST_F(DocumentCloseTest, WithoutMediaObjectsTheCloseStillReleasesTheHostContext)
{
    ContextCanvasView canvas;
    ASSERT_NE(canvas.Context(), nullptr) << EglContext::RootError();
    document->RemoveView(&view);
    document->AddView(&canvas);

    document->OnCloseDocument();

    EXPECT_EQ(ScenesLeft(*manager), 0u);
    EXPECT_EQ(EglContext::Current(), nullptr);
}

} // namespace
} // namespace orvia::test
