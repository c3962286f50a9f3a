// The virtual output's display run, with a renderer that waits for the
// shared frames the display gives back (a ring takes no waiter's wake for a
// slot it does not wait for): whatever the number of shared frames, paced
// or unpaced, every frame of every play is shown once and in order, each
// play ends with all its frames, and the next play finds every shared frame
// again. Readers of the shared frames are given each frame once, in order,
// as the display paces it, and the renderer runs only a few frames ahead.
//
// Its window is woken for a frame only while it is shown: an on-screen
// window follows every frame of a play, a minimised one takes the frames
// without being woken and shows the last when it is brought back.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OutputWindowSurface.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameLead.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia::test::displayrun {

// More frames than the deepest ring holds, so the renderer waits for shown
// frames in every play.
constexpr int32_t kFrames = 40;
constexpr int32_t kPlays = 2;
constexpr double kFrameRate = 120.0;

// A white square that moves a pixel a frame (a still would end its play on
// its first frame).
class MovingSquare : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(20.0f, 0.0f, 0.0f);
        gl->Vertex3f(20.0f, 20.0f, 0.0f);
        gl->Vertex3f(0.0f, 20.0f, 0.0f);
        gl->End();
        return true;
    }
};

// The frames the display reported shown (kind 1), in the order reported;
// the frames readers were given (kinds 100 and up, the shared frame's
// number), and the most frames drawn (kind 4) ahead of them at any publish.
class ShownFrames : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t frame, int32_t kind, int32_t) override
    {
        if (frame < 0)
            return 0;
        std::lock_guard lock(m_lock);
        if (kind == 1) {
            m_shown.push_back(frame);
        } else if (kind == kRendered) {
            ++m_rendered;
        } else if (kind >= kPublishedInto) {
            m_published.push_back(frame);
            m_mostAhead = std::max(m_mostAhead, m_rendered - static_cast<int32_t>(m_published.size()));
        }
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}
    std::vector<int32_t> Take()
    {
        std::lock_guard lock(m_lock);
        m_rendered = 0;
        m_mostAhead = 0;
        m_published.clear();
        return std::exchange(m_shown, {});
    }
    std::vector<int32_t> Published()
    {
        std::lock_guard lock(m_lock);
        return m_published;
    }
    int32_t MostAhead()
    {
        std::lock_guard lock(m_lock);
        return m_mostAhead;
    }

private:
    static constexpr int32_t kRendered = 4;
    static constexpr int32_t kPublishedInto = 100;
    std::mutex m_lock; // guards the four below (the play and display threads report)
    std::vector<int32_t> m_shown;
    std::vector<int32_t> m_published;
    int32_t m_rendered = 0;
    int32_t m_mostAhead = 0;
};

// A message of kFrames frames on `output`'s air; the node for the caller to release.
CNode* AddMovingMessage(CFrameBufferVirtual& output)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new MovingSquare, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 10.0, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, kFrames - 1, 10.0 + kFrames - 1, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(attr::YPosition, 0, 50.0, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetEndFrame(kFrames - 1, false, false));
    EXPECT_GE(output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
    return node;
}

struct RingCase
{
    uint32_t sharedFrames;
    bool unpaced;
};

TEST(DisplayRun, EveryFrameOfEveryPlayIsShownOnceInOrderWhateverTheSharedFrameCount)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    CDualGL::Register();
    ShownFrames events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    std::vector<int32_t> everyFrame(kFrames);
    for (int32_t frame = 0; frame < kFrames; ++frame)
        everyFrame[static_cast<size_t>(frame)] = frame;
    // A ring of two or three has no frame to hold back beside the one the
    // window keeps; five holds a few back; sixteen is the default.
    const RingCase cases[] = {{2, false}, {3, false}, {5, false}, {16, false}, {16, true}};
    int32_t offset = 0;
    for (const RingCase& ring : cases) {
        SCOPED_TRACE(testing::Message() << ring.sharedFrames << " shared frames" << (ring.unpaced ? ", unpaced" : ""));
        ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"),
                                                    ring.sharedFrames);
        CFrameBufferVirtual output(nullptr, 0);
        const int32_t number = static_cast<int32_t>(getpid() % 1000000) * 10 + offset++;
        output.SetNumber(number);
        output.SetFrameRate(kFrameRate);
        if (ring.unpaced)
            output.SetOutputState(CFrameBufferVirtual::kStateUnpaced);
        for (int32_t play = 0; play < kPlays; ++play) {
            SCOPED_TRACE(testing::Message() << "play " << play);
            events.Take();
            CNode* node = AddMovingMessage(output);
            CSceneManager& onAir = *output.GetOutputSceneManager();
            ASSERT_TRUE(onAir.StartOutput());
            ASSERT_TRUE(onAir.FinishPlay(60000));
            EXPECT_EQ(onAir.GetLastPlayFrames(), kFrames);
            EXPECT_EQ(output.GetLastShownFrame(), kFrames - 1);
            EXPECT_EQ(output.GetErrorMessage(), QString());
            // Readers are given every frame once, in order, and the renderer
            // runs no further ahead of them than the lead allows (beside the
            // frame it is drawing and the preloaded one).
            EXPECT_EQ(events.Published(), everyFrame);
            EXPECT_LE(events.MostAhead(), CSharedFrameLead::kMostAhead + 2);
            EXPECT_EQ(events.Take(), everyFrame);
            node->Release();
        }
        // The newest shared frame is the play's last.
        CSharedFrameReader reader;
        ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
        reader.SkipToNewest();
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
        EXPECT_EQ(frame, kFrames - 1);
    }
}

