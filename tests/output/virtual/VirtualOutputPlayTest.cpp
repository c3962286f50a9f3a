// A message played to the virtual output the way a take plays it: the scene
// is added to the frame buffer's output scene manager and its output started;
// the play loop draws every frame through the buffer's frame step
// into the capture target. Another program's view of the shared frames
// (CSharedFrameReader) then finds each frame of the scene, in order, with the
// picture the scene had at that frame: an opaque red box that moves across
// the picture.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OutputWindowSurface.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/OutputFrameSink.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using orvia::CFrameBufferVirtual;
using orvia::CSharedFrameReader;

constexpr int32_t kPlayBoxSide = 100;
constexpr int32_t kPlayFrames = 10;
constexpr double kPlayStartX = 100.0;
constexpr double kPlayStepX = 20.0;
constexpr double kPlayBoxY = 150.0;

// An opaque red square of kPlayBoxSide pixels from the node's position.
class PlayTestRedBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        // As every drawn primitive does: its node's animated transform first.
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(kPlayBoxSide, 0.0f, 0.0f);
        gl->Vertex3f(kPlayBoxSide, kPlayBoxSide, 0.0f);
        gl->Vertex3f(0.0f, kPlayBoxSide, 0.0f);
        gl->End();
        return true;
    }
};

// Where the frame's covered pixels are, and whether every one is opaque red
// (BGRA in memory) and every other one transparent black.
struct BoxCoverage
{
    int32_t left = -1;
    int32_t right = -1; // one past
    int32_t bottom = -1;
    int32_t top = -1;   // one past
    int32_t strays = 0; // pixels neither red nor transparent
};

BoxCoverage MeasureBox(const std::vector<uint8_t>& pixels, int32_t width, int32_t height)
{
    BoxCoverage c;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            const bool red = p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255;
            const bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
            if (!red) {
                c.strays += clear ? 0 : 1;
                continue;
            }
            c.left = c.left < 0 ? x : std::min(c.left, x);
            c.right = std::max(c.right, x + 1);
            c.bottom = c.bottom < 0 ? y : std::min(c.bottom, y);
            c.top = std::max(c.top, y + 1);
        }
    }
    return c;
}

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

TEST(VirtualOutputPlay, APlayedSceneReachesTheSharedFramesFrameByFrame)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0); // 720 x 486
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PlayTestRedBox, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    // The box moves kPlayStepX pixels a frame; the message lasts kPlayFrames frames.
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, kPlayStartX + kPlayStepX * (kPlayFrames - 1), 0, 0,
                                  nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetEndFrame(kPlayFrames - 1, false, false));

    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(onAir.GetLastPlayFrames(), kPlayFrames);
    EXPECT_EQ(output.GetErrorMessage(), QString());

    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    ASSERT_EQ(reader.GetWidth(), 720);
    ASSERT_EQ(reader.GetHeight(), 486);
    std::vector<uint8_t> pixels;
    for (int32_t expected = 0; expected < kPlayFrames; ++expected) {
        SCOPED_TRACE(expected);
        int32_t frame = -1;
        ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
        EXPECT_EQ(frame, expected);
        const BoxCoverage box = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
        // The frame's rows are stored bottom row first: the box's rows from
        // the bottom are its position in the output's pixel projection.
        const auto left = static_cast<int32_t>(kPlayStartX + kPlayStepX * expected);
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.right, left + kPlayBoxSide);
        EXPECT_EQ(box.bottom, static_cast<int32_t>(kPlayBoxY));
        EXPECT_EQ(box.top, static_cast<int32_t>(kPlayBoxY) + kPlayBoxSide);
        EXPECT_EQ(box.strays, 0);
    }
    int32_t frame = -1;
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);

    node->Release();
}

// A message of kPlayFrames frames holding a red box, on `output`'s air.
CNode* AddRedBoxMessage(CFrameBufferVirtual& output)
{
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PlayTestRedBox, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    // It moves: a still message would end once its first frame is on air.
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, kPlayStartX + kPlayStepX * (kPlayFrames - 1), 0,
                                  0, nullptr, false));
    EXPECT_TRUE(node->SetEndFrame(kPlayFrames - 1, false, false));
    EXPECT_GE(output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
    return node;
}

