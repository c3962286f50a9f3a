// Previews of a frame buffer: the clone window that AIR and 3D outputs get
// (and no other role, nor the plain output), re-shown by a second request
// and made again after it was closed, the warning when the clone cannot be
// made, and the frames shown on air drawn into the open clone window too;
// and a buffer's current frame rendered and shown as a still on
// another virtual output, in the pixel format the target captures in, the
// target stopped first when it plays.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/FrameBufferManager.h"
#include "output/OutputChannel.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "gl/VideoStandards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferVirtual;

// A manager that gives every slot one role.
class PreviewRoleManager : public orvia::IFrameBufferManager
{
public:
    PreviewRoleManager(int32_t role, bool canvasView) : m_role(role), m_canvasView(canvasView) {}
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return 2; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    int32_t GetFrameBufferRole(int32_t) const override { return m_role; }
    bool HasCanvasView() const override { return m_canvasView; }

private:
    int32_t m_role;
    bool m_canvasView;
};

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    }
    static int32_t Number(int32_t offset) { return static_cast<int32_t>(getpid() % 100000) * 10 + offset; }
};

TEST_F(Preview, OnlyAirAnd3DOutputsGetACloneWindow)
{
    struct Case
    {
        const char* what;
        int32_t role;
        bool clone;
    };
    const Case cases[] = {
        {"AIR", 1, true},          {"AIR DOWNSTREAM", 0x8001, true}, {"3D", 4, true},
        {"3D_LEFT", 5, true},      {"PREVIEW", 2, false},            {"3D_RIGHT", 6, false},
        {"none", 7, false},        {"unused", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewRoleManager manager(c.role, true);
        CFrameBufferVirtual output(&manager, 0);
        output.SetNumber(3);
        CFrameBuffer& buffer = output;
        buffer.ShowPreviewClone();
        orvia::CVirtualOutputWnd* clone = buffer.GetPreview().GetCloneWindow();
        ASSERT_EQ(clone != nullptr, c.clone);
        if (!clone)
            continue;
        EXPECT_EQ(clone->GetName(), QStringLiteral("Preview Clone 3"));
        EXPECT_EQ(clone->GetTitle(), QStringLiteral("Preview Clone Window"));
        EXPECT_TRUE(clone->IsVisible());
        // A second request re-shows the same window; once closed, a new one.
        clone->Show(orvia::CVirtualOutputWnd::kHide);
        buffer.ShowPreviewClone();
        EXPECT_EQ(buffer.GetPreview().GetCloneWindow(), clone);
        EXPECT_TRUE(clone->IsVisible());
        clone->Close();
        buffer.ShowPreviewClone();
        ASSERT_NE(buffer.GetPreview().GetCloneWindow(), nullptr);
        EXPECT_TRUE(buffer.GetPreview().GetCloneWindow()->IsAlive());
    }
    // Without a manager the role is none; the plain output never has one.
    CFrameBufferVirtual alone(nullptr, 0);
    alone.ShowPreviewClone();
    EXPECT_EQ(alone.GetPreview().GetCloneWindow(), nullptr);
    PreviewRoleManager air(1, true);
    CFrameBuffer plain(&air);
    plain.ShowPreviewClone();
    EXPECT_EQ(plain.GetPreview().GetCloneWindow(), nullptr);
}

// A clone window never placed before starts at its buffer's preview size.
TEST_F(Preview, ANewCloneWindowTakesThePreviewSizeOfItsStandard)
{
    const struct
    {
        const char* what;
        CS standard;
        QSize size;
    } cases[] = {
        {"HD", HD1080I_60M, QSize(640, 360)},
        {"PAL 16:9", PAL_16x9, QSize(320, 180)},
        {"NTSC", NTSC601, QSize(640, 432)},
    };
    int32_t offset = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewRoleManager manager(1, true);
        CFrameBufferVirtual output(&manager, 0);
        output.SetNumber(Number(offset++));
        CFrameBuffer& buffer = output;
        ASSERT_TRUE(buffer.SetResolution(c.standard));
        buffer.ShowPreviewClone();
        orvia::CVirtualOutputWnd* clone = buffer.GetPreview().GetCloneWindow();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetScreenRect().size(), c.size);
        clone->Close();
    }
}

TEST_F(Preview, WithoutACanvasViewTheOperatorIsToldTheCloneIsUnavailable)
{
    orvia::PromptCollector prompts;
    PreviewRoleManager manager(1, false);
    CFrameBufferVirtual output(&manager, 0);
    output.ShowPreviewClone();
    EXPECT_EQ(output.GetPreview().GetCloneWindow(), nullptr);
    ASSERT_EQ(prompts.Count(), 1u);
    const QString text = prompts.Records()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The Clone Canvas feature is unavailable\n\nPlease verify the VGA card "
                                               "and driver in this system meet the minimum specifications for this "
                                               "feature.\n\nRunning on a ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(".  OpenGL v"))) << text.toStdString();
    EXPECT_EQ(prompts.Records()[0].icon, orvia::PromptIcon::Warning);
}

// An opaque green square of 100 pixels at its node's position.
class PreviewGreenBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.0f, 1.0f, 0.5f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(100.0f, 0.0f, 0.0f);
        gl->Vertex3f(100.0f, 100.0f, 0.0f);
        gl->Vertex3f(0.0f, 100.0f, 0.0f);
        gl->End();
        return true;
    }
};

