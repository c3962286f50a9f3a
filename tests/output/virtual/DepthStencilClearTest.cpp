// The capture target's depth and stencil are cleared only when a drawing may
// have written them: each case plays the same frames twice on a virtual
// output, once as they come and once with every frame's drawing ending in a
// watched call (so that every frame starts from a full clear, as before),
// and the frames the display shows must be equal byte for byte. A probe
// embedded in a text window's text writes depth or stencil one way or
// another (through CGL, by glEnable, restored by glPopAttrib, turned on by
// a display list, by a clear to other values) in some frames, and in later
// frames draws tested against the depth or stencil: left stale, its bar
// would be hidden. A write behind the watch's back shows that the clear is
// really skipped when nothing watched wrote.

#include "output/EglTestSupport.h"
#include "output/OutputChannel.h"
#include "output/compositor/OutputFrameCapture.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/PixelCompare.h"
#include "support/output/FrameStore.h"
#include "support/output/TextWindowSetup.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/2DTextImage.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <set>
#include <vector>

namespace depth_stencil_clear_test {

using orvia::CFrameBufferVirtual;
using orvia::ScissorBox;
using orvia::test::CountDifferingPixels;
using orvia::test::FrameStore;
using orvia::test::KeptFrames;
using orvia::test::PrepareText;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

enum class Buffer
{
    kDepth,
    kStencil,
};

// How a writing frame turns the test on (or writes without it).
enum class Route
{
    kCgl,            // CGL's Enable
    kEnable,         // glEnable
    kPopAttrib,      // on behind the watch, pushed, off, and restored by glPopAttrib
    kDisplayList,    // glCallList of a list compiled with glEnable in it
    kClear,          // glClear to another depth or stencil value
    kBehindTheWatch, // the driver's own glEnable, which the watch does not see
    kLeftOn,         // CGL's Enable, the test left on into the next frame
};

// What the probe draws in a frame.
enum class Step
{
    kFlat,    // a bar, no depth or stencil
    kPrepare, // a bar; the display list is compiled
    kWrite,   // writes near depth (0.2) or stencil 1 over its bar
    kEcho,    // the written bar's picture, no depth or stencil
    kTested,  // a bar drawn only where depth is farther than 0.8 or stencil 0
};

// The frames of every case: 2D frames, a write after a kept clear (2D to
// 3D), a 2D frame after the write (3D to 2D), tested frames after each. The
// probe's picture changes only where its window's fade changes too, so that
// a limited frame's box holds every change.
const Step kSteps[] = {Step::kFlat, Step::kPrepare, Step::kFlat,  Step::kWrite,
                       Step::kEcho, Step::kTested,  Step::kWrite, Step::kTested};
constexpr int32_t kFrames = static_cast<int32_t>(std::size(kSteps));

struct ProbeScript
{
    Buffer buffer = Buffer::kDepth;
    Route route = Route::kCgl;
    Step step = Step::kFlat;
    // Ends each drawing with a watched call: the next frame clears in full.
    bool touch = false;
    GLuint list = 0;
};

GLenum TestOf(Buffer buffer)
{
    return buffer == Buffer::kDepth ? GL_DEPTH_TEST : GL_STENCIL_TEST;
}

// A picture in a text window's text that draws a bar per its script.
class Probe : public CPrimitive, public C2DTextImage
{
public:
    explicit Probe(ProbeScript& script) : m_script(script) {}