// The canvas view's tick asks a play that passed its end to stop, and the
// request stays set after that play; the next play of the output shows all
// of its frames, not none.
TEST(VirtualOutputPlay, AStopLeftFromTheLastPlayDoesNotEndTheNext)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetFrameRate(120.0);
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    for (int32_t play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        CNode* node = AddRedBoxMessage(output);
        ASSERT_TRUE(onAir.StartOutput());
        ASSERT_TRUE(onAir.FinishPlay(60000));
        EXPECT_EQ(onAir.GetLastPlayFrames(), kPlayFrames);
        EXPECT_EQ(output.GetLastShownFrame(), kPlayFrames - 1);
        // The view's tick past the end, as the play ends.
        output.SetStopRequested(true);
        node->Release();
    }
}

// A sink that notes, for each frame it is handed, whether the output's
// window had it lent and how many frames the window had copied by then.
class WindowWatchingSink : public orvia::IOutputFrameSink
{
public:
    explicit WindowWatchingSink(CFrameBufferVirtual& output) : m_output(output) {}
    bool WriteFrame(const orvia::OutputFrame& frame) override
    {
        const orvia::CVirtualOutputWnd* window = m_output.GetOutputWindow();
        std::lock_guard lock(m_lock);
        copiesBefore.push_back(window ? window->GetFrameCopies() : -1);
        lentBefore.push_back(window && window->HasLentFrame());
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }

    std::mutex m_lock; // guards what follows (the display thread writes)
    std::vector<int64_t> copiesBefore;
    std::vector<bool> lentBefore;

private:
    CFrameBufferVirtual& m_output;
};

// An on-screen window of the output, as the application makes it: each
// refresh takes the frame the window model shows (viewed in place).
class SeenFrameSurface : public orvia::IOutputWindowSurface
{
public:
    explicit SeenFrameSurface(orvia::CVirtualOutputWnd& model, std::vector<uint8_t>* seen) : m_model(model), m_seen(seen) {}
    void Refresh() override
    {
        m_model.ViewFrame([this](const uint8_t* pixels, int32_t width, int32_t height) {
            m_seen->assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        });
    }

private:
    orvia::CVirtualOutputWnd& m_model;
    std::vector<uint8_t>* m_seen;
};

class SeenFrameSurfaces : public orvia::IOutputWindowSurfaces
{
public:
    std::unique_ptr<orvia::IOutputWindowSurface> CreateSurface(orvia::CVirtualOutputWnd& model) override
    {
        return std::make_unique<SeenFrameSurface>(model, &seen);
    }
    std::vector<uint8_t> seen; // the last frame a surface was shown
};

// A play shows each frame in the output's window without copying it: the
// window is lent the shared frame, which the display keeps out of the ring
// until the next one is shown. At the play's end the last frame is copied
// once when an on-screen window shows it; headless nothing is copied and the
// window keeps the shared frame lent (out of the ring). Either way the window
// and a read of the output image then show that frame. With a single shared
// frame (which the copy run cannot spare) each frame is copied as before and
// the play still ends.
TEST(VirtualOutputPlay, TheWindowIsLentEachFrameAndCopiesOnlyTheLastAtTheEnd)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    struct Case
    {
        uint32_t sharedFrames;
        bool onScreen;
        bool lent;
        int64_t copies;
    };
    for (const Case c : {Case{16, false, true, 0}, Case{16, true, true, 1}, Case{1, false, false, kPlayFrames}}) {
        SCOPED_TRACE(testing::Message() << c.sharedFrames << " shared frames, on screen " << c.onScreen);
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"),
                                            c.sharedFrames);
        SeenFrameSurfaces surfaces;
        orvia::ScopedService<orvia::IOutputWindowSurfaces> surfaceService{c.onScreen ? &surfaces : nullptr};
        CFrameBufferVirtual output(nullptr, 0);
        output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
        output.SetFrameRate(120.0);
        WindowWatchingSink sink(output);
        output.AddFrameSink(&sink);
        CNode* node = AddRedBoxMessage(output);
        orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
        ASSERT_TRUE(onAir.StartOutput());
        ASSERT_TRUE(onAir.FinishPlay(60000));
        output.RemoveFrameSink(&sink);
        EXPECT_EQ(onAir.GetLastPlayFrames(), kPlayFrames);
        {
            std::lock_guard lock(sink.m_lock);
            ASSERT_EQ(sink.copiesBefore.size(), static_cast<size_t>(kPlayFrames));
            for (size_t n = 0; n < sink.copiesBefore.size(); ++n) {
                EXPECT_EQ(sink.copiesBefore[n], c.lent ? 0 : static_cast<int64_t>(n + 1)) << "frame " << n;
                EXPECT_EQ(sink.lentBefore[n], c.lent) << "frame " << n;
            }
        }
        const orvia::CVirtualOutputWnd* window = output.GetOutputWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsShownOnScreen(), c.onScreen);
        EXPECT_EQ(window->HasLentFrame(), c.lent && !c.onScreen)
            << "only a window nobody sees keeps its shared frame out of the ring";
        EXPECT_EQ(window->GetFrameCopies(), c.copies);
        const auto lastLeft = static_cast<int32_t>(kPlayStartX + kPlayStepX * (kPlayFrames - 1));
        std::vector<uint8_t> image(static_cast<size_t>(output.GetWidth()) * output.GetHeight() * 4);
        const std::vector<uint8_t> kept = window->GetBitmap();
        ASSERT_EQ(kept.size(), image.size());
        EXPECT_EQ(MeasureBox(kept, output.GetWidth(), output.GetHeight()).left, lastLeft)
            << "the window keeps the last frame shown";
        orvia::CFrameBuffer& buffer = output;
        ASSERT_TRUE(buffer.ReadOutputImage(image.data(), image.size()));
        EXPECT_EQ(MeasureBox(image, output.GetWidth(), output.GetHeight()).left, lastLeft);
        if (c.onScreen) {
            ASSERT_EQ(surfaces.seen.size(), image.size());
            EXPECT_EQ(MeasureBox(surfaces.seen, output.GetWidth(), output.GetHeight()).left, lastLeft);
        }
        node->Release();
    }
}

