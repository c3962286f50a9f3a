// The canvas pictured at a size of the caller's: the scratch object the
// "Force_FBOCapture" setting asks for, the refusal while the output is
// started, the view's background left off the picture, the play flags a
// capture sets and a translucent layer's key (its opacity, as on air). Real pixels on the view's render context; the whole
// 720 x 486 picture, both ways, is compared with
// tests/data/views/canvas_capture.png (ORVIA_UPDATE_REFERENCES=1 writes it anew).

#include "../support/scene/SceneTestSupport.h"
#include "support/LogCapture.h"
#include "support/ReferenceImage.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/OutputTextWindowHost.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

const CS kCaptureCanvas(720, 486, 1, 1, 0, 0, 29.97f);

// A green box from its node's position; it notes the buffer's preparing
// flag each time it draws.
class CaptureBox : public orvia::test::TestPrimitive
{
public:
    CaptureBox(float width, float height) : TestPrimitive(orvia::ptype::Image2D), m_width(width), m_height(height) {}
    // The box's opacity (1: opaque), blended as the scene blends a layer.
    void SetOpacity(float opacity) { m_opacity = opacity; }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetOwnerNode()->GetScene()->GetFrameBuffer()))
            preparing.store(buffer->IsPreparing() ? 1 : 0);
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        if (m_opacity < 1.0f) {
            gl->Enable(GL_BLEND, nullptr);
            gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl->Color4f(0.0f, 1.0f, 0.0f, m_opacity);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(m_width, 0.0f, 0.0f);
        gl->Vertex3f(m_width, m_height, 0.0f);
        gl->Vertex3f(0.0f, m_height, 0.0f);
        gl->End();
        return true;
    }
    std::atomic<int> preparing{-1};

private:
    float m_width;
    float m_height;
    float m_opacity = 1.0f;
};

class CanvasCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        SetForceFbo(0);
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCaptureCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->resize(360, 243);
        m_view->AttachAsCanvasView();
        ASSERT_NE(Buffer(), nullptr);
        // The box covers the lower left quarter of the canvas.
        m_box = new CaptureBox(360.0f, 243.0f);
        auto* node = new CNode(m_box, Buffer()->GetScene(), true);
        node->AddRef();
        ASSERT_GE(Buffer()->GetScene()->AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, 0.0, 0, 0, nullptr, false);
        node->Release();
    }
    void TearDown() override
    {
        SetForceFbo(0);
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
    static void SetForceFbo(int value)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Force_FBOCapture"), value);
    }
    orvia::CFrameBuffer* Buffer() const { return m_outputs->CurrentFrameBuffer(); }
    // The canvas at its full size, RGBA, rows bottom first.
    std::vector<uint8_t> Capture(uint8_t fill = 0)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(kCaptureCanvas.width) * kCaptureCanvas.height * 4, fill);
        m_view->CapturePixels(kCaptureCanvas.width, kCaptureCanvas.height, pixels.data(), nullptr, nullptr, GL_RGBA,
                              false, nullptr, false);
        return pixels;
    }
    static const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        return pixels.data() + (static_cast<size_t>(y) * kCaptureCanvas.width + x) * 4;
    }
    static bool IsGreen(const uint8_t* p) { return p[0] < 40 && p[1] > 200 && p[2] < 40 && p[3] > 200; }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
    CaptureBox* m_box = nullptr;
};

TEST_F(CanvasCapture, TheSettingSendsACaptureThroughTheScratchObjectAndTheBoxLandsWhereTheOutputShowsIt)
{
    for (const int force : {0, 1}) {
        SCOPED_TRACE(force);
        SetForceFbo(force);
        orvia::test::LogCapture log;
        const std::vector<uint8_t> pixels = Capture();
        const std::string line =
            "Canvas CapturePixels on FB" + std::to_string(Buffer()->GetNumber()) + ", 720 x 486, FBO=" + std::to_string(force);
        EXPECT_EQ(log.Count("Main", line), 1u);
        ASSERT_NE(m_view->GetScratchFBO(), nullptr);
        EXPECT_EQ(m_view->GetScratchFBO()->Width(), 720);
        EXPECT_EQ(m_view->GetScratchFBO()->Height(), 486);
        // Rows bottom first: the box is at the bottom left, nothing at the top right.
        EXPECT_TRUE(IsGreen(PixelAt(pixels, 100, 100)));
        EXPECT_EQ(PixelAt(pixels, 600, 400)[3], 0);
    }
}

