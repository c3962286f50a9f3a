// The canvas view as its frame buffers' canvas view: it attaches itself to
// the document's current frame buffer and tells the manager; "Play
// Animation" plays the canvas message in the view on the buffer's canvas
// play thread with the view's own render context, every frame reaching the
// view's picture; the end is reported to the view; afterwards the view draws
// for itself again; stop ends a playback; a view that goes first detaches.

#include "../support/scene/SceneTestSupport.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/LongLoadTurns.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectTextureResources.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

const CS kPlaybackCanvas(320, 180, 1, 1, 0, 0, 25.0f);
constexpr uint32_t kPlayAnimation = 32905;
constexpr uint32_t kStop = 32909;

// An opaque red box, 160 x 90 canvas pixels from its node's position.
class RedBox : public orvia::test::TestPrimitive
{
public:
    RedBox() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        ++draws;
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 90.0f, 0.0f);
        gl->Vertex3f(0.0f, 90.0f, 0.0f);
        gl->End();
        return true;
    }
    static inline std::atomic<int> draws{0};
};

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++count;
        }
    }
    return count;
}

class CanvasPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kPlaybackCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->resize(320, 180);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachDocument();
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }
    orvia::CFrameBuffer* Buffer() const { return m_outputs->CurrentFrameBuffer(); }
    orvia::CFrameBufferMgr& Manager() const
    {
        return *dynamic_cast<orvia::CFrameBufferMgr*>(m_document->GetFrameBufferMgr());
    }
    // A red box at the canvas's origin (its lower left corner), in the canvas message.
    void AddBox()
    {
        CSceneGraph* scene = Buffer()->GetScene();
        ASSERT_NE(scene, nullptr);
        RedBox::draws = 0;
        auto* node = new CNode(new RedBox, scene, true);
        node->AddRef();
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, 0.0, 0, 0, nullptr, false);
        node->Release();
    }
    // The box moves across 250 frames (10 s): the message is not still.
    void MakeTheBoxMove()
    {
        CSceneGraph* scene = Buffer()->GetScene();
        CNode* node = nullptr;
        for (CNode* at = scene->GetNextNodeInTransform(nullptr, nullptr); at;
             at = scene->GetNextNodeInTransform(at, nullptr)) {
            if (dynamic_cast<RedBox*>(at->GetPrimitive()))
                node = at;
        }
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->SetEndFrame(249, false, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 249, 150.0, 0, 0, nullptr, false));
        ASSERT_FALSE(scene->IsStatic(true));
    }
    // Plays the moving box until a few frames are shown.
    void PlayTheMovingBox()
    {
        m_view->OnCommand(kPlayAnimation);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_view->GetPlayedFrameCount() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The canvas play message as a frame buffer sends it to the view.
    void SendCanvasPlay(int32_t number, intptr_t started)
    {
        intptr_t result = -1;
        ASSERT_TRUE(orvia::SendMessage(m_view->GetMessageReceiver(), orvia::msg::UWM_CANVAS_PLAY,
                                       static_cast<uintptr_t>(number), started, nullptr, 1000, &result));
        EXPECT_EQ(result, 0);
    }
    // Runs the view's events until the playback has reported its end.
    bool WaitForPlayDone()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            if (m_view->GetLastPlayMessage() == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE &&
                !Buffer()->IsCanvasThreadBusy())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The text windows' host the program installs: the canvas scene answers
    // its buffer as its output only while the host holds the buffer.
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasPlayback, TheViewIsTheCanvasViewOfItsFrameBuffer)
{
    ASSERT_NE(Buffer(), nullptr);
    EXPECT_EQ(Buffer()->GetCanvasView(), static_cast<orvia::IOutputCanvasView*>(m_view.get()));
    EXPECT_TRUE(Manager().HasCanvasView());
    // Object textures are made on the view's context now.
    orvia::ISceneOutput& output = *Buffer();
    ASSERT_NE(output.GetObjectTextureResources(), nullptr);
    EXPECT_TRUE(output.GetObjectTextureResources()->HasCanvasView());

    m_view->DetachDocument();
    EXPECT_EQ(Buffer()->GetCanvasView(), nullptr);
    EXPECT_FALSE(Manager().HasCanvasView());
}