    void DrawInRect(CPrimitive*, CAnimationState*, int32_t left, int32_t top, int32_t, int32_t bottom, int32_t,
                    int32_t) override
    {
        const GLenum test = TestOf(m_script.buffer);
        glDisable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        switch (m_script.step) {
        case Step::kFlat:
            Bar(left, top, bottom, 0.3f, 0.3f, 0.9f);
            break;
        case Step::kPrepare:
            CompileList(test);
            Bar(left, top, bottom, 0.3f, 0.3f, 0.9f);
            break;
        case Step::kWrite:
            Write(test, left, top, bottom);
            break;
        case Step::kEcho:
            Bar(left, top, bottom, 0.9f, 0.5f, 0.1f);
            break;
        case Step::kTested:
            GL(ContextTypeCurrent)->Enable(test, nullptr);
            SetTest(0.8, GL_EQUAL);
            Bar(left, top, bottom, 0.1f, 0.9f, 0.2f);
            glDepthRange(0.0, 1.0);
            GL(ContextTypeCurrent)->Disable(test, nullptr);
            break;
        }
        if (m_script.touch) {
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_DEPTH_TEST);
        }
    }
    void SetFitMode(int32_t) override {}

private:
    static void Bar(int32_t left, int32_t top, int32_t bottom, float red, float green, float blue)
    {
        const auto l = static_cast<float>(left);
        const auto r = static_cast<float>(left + 100);
        glColor4f(red, green, blue, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(l, static_cast<float>(top));
        glVertex2f(r, static_cast<float>(top));
        glVertex2f(r, static_cast<float>(bottom));
        glVertex2f(l, static_cast<float>(bottom));
        glEnd();
    }

    // Depth drawn at `depth` against GL_LESS; stencil tested by `stencilFunc`
    // against 0 (writing 1 where it passes with GL_ALWAYS).
    static void SetTest(double depth, GLenum stencilFunc)
    {
        glDepthFunc(GL_LESS);
        glDepthRange(depth, depth);
        glStencilFunc(stencilFunc, stencilFunc == GL_ALWAYS ? 1 : 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, stencilFunc == GL_ALWAYS ? GL_REPLACE : GL_KEEP);
    }

    void CompileList(GLenum test)
    {
        if (m_script.route != Route::kDisplayList || m_script.list != 0)
            return;
        m_script.list = glGenLists(1);
        glNewList(m_script.list, GL_COMPILE);
        glEnable(test);
        glEndList();
    }

    void Write(GLenum test, int32_t left, int32_t top, int32_t bottom)
    {
        static const auto driverEnable =
            reinterpret_cast<void (*)(GLenum)>(orvia::GetDriverGLProc("glEnable"));
        switch (m_script.route) {
        case Route::kCgl:
            GL(ContextTypeCurrent)->Enable(test, nullptr);
            break;
        case Route::kEnable:
            glEnable(test);
            break;
        case Route::kPopAttrib:
            driverEnable(test);
            glPushAttrib(GL_ENABLE_BIT);
            glDisable(test);
            glPopAttrib();
            break;
        case Route::kDisplayList:
            glCallList(m_script.list);
            break;
        case Route::kClear:
            glClearDepth(0.2);
            glClearStencil(1);
            glClear(m_script.buffer == Buffer::kDepth ? GL_DEPTH_BUFFER_BIT : GL_STENCIL_BUFFER_BIT);
            glClearDepth(1.0);
            glClearStencil(0);
            break;
        case Route::kBehindTheWatch:
            driverEnable(test);
            break;
        case Route::kLeftOn:
            GL(ContextTypeCurrent)->Enable(test, nullptr);
            break;
        }
        SetTest(0.2, GL_ALWAYS);
        Bar(left, top, bottom, 0.9f, 0.5f, 0.1f);
        glDepthRange(0.0, 1.0);
        if (m_script.route != Route::kLeftOn)
            glDisable(test);
    }

    ProbeScript& m_script;
};

// A flipbook picture that draws the same bar every frame: its window counts
// as changed each frame, so every limited frame's box holds it.
class StillFlipbook : public CPrimitive, public C2DTextImage
{
public:
    void DrawInRect(CPrimitive*, CAnimationState*, int32_t left, int32_t top, int32_t, int32_t bottom, int32_t,
                    int32_t) override
    {
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.9f, 0.9f, 0.2f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>(left), static_cast<float>(top));
        glVertex2f(static_cast<float>(left + 30), static_cast<float>(top));
        glVertex2f(static_cast<float>(left + 30), static_cast<float>(bottom));
        glVertex2f(static_cast<float>(left), static_cast<float>(bottom));
        glEnd();
    }
    void SetFitMode(int32_t) override {}
};

struct Played
{
    KeptFrames frames;
    std::vector<ScissorBox> boxes;
};