TEST_F(CanvasCapture, AStartedOutputWithoutAPixelBufferRefusesTheCaptureAndLeavesTheBuffer)
{
    Buffer()->SetRunning(true);
    orvia::test::LogCapture log;
    const int32_t before = m_view->GetCaptureCount();
    const std::vector<uint8_t> pixels = Capture(0xAB);
    Buffer()->SetRunning(false);
    EXPECT_EQ(log.Count("Main", "CapturePixels aborting; PBuffer in use on FB" + std::to_string(Buffer()->GetNumber())),
              1u);
    EXPECT_EQ(m_view->GetCaptureCount(), before);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xAB), static_cast<std::ptrdiff_t>(pixels.size()));
    EXPECT_FALSE(Buffer()->IsPreparing());

    // The scratch object is free to draw in while the output runs.
    SetForceFbo(1);
    Buffer()->SetRunning(true);
    const std::vector<uint8_t> drawn = Capture(0xAB);
    Buffer()->SetRunning(false);
    EXPECT_EQ(m_view->GetCaptureCount(), before + 1);
    EXPECT_TRUE(IsGreen(PixelAt(drawn, 100, 100)));
}

TEST_F(CanvasCapture, TheViewsBackgroundStaysOffThePictureAndIsShownAgainAfterwards)
{
    m_view->ViewBackground().SetColour(0x0000FF);
    m_view->ViewBackground().SetShown(true);
    const std::vector<uint8_t> pixels = Capture();
    EXPECT_TRUE(m_view->ViewBackground().IsShown());
    const uint8_t* empty = PixelAt(pixels, 600, 400);
    EXPECT_EQ(empty[0], 0) << "no red of the view's background";
    EXPECT_EQ(empty[3], 0);
    EXPECT_TRUE(IsGreen(PixelAt(pixels, 100, 100)));
}

TEST_F(CanvasCapture, ACaptureWithoutPixelsSetsThePlayStateAndOneWithPixelsOnlyThePendingFlag)
{
    Capture();
    EXPECT_EQ(m_box->preparing.load(), 0) << "with pixels: play pending, not preparing";
    m_view->CapturePixels(720, 486, nullptr, nullptr, nullptr, GL_RGBA, false, nullptr, false);
    EXPECT_EQ(m_box->preparing.load(), 1) << "without pixels: the play state";
    EXPECT_FALSE(Buffer()->IsPreparing()) << "cleared after the capture";
}

// A translucent layer's key in the picture is its opacity, as on air (the
// alpha a coverage), not the opacity blended with itself; its colour is
// premultiplied. Through the view's own buffer and the scratch object alike.
TEST_F(CanvasCapture, ATranslucentLayersKeyIsItsOpacity)
{
    m_box->SetOpacity(0.5f);
    for (const int force : {0, 1}) {
        SCOPED_TRACE(force);
        SetForceFbo(force);
        const std::vector<uint8_t> pixels = Capture();
        const uint8_t* box = PixelAt(pixels, 100, 100);
        EXPECT_NEAR(box[3], 128, 2) << "the key";
        EXPECT_NEAR(box[1], 128, 2) << "green, premultiplied";
        EXPECT_EQ(box[0], 0);
        EXPECT_EQ(PixelAt(pixels, 600, 400)[3], 0);
    }
}

// The whole picture at the output's size, through the view's own buffer and
// through the scratch object alike: the box on the lower left quarter,
// nothing else, no editing marks.
TEST_F(CanvasCapture, TheWholeCaptureAtTheOutputsSizeMatchesItsReferencePicture)
{
    for (const int force : {0, 1}) {
        SCOPED_TRACE(force);
        SetForceFbo(force);
        const std::vector<uint8_t> pixels = Capture();
        orvia::Image image(kCaptureCanvas.width, kCaptureCanvas.height);
        const size_t rowBytes = static_cast<size_t>(kCaptureCanvas.width) * 4;
        for (int y = 0; y < kCaptureCanvas.height; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(kCaptureCanvas.height - 1 - y) * rowBytes, rowBytes,
                        image.Row(y));
        orvia::test::ExpectImageMatchesReference(image, "views/canvas_capture", 2);
    }
}

} // namespace