// The leftmost lit column of the square's middle row (the frame's number
// plus 10), -1 without one; 32-bit pixels, bottom row first.
int32_t SquareLeft(const uint8_t* pixels, int32_t width)
{
    const uint8_t* row = pixels + static_cast<size_t>(60) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
        if (row[static_cast<size_t>(x) * 4 + 1] == 255)
            return x;
    }
    return -1;
}

// An on-screen window: counts its refreshes and notes where the square of
// the frame it was last refreshed for lies.
class CountingSurface : public IOutputWindowSurface
{
public:
    CountingSurface(CVirtualOutputWnd& model, std::mutex& lock, int64_t& refreshes, int32_t& left)
        : m_model(model), m_lock(lock), m_refreshes(refreshes), m_left(left)
    {
    }
    void Refresh() override
    {
        int32_t left = -1;
        m_model.ViewFrame([&](const uint8_t* pixels, int32_t width, int32_t) { left = SquareLeft(pixels, width); });
        std::lock_guard lock(m_lock);
        ++m_refreshes;
        m_left = left;
    }

private:
    CVirtualOutputWnd& m_model;
    std::mutex& m_lock;
    int64_t& m_refreshes;
    int32_t& m_left;
};

class CountingSurfaces : public IOutputWindowSurfaces
{
public:
    std::unique_ptr<IOutputWindowSurface> CreateSurface(CVirtualOutputWnd& model) override
    {
        return std::make_unique<CountingSurface>(model, m_lock, m_refreshes, m_left);
    }
    int64_t Refreshes()
    {
        std::lock_guard lock(m_lock);
        return m_refreshes;
    }
    int32_t Left()
    {
        std::lock_guard lock(m_lock);
        return m_left;
    }

private:
    std::mutex m_lock; // guards the two below (the display thread refreshes)
    int64_t m_refreshes = 0;
    int32_t m_left = -1;
};

TEST(DisplayRun, AShownWindowFollowsEachFrameAndAMinimisedOneIsNotWokenForThem)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    CDualGL::Register();
    ShownFrames events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    CountingSurfaces surfaces;
    ScopedService<IOutputWindowSurfaces> surfaceService{&surfaces};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) * 10 + 8);
    output.SetFrameRate(kFrameRate);
    ASSERT_TRUE(output.Open(1, 0, 0));
    CVirtualOutputWnd* window = output.GetOutputWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    CSceneManager& onAir = *output.GetOutputSceneManager();
    const int32_t lastLeft = 10 + kFrames - 1;

    // Shown: the window follows every frame and ends on the last.
    int64_t before = surfaces.Refreshes();
    CNode* node = AddMovingMessage(output);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    node->Release();
    EXPECT_GE(surfaces.Refreshes() - before, kFrames);
    EXPECT_EQ(surfaces.Left(), lastLeft);

    // Minimised: the model takes every frame, the window is not woken, and
    // the frames leave it minimised.
    window->Show(CVirtualOutputWnd::kShowMinimized);
    before = surfaces.Refreshes();
    const int64_t drawn = window->GetFramesDrawn();
    node = AddMovingMessage(output);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    node->Release();
    EXPECT_EQ(events.Take().size(), static_cast<size_t>(2 * kFrames));
    EXPECT_EQ(window->GetFramesDrawn(), drawn + kFrames);
    EXPECT_TRUE(window->IsMinimized());
    EXPECT_EQ(surfaces.Refreshes(), before) << "a minimised window is not woken for frames";

    // Brought back, it shows the play's last frame.
    window->Show(CVirtualOutputWnd::kRestore);
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_EQ(surfaces.Refreshes(), before + 1);
    EXPECT_EQ(surfaces.Left(), lastLeft);
}

} // namespace orvia::test::displayrun