// After a headless play the window keeps its last frame in the shared frame
// it was lent: a window shown on screen later shows that frame, the next
// play takes the shared frame back and shows all of its frames, and a
// redraw of the output copies its picture into the window as before.
TEST(VirtualOutputPlay, AWindowShownAfterAHeadlessPlayShowsItsLastFrame)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    orvia::ScopedService<orvia::IOutputWindowSurfaces> headless{nullptr};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetFrameRate(120.0);
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    const auto lastLeft = static_cast<int32_t>(kPlayStartX + kPlayStepX * (kPlayFrames - 1));
    for (int32_t play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        CNode* node = AddRedBoxMessage(output);
        ASSERT_TRUE(onAir.StartOutput());
        ASSERT_TRUE(onAir.FinishPlay(60000));
        EXPECT_EQ(onAir.GetLastPlayFrames(), kPlayFrames) << "the kept shared frame went back for the play";
        output.SetStopRequested(true);
        node->Release();
    }
    orvia::CVirtualOutputWnd* window = output.GetOutputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetFrameCopies(), 0);
    EXPECT_TRUE(window->HasLentFrame());

    SeenFrameSurfaces surfaces;
    orvia::ScopedService<orvia::IOutputWindowSurfaces> shown{&surfaces};
    window->Close();
    ASSERT_TRUE(window->Create(QStringLiteral("FB"), nullptr));
    window->Show(orvia::CVirtualOutputWnd::kShow);
    EXPECT_TRUE(window->IsShownOnScreen());
    ASSERT_EQ(surfaces.seen.size(), static_cast<size_t>(output.GetWidth()) * output.GetHeight() * 4);
    EXPECT_EQ(MeasureBox(surfaces.seen, output.GetWidth(), output.GetHeight()).left, lastLeft)
        << "the window shown later shows the last frame of the play";
    EXPECT_EQ(window->GetFrameCopies(), 0);

    // The output's picture shown again (as a swap of outputs does): drawn
    // into the window, which lets the kept shared frame go.
    orvia::CFrameBuffer& buffer = output;
    std::vector<uint8_t> image(surfaces.seen.size());
    ASSERT_TRUE(buffer.ReadOutputImage(image.data(), image.size()));
    ASSERT_TRUE(buffer.ShowPicture(image.data()));
    EXPECT_FALSE(window->HasLentFrame());
    EXPECT_EQ(window->GetFrameCopies(), 1);
    EXPECT_EQ(MeasureBox(window->GetBitmap(), output.GetWidth(), output.GetHeight()).left, lastLeft);
}