// A text window at (x, y) with `picture` after its text.
CWindow2D* AddWindow(CSceneGraph& scene, std::vector<CNode*>& nodes, double x, double y, const QString& text,
                     std::unique_ptr<CPrimitive> picture, int32_t kind)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    nodes.push_back(node);
    PrepareText(*window, 300, 80, text);
    const uint16_t key = window->AddEmbeddedPrimitive(std::move(picture), kind);
    EXPECT_NE(key, 0xFFFF);
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.ElementList().Insert(data.ElementList().GetCount(), std::make_unique<CMyBitmapObj>(kind, key, 120, 40));
    data.Layout();
    return window;
}

// The probe's window fades in steps on the frames where the probe's picture
// changes, so that a limited frame's box holds it then and leaves it out on
// frames 2 and 4 (the box moves from frame to frame): on frame 4 the depth
// or stencil written on frame 3 lies outside the box.
constexpr double kProbeFade[kFrames] = {0.0, 5.0, 5.0, 10.0, 10.0, 20.0, 30.0, 40.0};

Played PlayScript(ProbeScript& script, bool tracking, bool antialiased)
{
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
    output.SetDamageTracking(tracking);
    output.GetContexts().SetAntialias(antialiased ? 1 : 0);
    FrameStore store;
    output.AddFrameSink(&store);
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    orvia::CFrameBufferTextView view(standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true);
    view.SetDocumentView(false);
    orvia::COutputTextWindowHost host;
    host.AddOutput(output, view);
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};

    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    std::vector<CNode*> nodes;
    AddWindow(scene, nodes, 40, 40, QStringLiteral("Still "), std::make_unique<StillFlipbook>(),
              orvia::engine2d::kElementFlipbook);
    AddWindow(scene, nodes, 360, 300, QStringLiteral("Probe "), std::make_unique<Probe>(script),
              orvia::engine2d::kElementImage);
    for (int32_t frame = 0; frame < kFrames; ++frame)
        nodes.back()->SetKeyFrame(orvia::attr::Transparency, frame, kProbeFade[frame], 0, 0, nullptr, false);

    orvia::CFrameBuffer& buffer = output;
    const std::vector<orvia::CPlayItem*> items{&item};
    Played played;
    buffer.SetRunning(true);
    buffer.SetPlaying(true);
    EXPECT_TRUE(buffer.PrepareOutputBuffers(1));
    buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        script.step = kSteps[frame];
        buffer.OutputChannel().RunFrame({frame, false, &items});
        played.boxes.push_back(output.GetLastDrawnBox());
    }
    buffer.FinishOutput(kFrames, 5);
    buffer.SetPlaying(false);
    buffer.SetRunning(false);
    output.RemoveFrameSink(&store);
    played.frames = store.Take();
    for (CNode* node : nodes)
        node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
    host.RemoveOutput(output);
    return played;
}

struct WriteCase
{
    const char* name;
    Buffer buffer;
    Route route;
};

class DepthStencilClear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    }

    // The case's frames as they come and with a full clear before each.
    static void Play(const WriteCase& c, bool tracking, bool antialiased, Played* kept, Played* cleared)
    {
        ProbeScript full{c.buffer, c.route};
        full.touch = true;
        *cleared = PlayScript(full, false, antialiased);
        ProbeScript script{c.buffer, c.route};
        *kept = PlayScript(script, tracking, antialiased);
        ASSERT_EQ(cleared->frames.size(), static_cast<size_t>(kFrames));
        ASSERT_EQ(kept->frames.size(), cleared->frames.size());
    }
};

// Each way the program can write depth or stencil, followed by 2D frames and
// frames tested against what it wrote, equals the frames drawn from a full
// clear each; whole frames and limited frames whose box moves.
TEST_F(DepthStencilClear, EveryWatchedWriteIsClearedBeforeTheNextFrame)
{
    const WriteCase cases[] = {
        {"depth through CGL", Buffer::kDepth, Route::kCgl},
        {"stencil through CGL", Buffer::kStencil, Route::kCgl},
        {"depth by glEnable", Buffer::kDepth, Route::kEnable},
        {"stencil by glEnable", Buffer::kStencil, Route::kEnable},
        {"depth restored by glPopAttrib", Buffer::kDepth, Route::kPopAttrib},
        {"stencil turned on by a display list", Buffer::kStencil, Route::kDisplayList},
        {"depth cleared to 0.2", Buffer::kDepth, Route::kClear},
        {"stencil cleared to 1", Buffer::kStencil, Route::kClear},
        {"depth left on into the next frame", Buffer::kDepth, Route::kLeftOn},
        {"stencil left on into the next frame", Buffer::kStencil, Route::kLeftOn},
    };
    for (const WriteCase& c : cases) {
        for (const bool tracking : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (tracking ? ", limited frames" : ", whole frames"));
            Played kept;
            Played cleared;
            Play(c, tracking, false, &kept, &cleared);
            for (size_t i = 0; i < kept.frames.size(); ++i)
                EXPECT_EQ(CountDifferingPixels(kept.frames[i], cleared.frames[i]), 0u) << "frame " << i;
            if (tracking) {
                const std::set<ScissorBox> boxes(kept.boxes.begin() + 1, kept.boxes.end());
                EXPECT_GE(boxes.size(), 2u);
                EXPECT_NE(kept.boxes[4], kept.boxes[5]);
            }
        }
    }
}