TEST_F(Preview, TheCanvasFrameIsShownAsAStillOnTheTargetInItsPixelFormat)
{
    struct Case
    {
        const char* what;
        uint32_t targetFormat;
        std::array<uint8_t, 4> bytes; // the box's pixel as stored
    };
    const Case cases[] = {
        {"BGRA target", 0x80E1, {128, 255, 0, 255}},
        {"RGBA target", 0x1908, {0, 255, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFrameBufferVirtual source(nullptr, 0);
        source.SetNumber(Number(1));
        CFrameBufferVirtual target(nullptr, 0);
        target.SetNumber(Number(2));
        target.SetPixelFormat(c.targetFormat);

        auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&source);
        auto* node = new CNode(new PreviewGreenBox, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, 0, 200.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, 100.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
        source.PlaceItemOnCanvas(item, QStringLiteral("Preview"), false);

        CFrameBuffer& buffer = source;
        ASSERT_TRUE(buffer.PreviewTo(&target));
        const std::vector<uint8_t> still = target.GetOutputWindow()->GetBitmap();
        ASSERT_EQ(still.size(), static_cast<size_t>(720) * 486 * 4);
        const auto at = [&](int32_t x, int32_t y) {
            const uint8_t* p = still.data() + (static_cast<size_t>(y) * 720 + x) * 4;
            return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(at(250, 150), c.bytes) << "inside the box";
        EXPECT_EQ(at(50, 50), (std::array<uint8_t, 4>{0, 0, 0, 0})) << "outside it";
        EXPECT_EQ(source.GetCueFrame(), 0) << "the cue frame is left as it was";
        node->Release();
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(Preview, EveryAirFrameIsDrawnIntoTheOpenCloneWindow)
{
    PreviewRoleManager manager(1, true);
    CFrameBufferVirtual output(&manager, 0);
    output.SetNumber(Number(3));
    CFrameBuffer& buffer = output;
    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new PreviewGreenBox, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 200.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, 100.0, 0, 0, nullptr, false);

    const auto play = [&](int32_t frames) {
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        const std::vector<orvia::CPlayItem*> items{&item};
        for (int32_t frame = 0; frame < frames; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        ASSERT_TRUE(buffer.FinishOutput(frames, 5));
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
    };
    // Without a clone window the air frames go to the output alone.
    play(2);
    ASSERT_EQ(buffer.GetPreview().GetCloneWindow(), nullptr);

    buffer.ShowPreviewClone();
    orvia::CVirtualOutputWnd* clone = buffer.GetPreview().GetCloneWindow();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetFramesDrawn(), 0);
    const int64_t shownBefore = output.GetOutputWindow()->GetFramesDrawn();
    play(3);
    EXPECT_EQ(clone->GetFramesDrawn(), 3);
    EXPECT_EQ(output.GetOutputWindow()->GetFramesDrawn() - shownBefore, 3);
    const std::vector<uint8_t> onAir = output.GetOutputWindow()->GetBitmap();
    ASSERT_FALSE(onAir.empty());
    EXPECT_EQ(clone->GetBitmap(), onAir) << "the clone shows what air shows";

    // A clone the user closed draws nothing more.
    clone->Close();
    play(1);
    EXPECT_EQ(clone->GetFramesDrawn(), 3);
    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(Preview, APreviewOntoAnOutputThatCannotShowAStillFails)
{
    CFrameBufferVirtual source(nullptr, 0);
    source.SetNumber(Number(3));
    CFrameBuffer plain(nullptr);
    plain.SetPictureSize(720, 486);
    EXPECT_FALSE(source.PreviewTo(&plain)) << "the plain output shows no stills";
    EXPECT_FALSE(source.PreviewTo(nullptr));
    // A source without a back-end render has nothing to show.
    CFrameBufferVirtual target(nullptr, 0);
    target.SetNumber(Number(4));
    EXPECT_FALSE(plain.PreviewTo(&target));
}

TEST_F(Preview, APlayingTargetIsStoppedBeforeTheStillIsShown)
{
    CFrameBufferVirtual source(nullptr, 0);
    source.SetNumber(Number(5));
    CFrameBufferVirtual target(nullptr, 0);
    target.SetNumber(Number(6));
    target.SetHidden(true);

    // The target plays a message of a thousand frames.
    auto* playing = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    playing->GetScene()->SetDefaultFrameBuffer(&target);
    auto* node = new CNode(new PreviewGreenBox, playing->GetScene(), true);
    node->AddRef();
    ASSERT_GE(playing->GetScene()->AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    ASSERT_TRUE(node->SetEndFrame(999, false, false));
    // Something animates, so that the message plays on (a still one ends
    // once its first frame is on air).
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 999, 2.0, 0, 0, nullptr, false));
    orvia::CSceneManager& onAir = *target.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(playing, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    for (int i = 0; i < 1000 && target.GetLastShownFrame() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(target.IsRunning());

    CFrameBuffer& buffer = source;
    EXPECT_TRUE(buffer.PreviewTo(&target));
    EXPECT_FALSE(target.IsRunning()) << "stopped before the still";
    EXPECT_LT(onAir.GetLastPlayFrames(), 999);
    node->Release();
}

} // namespace