// A still message (nothing in it moves, whatever its length) finishes its
// play once its frame is on air, and stays there: the output keeps showing
// that frame and the message stays on the output.
TEST(VirtualOutputPlay, AStillMessageEndsItsPlayAfterOneFrameAndStaysOnAir)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PlayTestRedBox, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetEndFrame(kPlayFrames - 1, false, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);

    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(onAir.GetLastPlayFrames(), 1);
    EXPECT_EQ(output.GetLastShownFrame(), 0) << "the frame stays on air";
    EXPECT_EQ(onAir.GetPlayMapSize(), 1) << "the message stays on the output";
    EXPECT_FALSE(output.IsRunning());

    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 0);
    const BoxCoverage box = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
    EXPECT_EQ(box.left, static_cast<int32_t>(kPlayStartX));
    EXPECT_EQ(box.strays, 0);
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);
    node->Release();
}

// Start-up's warm-up of an output (its shared frames, its capture target, a
// picture uploaded and drawn as a play draws one, not read) publishes
// nothing and leaves nothing in the frame: the first play after it shows
// its one frame exactly as without it.
TEST(VirtualOutputPlay, TheWarmUpAtStartUpPublishesNothingAndLeavesNothingInTheFirstFrame)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    ASSERT_TRUE(output.PrepareSharedFrames());
    ASSERT_TRUE(output.WarmUpPictureUploads());
    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing) << "the warm-up published a frame";

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PlayTestRedBox, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(onAir.GetLastPlayFrames(), 1);

    reader.Close();
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_EQ(frame, 0);
    const BoxCoverage box = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
    EXPECT_EQ(box.left, static_cast<int32_t>(kPlayStartX));
    EXPECT_EQ(box.right, static_cast<int32_t>(kPlayStartX) + kPlayBoxSide);
    EXPECT_EQ(box.bottom, static_cast<int32_t>(kPlayBoxY));
    EXPECT_EQ(box.strays, 0);
    EXPECT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Nothing);
    node->Release();
}

// The columns left of this show what a take's effect in draws of the
// message's picture.
constexpr int32_t kPlayRevealColumns = 150;
constexpr int32_t kPlayEffectLength = 4;

GLuint PlayDrawBinding()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

// A wipe frozen at kPlayRevealColumns: it draws its owner's effect target
// over the frame left of that column and notes where it found the target.
class PlayRevealEffect : public orvia::IOutputCutEffect
{
public:
    struct Visit
    {
        int32_t frame;
        const orvia::CFrameBufferObject* target;
        GLuint targetName;
        uint64_t targetOwner;
        uint64_t context;
    };
    explicit PlayRevealEffect(orvia::CFrameBuffer& owner) : m_owner(owner) {}
    int32_t GetLength() const override { return kPlayEffectLength; }
    void Render(int32_t frame, int32_t, bool) override
    {
        orvia::CFrameBufferObject* target = m_owner.GetEffectTarget();
        {
            std::lock_guard lock(m_lock);
            m_visits.push_back({frame, target, target ? target->GetFramebufferName() : 0u,
                                target ? target->GetOwnerContext() : 0u,
                                orvia::EglContext::Current() ? orvia::EglContext::Current()->Id() : 0u});
        }
        if (!target || !target->BindTexture(0, GL_NEAREST))
            return;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kPlayRevealColumns, 1 << 14);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDisable(GL_SCISSOR_TEST);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        target->UnbindTexture();
    }
    std::vector<Visit> Visits()
    {
        std::lock_guard lock(m_lock);
        return m_visits;
    }

private:
    orvia::CFrameBuffer& m_owner;
    std::mutex m_lock; // guards m_visits (the play thread draws, the test reads)
    std::vector<Visit> m_visits;
};

// The virtual output noting the frame-buffer object each pass of a scene
// is drawn into.
class DrawTargetNotingOutput : public CFrameBufferVirtual
{
public:
    DrawTargetNotingOutput() : CFrameBufferVirtual(nullptr, 0) {}
    bool RenderItem(orvia::CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        {
            std::lock_guard lock(m_lock);
            m_drawnInto.push_back(PlayDrawBinding());
        }
        return CFrameBufferVirtual::RenderItem(item, frame, field, firstPass);
    }
    std::vector<GLuint> DrawnInto()
    {
        std::lock_guard lock(m_lock);
        return m_drawnInto;
    }

private:
    std::mutex m_lock; // guards m_drawnInto
    std::vector<GLuint> m_drawnInto;
};