// Multisampled, the target is cleared by glClear: the same frames.
TEST_F(DepthStencilClear, AMultisampledTargetKeepsTheSameFrames)
{
    const WriteCase cases[] = {
        {"depth through CGL", Buffer::kDepth, Route::kCgl},
        {"stencil by glEnable", Buffer::kStencil, Route::kEnable},
    };
    for (const WriteCase& c : cases) {
        for (const bool tracking : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (tracking ? ", limited frames" : ", whole frames"));
            Played kept;
            Played cleared;
            Play(c, tracking, true, &kept, &cleared);
            for (size_t i = 0; i < kept.frames.size(); ++i)
                EXPECT_EQ(CountDifferingPixels(kept.frames[i], cleared.frames[i]), 0u) << "frame " << i;
        }
    }
}

// A write the watch does not see is left in place by the next frames: their
// depth and stencil are not cleared, and the tested bar is hidden.
TEST_F(DepthStencilClear, AWriteBehindTheWatchIsNotCleared)
{
    for (const Buffer buffer : {Buffer::kDepth, Buffer::kStencil}) {
        SCOPED_TRACE(buffer == Buffer::kDepth ? "depth" : "stencil");
        Played kept;
        Played cleared;
        Play({"behind the watch", buffer, Route::kBehindTheWatch}, false, false, &kept, &cleared);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(CountDifferingPixels(kept.frames[i], cleared.frames[i]), 0u) << "frame " << i;
        // The tested bar (100 x 40) is missing.
        EXPECT_GT(CountDifferingPixels(kept.frames[5], cleared.frames[5]), 2000u);
    }
}

class CaptureDepthStencil : public orvia::test::EglFixture
{
};

// A test still on when a frame starts draws into its depth with no further
// call: the next frame clears all the same. (The play's drawing turns the
// tests off by its end; a frame's owner drawing straight into the target may
// not.)
TEST_F(CaptureDepthStencil, ATestOnWhenAFrameStartsCountsAsAWrite)
{
    constexpr int32_t kSide = 64;
    ORVIA_START_GL_OR_SKIP(kSide, kSide);
    orvia::COutputFrameCapture capture;
    ASSERT_TRUE(capture.Create(kSide, kSide, 0, GL_BGRA));
    const auto quad = [](double depth) {
        glDepthRange(depth, depth);
        glColor4f(0.2f, 0.8f, 0.4f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDepthRange(0.0, 1.0);
    };
    std::vector<uint8_t> pixels(capture.FrameBytes());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    // The first frame clears (a new target); the test is on at its start
    // and its quad writes depth 0.2 with no watched call.
    ASSERT_TRUE(capture.BeginFrame());
    quad(0.2);
    ASSERT_TRUE(capture.EndFrameInto(pixels.data(), pixels.size()));
    // The quad at 0.8 shows only over a cleared depth.
    ASSERT_TRUE(capture.BeginFrame());
    quad(0.8);
    ASSERT_TRUE(capture.EndFrameInto(pixels.data(), pixels.size()));
    glDisable(GL_DEPTH_TEST);
    const uint8_t* centre = pixels.data() + (static_cast<size_t>(kSide / 2) * kSide + kSide / 2) * 4;
    EXPECT_EQ(centre[3], 255) << "the quad at 0.8 is hidden by the last frame's depth";
    EXPECT_EQ(centre[1], 204);
}

} // namespace depth_stencil_clear_test