TEST_F(CanvasPlayback, PlayAnimationPlaysTheCanvasMessageInTheView)
{
    AddBox();
    ASSERT_TRUE(m_view->EnsureContextCurrent()) << "the user-interface thread holds the context before";
    EXPECT_TRUE(m_view->GetPlayingEvent().IsSet()) << "no play yet";
    m_view->OnCommand(kPlayAnimation);
    EXPECT_FALSE(m_view->GetPlayingEvent().IsSet()) << "cleared while the play runs";
    ASSERT_TRUE(WaitForPlayDone());
    EXPECT_TRUE(m_view->GetPlayingEvent().IsSet()) << "set when its end reached the view";
    // A still message shows two frames, each drawn by the buffer in the view.
    EXPECT_EQ(m_view->GetPlayedFrameCount(), 2);
    EXPECT_EQ(RedBox::draws.load(), 2);
    EXPECT_EQ(Buffer()->GetScene(), m_document->GetCurrentScene());
    EXPECT_EQ(Buffer()->GetCurrentFrame(), 2);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    const QImage played = m_view->GetLastFrame();
    ASSERT_EQ(played.size(), QSize(320, 180));
    // The box covers a quarter of the canvas.
    // The box covers the lower left quarter (canvas pixels, y up).
    EXPECT_NEAR(RedPixels(played), 160 * 90, 160 * 4);
    EXPECT_EQ(qRed(played.pixel(80, 135)), 255) << "lower left";
    EXPECT_LT(qRed(played.pixel(240, 45)), 60) << "upper right";

    // The context comes back to the user-interface thread for the editor.
    const int32_t renders = m_view->GetRenderCount();
    m_view->DrawNow();
    EXPECT_EQ(m_view->GetRenderCount(), renders + 1);
    const QImage edited = m_view->GetLastFrame();
    EXPECT_NEAR(RedPixels(edited), 160 * 90, 160 * 4);
    EXPECT_EQ(edited.pixel(80, 135), played.pixel(80, 135)) << "the editor draws the frame as the playback did";
}

// A paint that comes while a long load turns the loop shows the view's last
// frame and draws nothing of the message being read; the first paint after
// the load draws again.
TEST_F(CanvasPlayback, APaintDuringALongLoadsTurnDrawsNothingUntilTheLoadEnds)
{
    AddBox();
    m_view->DrawNow();
    const int32_t renders = m_view->GetRenderCount();
    const int draws = RedBox::draws.load();
    bool paintedInTurn = false;
    QTimer paintDuringTurn;
    paintDuringTurn.setSingleShot(true);
    QObject::connect(&paintDuringTurn, &QTimer::timeout, [&] {
        paintedInTurn = orvia::LongLoadScope::IsTurning();
        const QImage shown = m_view->grab().toImage();
        EXPECT_FALSE(shown.isNull());
    });
    {
        orvia::LongLoadScope load;
        paintDuringTurn.start(0);
        std::this_thread::sleep_for(orvia::kLoadTurnInterval + std::chrono::milliseconds(5));
        orvia::TurnLoopDuringLoad();
    }
    ASSERT_TRUE(paintedInTurn) << "the turn ran the paint";
    EXPECT_EQ(m_view->GetRenderCount(), renders);
    EXPECT_EQ(RedBox::draws.load(), draws);
    (void)m_view->grab();
    EXPECT_EQ(m_view->GetRenderCount(), renders + 1) << "after the load the view draws again";
}

TEST_F(CanvasPlayback, StopEndsAPlaybackThatWouldRunOn)
{
    AddBox();
    MakeTheBoxMove();
    PlayTheMovingBox();
    EXPECT_TRUE(m_view->IsCanvasPlaybackRunning());
    m_view->OnCommand(kStop);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    ASSERT_TRUE(WaitForPlayDone());
    EXPECT_GE(m_view->GetPlayedFrameCount(), 3);
    EXPECT_LT(Buffer()->GetCurrentFrame(), 200) << "ended well before the message's end";
}