// A take with the output's effect in: while the effect runs the play thread
// draws the message into the output's effect target, made once on the play
// thread's own context, and the frames show what the effect drew of it;
// afterwards the message draws straight into the frame again.
TEST(VirtualOutputPlay, AnEffectInShowsTheMessageDrawnIntoTheEffectTarget)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    DrawTargetNotingOutput output;
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    PlayRevealEffect effect(output);
    output.SetCurrentEffectIn(&effect);

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PlayTestRedBox, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, kPlayStartX + kPlayStepX * (kPlayFrames - 1), 0, 0,
                                  nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetEndFrame(kPlayFrames - 1, false, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x1000, false), 0); // enters with the output's effect in
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(onAir.GetLastPlayFrames(), kPlayFrames);

    // Every pass of the effect found the one target, made on the context
    // the play thread draws with.
    const int32_t passes = output.IsInterlaced() ? 2 : 1;
    const std::vector<PlayRevealEffect::Visit> visits = effect.Visits();
    ASSERT_EQ(visits.size(), static_cast<size_t>((kPlayEffectLength + 1) * passes));
    ASSERT_NE(visits.front().target, nullptr);
    EXPECT_NE(visits.front().context, 0u);
    for (const PlayRevealEffect::Visit& visit : visits) {
        EXPECT_EQ(visit.target, visits.front().target);
        EXPECT_EQ(visit.targetName, visits.front().targetName);
        EXPECT_EQ(visit.targetOwner, visit.context) << "the target belongs to the play thread's context";
    }
    EXPECT_EQ(visits.back().frame, kPlayEffectLength);
    // The message went into the target while the effect ran, into the frame after.
    const std::vector<GLuint> drawnInto = output.DrawnInto();
    ASSERT_EQ(drawnInto.size(), static_cast<size_t>(kPlayFrames * passes));
    for (size_t pass = 0; pass < drawnInto.size(); ++pass) {
        SCOPED_TRACE(pass);
        const bool inEffect = pass < visits.size();
        EXPECT_EQ(drawnInto[pass] == visits.front().targetName, inEffect);
    }

    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    for (int32_t expected = 0; expected < kPlayFrames; ++expected) {
        SCOPED_TRACE(expected);
        int32_t frame = -1;
        ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
        EXPECT_EQ(frame, expected);
        const BoxCoverage box = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
        EXPECT_EQ(box.strays, 0);
        const auto left = static_cast<int32_t>(kPlayStartX + kPlayStepX * expected);
        if (expected > kPlayEffectLength) {
            EXPECT_EQ(box.left, left);
            EXPECT_EQ(box.right, left + kPlayBoxSide);
        } else if (left < kPlayRevealColumns) {
            // Only the part left of the effect's column is shown.
            EXPECT_EQ(box.left, left);
            EXPECT_EQ(box.right, kPlayRevealColumns);
            EXPECT_EQ(box.bottom, static_cast<int32_t>(kPlayBoxY));
            EXPECT_EQ(box.top, static_cast<int32_t>(kPlayBoxY) + kPlayBoxSide);
        } else {
            EXPECT_EQ(box.left, -1) << "the effect shows nothing of the box yet";
        }
    }
    node->Release();
}

// A message of two frames whose flipbook of ten images is set to play to its
// end stays on air until its last image has shown: ten frames, not the two
// the message lasts.
TEST(VirtualOutputPlay, AStillMessageWithAFlipbookPlayingToItsEndPlaysAllItsImages)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetFrameRate(120.0);
    orvia::test::TempDir folder;
    const QString prefix = QString::fromStdString(folder.file("spin_"));
    constexpr int32_t kImages = 10;
    // A node's transformation runs at least two frames.
    constexpr int32_t kMessageFrames = 2;
    for (int32_t i = 0; i < kImages; ++i) {
        orvia::Image image(8, 8);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                image.SetPixelRGBA(x, y, i % 2 ? 0x2040F0FF : 0xF04020FF);
        ASSERT_TRUE(orvia::WritePng(
            CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), i, 2).toStdString(), image));
    }
    for (const bool toItsEnd : {false, true}) {
        SCOPED_TRACE(toItsEnd);
        auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&output);
        auto* flipbook = new CFlipbookPrimitive;
        auto* node = new CNode(flipbook, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(flipbook->LoadSequence(prefix, QStringLiteral("png"), 0, kImages - 1, 2));
        flipbook->SetPlayToEnd(toItsEnd);
        ASSERT_TRUE(node->SetEndFrame(kMessageFrames - 1, false, false));
        ASSERT_EQ(scene.GetMaxEndFrame(), kMessageFrames - 1) << "the shortest message";
        orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
        ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(onAir.StartOutput());
        ASSERT_TRUE(onAir.FinishPlay(60000));
        EXPECT_EQ(onAir.GetLastPlayFrames(), toItsEnd ? kImages : kMessageFrames);
        onAir.DeleteItems(false, nullptr);
        node->Release();
    }
}

// A red box that, drawn at one frame, lets the drawing thread's context go
// as it finishes (a helper that borrowed a view's context and gave back
// none): the play makes its own context current again before the next
// frame and plays on to the message's end.
class ContextDroppingBox : public PlayTestRedBox
{
public:
    explicit ContextDroppingBox(int32_t atFrame) : m_atFrame(atFrame) {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        const bool drawn = PlayTestRedBox::DrawContent(state, frame, field);
        if (frame && *frame == m_atFrame && !m_dropped.exchange(true)) {
            if (orvia::EglContext* current = orvia::EglContext::Current())
                current->DoneCurrent();
        }
        return drawn;
    }
    bool Dropped() const { return m_dropped.load(); }

private:
    int32_t m_atFrame;
    std::atomic<bool> m_dropped{false};
};

TEST(VirtualOutputPlay, APlayWhoseContextWasTakenAwayBetweenFramesPlaysOn)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* box = new ContextDroppingBox(3);
    auto* node = new CNode(box, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, kPlayStartX + kPlayStepX * (kPlayFrames - 1), 0,
                                  0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetEndFrame(kPlayFrames - 1, false, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    const bool ended = onAir.FinishPlay(10000);
    if (!ended)
        output.SetCancelRequested(true);
    ASSERT_TRUE(ended) << "the play goes on without ever drawing again";
    EXPECT_TRUE(box->Dropped());

    // The last frame on air shows the box where the message ends (the frame
    // whose read-back had no context is the only one missing).
    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    reader.SkipToNewest();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_GE(frame, kPlayFrames - 2);
    const BoxCoverage shown = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
    EXPECT_EQ(shown.left, static_cast<int32_t>(kPlayStartX + kPlayStepX * (kPlayFrames - 1)));
    node->Release();
}

// Take off: a stop of the output (with the erase of the picture or
// without) takes every message off it and plays it once more with nothing
// on it, so that air shows an empty key, not the last message's frame.
TEST(VirtualOutputPlay, AStopTakesTheMessageOffAndLeavesAnEmptyKeyOnAir)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    for (const bool erase : {true, false}) {
        SCOPED_TRACE(erase ? "with the erase" : "without the erase");
        CFrameBufferVirtual output(nullptr, 0);
        const int32_t number = static_cast<int32_t>(getpid() % 1000000);
        output.SetNumber(number);
        output.SetFrameRate(120.0);
        auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&output);
        auto* node = new CNode(new PlayTestRedBox, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, kPlayStartX, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, kPlayBoxY, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
        orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
        ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(onAir.StartOutput());
        ASSERT_TRUE(onAir.FinishPlay(60000));
        ASSERT_EQ(onAir.GetPlayMapSize(), 1) << "the still stays on air";
        node->Release();

        CSharedFrameReader reader;
        ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
        reader.SkipToNewest();
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
        ASSERT_EQ(MeasureBox(pixels, reader.GetWidth(), reader.GetHeight()).left, static_cast<int32_t>(kPlayStartX));

        EXPECT_TRUE(output.Stop(erase));
        EXPECT_EQ(onAir.GetPlayMapSize(), 0);
        EXPECT_FALSE(output.IsRunning());
        reader.SkipToNewest();
        ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame) << "no frame after the stop";
        const BoxCoverage empty = MeasureBox(pixels, reader.GetWidth(), reader.GetHeight());
        EXPECT_EQ(empty.left, -1) << "the message is still on air";
        EXPECT_EQ(empty.strays, 0);
    }
}

} // namespace