// The end of a canvas playback reaches the view as the buffer's message: the
// end of another buffer's playback leaves the canvas's play and its LIVE
// mode alone; the end of the current buffer's stops the canvas's play, keeps
// the LIVE mode, the frame the play reached and the message's end frame.
TEST_F(CanvasPlayback, TheEndOfAPlaybackStopsOnlyThePlayOfItsBuffer)
{
    AddBox();
    MakeTheBoxMove();
    const int32_t current = Manager().GetCurrentNumber();
    // A second buffer, a virtual output beside the canvas's.
    const int32_t board = 0;
    int32_t index = 0;
    ASSERT_NE(Manager().AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
    ASSERT_GT(Manager().GetCount(), 1);
    Manager().SetCurrentFrameBuffer(current);
    ASSERT_EQ(Manager().GetCurrentNumber(), current);
    const int32_t other = Manager().GetLastFrameBufferNumber() == current ? 0 : Manager().GetLastFrameBufferNumber();
    ASSERT_NE(other, current);
    PlayTheMovingBox();
    ASSERT_TRUE(m_view->IsCanvasPlaybackRunning());
    m_view->SetLiveRendering(true);

    SendCanvasPlay(other, orvia::CFrameBuffer::kCanvasPlayEnded);
    EXPECT_TRUE(m_view->IsCanvasPlaybackRunning()) << "another buffer's end";
    EXPECT_FALSE(m_view->GetPlayingEvent().IsSet());
    EXPECT_TRUE(m_view->IsLiveRendering());

    SendCanvasPlay(current, orvia::CFrameBuffer::kCanvasPlayEnded);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    EXPECT_FALSE(Buffer()->IsPlaying());
    EXPECT_TRUE(m_view->GetPlayingEvent().IsSet());
    EXPECT_TRUE(m_view->IsLiveRendering()) << "the LIVE mode stays as it was";
    EXPECT_EQ(Buffer()->GetEndFrame(), Buffer()->GetScene()->GetMaxEndFrame());
    const int32_t reached = Buffer()->GetCurrentFrame();
    EXPECT_GE(reached, 2);
    EXPECT_LT(reached, 200);
    ASSERT_TRUE(WaitForPlayDone());
    EXPECT_EQ(Buffer()->GetCurrentFrame(), reached) << "the canvas stays where the play stopped";
    m_view->SetLiveRendering(false);
}

// Stopping with nothing playing, by the Stop command or by the end message,
// leaves the frame, the end frame and the play state as they are; the start
// message brings the end frame up to the message's.
TEST_F(CanvasPlayback, StoppingWithNothingPlayingChangesNothingOfThePlay)
{
    AddBox();
    MakeTheBoxMove();
    const int32_t current = Manager().GetCurrentNumber();
    struct Route
    {
        const char* name;
        std::function<void()> stop;
    };
    const Route routes[] = {
        {"Stop command", [&] { m_view->OnCommand(kStop); }},
        {"end message", [&] { SendCanvasPlay(current, orvia::CFrameBuffer::kCanvasPlayEnded); }},
    };
    for (const Route& route : routes) {
        Buffer()->SetCurrentFrame(40);
        Buffer()->SetEndFrame(7);
        route.stop();
        EXPECT_EQ(Buffer()->GetCurrentFrame(), 40) << route.name;
        EXPECT_EQ(Buffer()->GetEndFrame(), 7) << route.name;
        EXPECT_FALSE(Buffer()->IsPlaying()) << route.name;
        EXPECT_FALSE(m_view->IsCanvasPlaybackRunning()) << route.name;
        EXPECT_TRUE(m_view->GetPlayingEvent().IsSet()) << route.name;
    }
    SendCanvasPlay(current, orvia::CFrameBuffer::kCanvasPlayStarted);
    EXPECT_EQ(Buffer()->GetEndFrame(), Buffer()->GetScene()->GetMaxEndFrame());
    EXPECT_EQ(Buffer()->GetCurrentFrame(), 40);
}

// While the buffer's output plays a message of its own, the end of the
// canvas playback on that buffer is the output's business: the view stops
// nothing; Stop still ends the playback.
TEST_F(CanvasPlayback, TheEndOfAPlaybackLeavesABufferWhoseOutputPlaysAlone)
{
    AddBox();
    MakeTheBoxMove();
    orvia::CSceneManager* output = Buffer()->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);
    auto* onAir = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    ASSERT_GE(output->AddScene(onAir, 0, true), 0);
    output->SetActiveItem(onAir);
    PlayTheMovingBox();
    ASSERT_TRUE(m_view->IsCanvasPlaybackRunning());
    const int32_t current = Manager().GetCurrentNumber();
    SendCanvasPlay(current, orvia::CFrameBuffer::kCanvasPlayStarted);
    EXPECT_TRUE(m_view->IsCanvasPlaybackRunning());
    SendCanvasPlay(current, orvia::CFrameBuffer::kCanvasPlayEnded);
    EXPECT_TRUE(m_view->IsCanvasPlaybackRunning()) << "the output's play owns the buffer";
    m_view->OnCommand(kStop);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    ASSERT_TRUE(WaitForPlayDone());
}

} // namespace
