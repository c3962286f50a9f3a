// A frame buffer's captures of its canvas through the canvas view the
// program attaches to it: a text window's picture drawn with the whole
// canvas (or alone) read into pixels, a bitmap and a texture; the page grab
// that becomes a "Full Page" image of the canvas message or the selected
// object's picture; the two-pass alpha split of a "Depth (2 Pass)" scene;
// the selection draw and the accelerated-play requests a canvas frame
// applies. Real pixels on the view's render context.

#include "../support/scene/SceneTestSupport.h"
#include "output/compositor/CapturedPicture.h"
#include "output/compositor/FrameBufferTargets.h"
#include "support/LogCapture.h"

#include "document/TimelineDoc.h"
#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/InputTexture.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "core/types/TextObject.h"
#include "templates3d/Templates3dTestSupport.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const CS kCanvas(320, 180, 1, 1, 0, 0, 25.0f);

// A box of one colour, `width` x `height` canvas pixels from its node's position.
class ColourBox : public orvia::test::TestPrimitive
{
public:
    ColourBox(float r, float g, float b, float a, float width, float height)
        : TestPrimitive(orvia::ptype::Image2D), m_colour{r, g, b, a}, m_width(width), m_height(height)
    {
    }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetOwnerNode()->GetScene()->GetFrameBuffer()))
            selectFlags.store(buffer->GetSelectFlags());
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(m_width, 0.0f, 0.0f);
        gl->Vertex3f(m_width, m_height, 0.0f);
        gl->Vertex3f(0.0f, m_height, 0.0f);
        gl->End();
        return true;
    }
    std::atomic<uint32_t> selectFlags{0xFFFFFFFFu};

private:
    float m_colour[4];
    float m_width;
    float m_height;
};

bool IsRed(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60 && (argb >> 24) > 200;
}

int CountRed(const orvia::CapturedPicture& picture)
{
    int count = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            count += IsRed(picture.PixelARGB(x, y)) ? 1 : 0;
    return count;
}

int CountCovered(const orvia::CapturedPicture& picture)
{
    int count = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            count += (picture.PixelARGB(x, y) >> 24) > 0 ? 1 : 0;
    return count;
}

class ObjectCapture : public ::testing::Test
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
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->resize(320, 180);
        m_view->AttachAsCanvasView();
        ASSERT_NE(Buffer(), nullptr);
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
    CSceneGraph& Scene() const { return *Buffer()->GetScene(); }

    CNode* AddNode(CPrimitive* primitive, double x, double y, double z = 0.0)
    {
        auto* node = new CNode(primitive, &Scene(), true);
        node->AddRef();
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false);
        node->Release();
        return node;
    }
    // The red box at the origin (160 x 90) and a text window over its right
    // edge: 160 x 60 at (80, 30), its left half over the box.
    CNode* AddBoxAndWindow()
    {
        AddNode(new ColourBox(1.0f, 0.0f, 0.0f, 1.0f, 160.0f, 90.0f), 0.0, 0.0);
        auto* window = new CWindow2D(CWindow2D::kText);
        CNode* node = AddNode(window, 80.0, 30.0, 1.0);
        window->SetSize(160, 60);
        window->SetWindowRect({0, 0, 160, 60});
        window->LegacyWindow().Resize({0, 0, 160, 60});
        window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Orvia"));
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0)
                window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
        node->SetName(QStringLiteral("Title"));
        return node;
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(ObjectCapture, ATextWindowIsCapturedWithTheCanvasOrAlone)
{
    CNode* title = AddBoxAndWindow();
    orvia::CFrameBuffer& buffer = *Buffer();

    // Off screen: the whole canvas drawn, the window's rectangle read.
    std::unique_ptr<CDib> dib = buffer.CaptureObjectDibOffscreen(title, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Width(), 160);
    EXPECT_EQ(dib->Height(), 60);
    EXPECT_EQ(dib->Name(), QStringLiteral("Title"));
    // The box shows in the left half of the window's rectangle only.
    EXPECT_TRUE(IsRed(dib->PixelARGB(20, 30)));
    EXPECT_FALSE(IsRed(dib->PixelARGB(140, 30)));

    // The window drawn alone (no context of the caller): no box.
    const orvia::CapturedPicture alone = buffer.CaptureObjectPixels(title, orvia::CFrameBuffer::kCaptureBgra, nullptr);
    ASSERT_EQ(alone.width, 160);
    ASSERT_EQ(alone.height, 60);
    EXPECT_EQ(CountRed(alone), 0);
    EXPECT_GT(CountCovered(alone), 0) << "the window's text is in its picture";

    // With the caller's context: the whole canvas at the output's size
    // through the selection draw, as the off-screen capture shows it (the
    // box under the left half, less the text over it).
    int offscreenRed = 0;
    for (int32_t y = 0; y < dib->Height(); ++y)
        for (int32_t x = 0; x < dib->Width(); ++x)
            offscreenRed += IsRed(dib->PixelARGB(x, y)) ? 1 : 0;
    EXPECT_GT(offscreenRed, 80 * 60 / 2);
    EXPECT_LE(offscreenRed, 80 * 60);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    const orvia::CapturedPicture whole
        = buffer.CaptureObjectPixels(title, orvia::CFrameBuffer::kCaptureBgra, GL(ContextTypeCurrent));
    EXPECT_NEAR(CountRed(whole), offscreenRed, 80);
}

TEST_F(ObjectCapture, CaptureFlagsChooseRowOrderAndChannelOrder)
{
    CNode* title = AddBoxAndWindow();
    orvia::CFrameBuffer& buffer = *Buffer();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    CGL* gl = GL(ContextTypeCurrent);
    struct Case
    {
        uint32_t flags;
        bool bgra;
        bool bottomUp;
    };
    const Case cases[] = {
        {0, false, false},
        {orvia::CFrameBuffer::kCaptureBgra, true, false},
        {orvia::CFrameBuffer::kCaptureBottomUp | orvia::CFrameBuffer::kCaptureBgra, true, true},
        {orvia::CFrameBuffer::kCaptureBottomUp, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const orvia::CapturedPicture picture = buffer.CaptureObjectPixels(title, c.flags, gl);
        ASSERT_FALSE(picture.IsEmpty());
        EXPECT_EQ(picture.bgra, c.bgra);
        EXPECT_EQ(picture.bottomUp, c.bottomUp);
        // The first stored byte of a red pixel: red for RGBA, blue (0) for BGRA.
        const uint8_t* first = picture.pixels.data();
        EXPECT_EQ(first[0] > 200, !c.bgra);
        EXPECT_TRUE(IsRed(picture.PixelARGB(20, 30)));
    }
}

TEST_F(ObjectCapture, ATextureOfTheWindowHoldsItsPicture)
{
    CNode* title = AddBoxAndWindow();
    orvia::CFrameBuffer& buffer = *Buffer();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    const GLuint texture = buffer.CaptureObjectTexture(title);
    ASSERT_NE(texture, 0u);
    std::vector<uint8_t> pixels(160 * 60 * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 160);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    // Row 30 from the bottom, x 20: the box (RGBA in the texture).
    const uint8_t* pixel = pixels.data() + (30 * 160 + 20) * 4;
    EXPECT_GT(pixel[0], 200);
    EXPECT_LT(pixel[2], 60);
}

TEST_F(ObjectCapture, OnlyTextWindowsAndTemplatesAreCaptured)
{
    AddBoxAndWindow();
    CNode* box = AddNode(new ColourBox(0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 10.0f), 200.0, 100.0);
    orvia::CFrameBuffer& buffer = *Buffer();
    EXPECT_EQ(buffer.CaptureObjectDibOffscreen(box, 0), nullptr);
    EXPECT_EQ(buffer.CaptureObjectDib(box, 0, nullptr), nullptr);
    EXPECT_EQ(buffer.CaptureObjectTexture(box), 0u);
    EXPECT_EQ(buffer.CaptureObjectDib(nullptr, 0, nullptr), nullptr);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    orvia::CFrameBufferObject fbo;
    ASSERT_TRUE(fbo.CreateWithSize(32, 32, orvia::CFrameBufferObject::kColourTexture));
    EXPECT_FALSE(buffer.RenderTemplateToFbo(box, &fbo));
    EXPECT_TRUE(fbo.HasSize(32, 32)) << "a refused node leaves the target as it was";
}

TEST_F(ObjectCapture, WithoutACanvasViewNothingIsCaptured)
{
    CNode* title = AddBoxAndWindow();
    m_view->DetachDocument();
    orvia::CFrameBuffer& buffer = *Buffer();
    EXPECT_EQ(buffer.CaptureObjectDibOffscreen(title, 0), nullptr);
    EXPECT_TRUE(buffer.CaptureObjectPixels(title, 0, nullptr).IsEmpty());
    EXPECT_FALSE(buffer.GrabFullPage());
}

TEST_F(ObjectCapture, APageGrabBecomesAFullPageImageOfTheCanvasMessage)
{
    AddBoxAndWindow();
    Buffer()->SetCurrentFrame(12);
    ASSERT_TRUE(Buffer()->GrabFullPage());
    CNode* page = Scene().FindNode("Full Page", nullptr);
    ASSERT_NE(page, nullptr);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(page->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTypeId(), orvia::ptype::MultiFXPage);
    EXPECT_TRUE(image->HasImage());
    EXPECT_EQ(Buffer()->GetCurrentFrame(), 0);
}

TEST_F(ObjectCapture, APageGrabReplacesTheSelectedObjectsPicture)
{
    CNode* title = AddBoxAndWindow();
    m_document->SetCurrentNode(title, &Scene());
    ASSERT_EQ(m_document->GetSelectedNode(&Scene()), title);
    CUndoList& history = m_document->GetUndoList();
    const int steps = history.UndoableCount();
    ASSERT_TRUE(Buffer()->GrabFullPage());
    EXPECT_EQ(Scene().FindNode("Full Page", nullptr), nullptr);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(title->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->HasImage());

    // One undo step gives the object its former primitive back, and again the grab.
    ASSERT_EQ(history.UndoableCount(), steps + 1);
    EXPECT_EQ(history.EventAt(steps)->GetName(), QStringLiteral("Replace image \"%1\" with \"Full Page\"")
                                                 .arg(QString::fromStdString(title->GetName())));
    ASSERT_TRUE(history.UndoStep());
    EXPECT_EQ(dynamic_cast<C2DObjectPrimitive*>(title->GetPrimitive()), nullptr);
    ASSERT_TRUE(history.RedoStep());
    EXPECT_EQ(title->GetPrimitive(), image);
}

// Each frame the canvas view draws, the buffer's mirror (its preview clone)
// reads the buffer's canvas object on the view's context: "Not yet
// activated" before the buffer has one, its picture once a capture made it.
TEST_F(ObjectCapture, TheCanvasViewsDrawRedrawsTheBuffersMirror)
{
    CNode* title = AddBoxAndWindow();
    orvia::CFrameBuffer& buffer = *Buffer();
    orvia::CVirtualOutputWnd mirror(QStringLiteral("Preview Clone %1").arg(buffer.GetNumber()), &buffer,
                                    orvia::CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(320, 180);
    ASSERT_EQ(buffer.GetCanvasFBO(), nullptr);
    m_view->DrawNow();
    EXPECT_EQ(mirror.GetMirrorDraws(), 1);
    EXPECT_EQ(mirror.GetMirrorPictureLabel(), QStringLiteral("Not yet activated"));

    ASSERT_NE(buffer.CaptureObjectDibOffscreen(title, 0), nullptr);
    const orvia::CFrameBufferObject* canvas = buffer.GetCanvasFBO();
    ASSERT_NE(canvas, nullptr) << "the capture made the buffer's canvas object";
    m_view->DrawNow();
    EXPECT_EQ(mirror.GetMirrorDraws(), 2);
    EXPECT_EQ(mirror.GetMirrorPictureLabel(), QStringLiteral("FB %1").arg(buffer.GetNumber()));
    const orvia::Image picture = mirror.GetMirrorPicture();
    ASSERT_EQ(picture.width, canvas->Width());
    ASSERT_EQ(picture.height, canvas->Height());
    int32_t red = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            red += (picture.PixelRGBA(x, y) & 0xFFFFFF00u) == 0xFF000000u ? 1 : 0;
    EXPECT_GT(red, 0) << "the box the capture drew into the canvas object";
}

TEST_F(ObjectCapture, ATwoPassSceneBlendsTranslucentObjectsOverOpaqueOnes)
{
    // Whatever the draw order, a translucent red box and an opaque blue one
    // over each other show both in a "Depth (2 Pass)" scene.
    CNode* red = AddNode(new ColourBox(1.0f, 0.0f, 0.0f, 0.5f, 100.0f, 100.0f), 0.0, 0.0, 1.0);
    CNode* blue = AddNode(new ColourBox(0.0f, 0.0f, 1.0f, 1.0f, 100.0f, 100.0f), 0.0, 0.0, -1.0);
    Scene().SetRenderingMode(2);
    ASSERT_TRUE(Scene().GetTwoPassDepth());
    for (const double redDepth : {1.0, -1.0}) {
        SCOPED_TRACE(redDepth);
        red->SetKeyFrame(orvia::attr::ZPosition, 0, redDepth, 0, 0, nullptr, false);
        blue->SetKeyFrame(orvia::attr::ZPosition, 0, -redDepth, 0, 0, nullptr, false);
        m_view->DrawNow();
        const QImage frame = m_view->GetLastFrame();
        ASSERT_FALSE(frame.isNull());
        const QRgb pixel = frame.pixel(50, 130);
        EXPECT_NEAR(qRed(pixel), 128, 8);
        EXPECT_NEAR(qBlue(pixel), 127, 8);
    }
}

TEST_F(ObjectCapture, TheMessagesBackgroundIsDrawnUnderTheScene)
{
    CNode* title = AddBoxAndWindow();
    m_view->SetCanvasColor(0x000000);
    m_view->DrawNow();
    EXPECT_EQ(qGreen(m_view->GetLastFrame().pixel(300, 10)), 0) << "no background: the canvas colour";

    // A solid green background (red in the low byte) kept with the message.
    m_document->GetMessageEntry(&Scene()).background
        = std::make_unique<orvia::CStoredBackground>(orvia::CStoredBackground::kSolid, 0x00FF00u, 1.0f);
    m_view->DrawNow();
    const QImage frame = m_view->GetLastFrame();
    EXPECT_EQ(frame.pixel(300, 10), qRgb(0, 255, 0)) << "the background where nothing else draws";
    EXPECT_EQ(qRed(frame.pixel(40, 170)), 255) << "the box over it";

    // Captures of the canvas carry it too: the window's right half.
    std::unique_ptr<CDib> dib = Buffer()->CaptureObjectDibOffscreen(title, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->PixelARGB(155, 2), 0xFF00FF00u);
}

TEST_F(ObjectCapture, TheViewsOverlayIsInItsFramesButNotInCaptures)
{
    CNode* title = AddBoxAndWindow();
    // The window along the canvas's bottom edge, where the canvas frame's line runs.
    title->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
    title->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
    m_view->SetCanvasColor(0x000000);
    m_view->DrawNow();
    const QImage frame = m_view->GetLastFrame();
    EXPECT_EQ(frame.pixel(300, 179), qRgb(77, 77, 51)) << "the canvas frame's bottom line";
    EXPECT_EQ(frame.pixel(300, 100), qRgb(0, 0, 0)) << "inside the frame";

    const orvia::CapturedPicture picture
        = Buffer()->CaptureObjectPixels(title, orvia::CFrameBuffer::kCaptureBgra | orvia::CFrameBuffer::kCaptureBottomUp,
                                        nullptr);
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_NE(picture.PixelARGB(picture.width - 5, picture.height - 1), 0xFF4D4D33u)
        << "no guide line in a captured picture";
}

TEST_F(ObjectCapture, AWindowsPictureBecomesAnImagesTexture)
{
    CNode* title = AddBoxAndWindow();
    auto* picture = new C2DObjectPrimitive;
    CNode* target = AddNode(picture, 250.0, 120.0);
    ASSERT_FALSE(picture->HasImage());
    EXPECT_TRUE(Buffer()->ApplyObjectTexture(title, target, 0, 0));
    EXPECT_TRUE(picture->HasImage());

    // Only images take a picture, and only text windows give one.
    CNode* box = AddNode(new ColourBox(0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 10.0f), 200.0, 100.0);
    EXPECT_FALSE(Buffer()->ApplyObjectTexture(title, box, 0, 0));
    EXPECT_FALSE(Buffer()->ApplyObjectTexture(box, target, 0, 0));
    m_view->DetachDocument();
    EXPECT_FALSE(Buffer()->ApplyObjectTexture(title, target, 0, 0)) << "no canvas view";
}

// An input texture shows a text window's picture; preparing it again gives
// up the texture it held (deleted on the view's context).
TEST_F(ObjectCapture, AnInputTextureHoldsTheWindowsPictureAndGivesUpTheOldOne)
{
    CNode* title = AddBoxAndWindow();
    orvia::CFrameBuffer& buffer = *Buffer();
    orvia::InputTexture record;
    ASSERT_TRUE(buffer.PrepareInputTexture(title, &record)) << "the view's context is borrowed";
    const uint32_t first = record.texture;
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(buffer.PrepareInputTexture(title, &record));
    ASSERT_NE(record.texture, 0u);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    EXPECT_NE(record.texture, first);
    EXPECT_EQ(glIsTexture(first), GL_FALSE) << "the old texture is deleted";
    EXPECT_EQ(record.GetTextureId(), record.texture);
    std::vector<uint8_t> pixels(160 * 60 * 4);
    glBindTexture(GL_TEXTURE_2D, record.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const uint8_t* pixel = pixels.data() + (30 * 160 + 20) * 4;
    EXPECT_GT(pixel[0], 200) << "the red box under the window";
    EXPECT_LT(pixel[2], 60);

    // Only a text window gives a picture; the record then holds none.
    CNode* box = AddNode(new ColourBox(0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 10.0f), 200.0, 100.0);
    EXPECT_FALSE(buffer.PrepareInputTexture(box, &record));
    EXPECT_EQ(record.texture, 0u);
    EXPECT_FALSE(buffer.PrepareInputTexture(title, nullptr));
    // A template input gets its named target; a node that is no template draws nothing.
    EXPECT_FALSE(buffer.PrepareInputFbo(title, &record));
    ASSERT_NE(record.target, nullptr);
    EXPECT_EQ(record.target->GetName(), QStringLiteral("InputTexture:Title"));
    EXPECT_EQ(record.GetTextureId(), 0u) << "an empty target has no texture";
    m_view->DetachDocument();
    EXPECT_FALSE(buffer.PrepareInputTexture(title, &record)) << "no canvas view";
}

// Before the GL layer shuts down the buffer's targets go, on the view's
// context; without a context nothing can be deleted.
TEST_F(ObjectCapture, ReleasingTheGLResourcesDropsTheBuffersTargets)
{
    orvia::CFrameBuffer& buffer = *Buffer();
    EXPECT_TRUE(orvia::CFrameBuffer::HasFboTextures());
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    ASSERT_TRUE(buffer.CreateCanvasFBO(64, 64, false, 0));
    ASSERT_TRUE(buffer.CreateFeatureFBO());
    orvia::CFrameBufferObject* feature = buffer.GetFeatureFBO();
    ASSERT_NE(feature, nullptr);
    EXPECT_TRUE(feature->HasSize(buffer.GetWidth(), buffer.GetHeight()));
    EXPECT_EQ(feature->GetFlags() & 0xFFFu, orvia::CFrameBufferTargets::kFeatureFormat);
    ASSERT_TRUE(buffer.CreateFeatureFBO());
    EXPECT_NE(buffer.GetFeatureFBO(), nullptr) << "made again";
    m_view->ReleaseContext(true);
    ASSERT_EQ(orvia::EglContext::Current(), nullptr);
    EXPECT_TRUE(buffer.ReleaseGLResources());
    EXPECT_EQ(buffer.GetCanvasFBO(), nullptr);
    EXPECT_EQ(buffer.GetFeatureFBO(), nullptr);
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "the borrowed context is given back";
    EXPECT_FALSE(buffer.CreateFeatureFBO()) << "no context";
    m_view->DetachDocument();
    EXPECT_FALSE(buffer.ReleaseGLResources()) << "no view and no context";
}

// The output's frame drawn and read: from a target's first colour
// attachment, or into the bound pixel-pack buffer (refused without one).
TEST_F(ObjectCapture, TheOutputsFrameIsReadFromATargetOrIntoAPackBuffer)
{
    orvia::CFrameBuffer& buffer = *Buffer();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    orvia::CFrameBufferObject target;
    ASSERT_TRUE(target.CreateWithSize(32, 16, orvia::CFrameBufferObject::kColourTexture));
    ASSERT_TRUE(target.Bind());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    target.Unbind();
    const int32_t rect[4] = {4, 2, 8, 4};
    std::vector<uint8_t> pixels(8 * 4 * 4, 0);
    bool result = true;
    ASSERT_TRUE(buffer.RenderAndRead(rect, pixels.data(), GL_RGBA, 1026, 0, &result, &target));
    EXPECT_FALSE(result) << "the output holds nothing to draw";
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[0], 0);

    constexpr uint32_t toPack = orvia::CFrameBuffer::kReadToPackBuffer;
    EXPECT_FALSE(buffer.RenderAndRead(rect, nullptr, GL_RGBA, 1026, toPack, nullptr, &target))
        << "no pack buffer bound";
    const auto genBuffers = orvia::GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
    const auto bindBuffer = orvia::GetGLProcAs<PFNGLBINDBUFFERPROC>("glBindBuffer");
    const auto bufferData = orvia::GetGLProcAs<PFNGLBUFFERDATAPROC>("glBufferData");
    const auto mapBuffer = orvia::GetGLProcAs<PFNGLMAPBUFFERPROC>("glMapBuffer");
    const auto unmapBuffer = orvia::GetGLProcAs<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer");
    const auto deleteBuffers = orvia::GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    ASSERT_TRUE(genBuffers && bindBuffer && bufferData && mapBuffer && unmapBuffer && deleteBuffers);
    GLuint pack = 0;
    genBuffers(1, &pack);
    bindBuffer(GL_PIXEL_PACK_BUFFER, pack);
    bufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(pixels.size()), nullptr, GL_STREAM_READ);
    ASSERT_TRUE(buffer.RenderAndRead(rect, nullptr, GL_BGRA, 1026, toPack, nullptr, &target));
    const auto* mapped = static_cast<const uint8_t*>(mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped[0], 255) << "blue first in B, G, R, A";
    EXPECT_EQ(mapped[2], 0);
    unmapBuffer(GL_PIXEL_PACK_BUFFER);
    bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    deleteBuffers(1, &pack);
    const int32_t empty[4] = {0, 0, 0, 4};
    EXPECT_FALSE(buffer.RenderAndRead(empty, pixels.data(), GL_RGBA, 1026, 0, nullptr, &target));
    m_view->ReleaseContext(true);
    EXPECT_FALSE(buffer.RenderAndRead(rect, pixels.data(), GL_RGBA, 1026, 0, nullptr, &target)) << "no context";
}

// The buffer's MakeCurrent: the canvas view's context for a user that has
// none, given back (with save: the saved state restored); a current
// context is left as it is.
TEST_F(ObjectCapture, MakeCurrentLendsTheViewsContextAndSavedStatesComeBack)
{
    orvia::CFrameBuffer& buffer = *Buffer();
    orvia::test::LogCapture log;
    ASSERT_EQ(orvia::EglContext::Current(), nullptr);
    EXPECT_FALSE(buffer.MakeCurrent(false, false)) << "nothing to release";
    ASSERT_TRUE(buffer.MakeCurrent(true, true));
    orvia::EglContext* view = orvia::EglContext::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(buffer.MakeCurrent(true, true)) << "already current";
    EXPECT_EQ(log.Count("FB", "already current"), 1u);
    EXPECT_EQ(orvia::EglContext::Current(), view);
    ASSERT_TRUE(buffer.MakeCurrent(false, true));
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "none was current when it was saved";
    EXPECT_FALSE(buffer.RestoreContext()) << "every save was restored";

    ASSERT_TRUE(buffer.MakeCurrent(true, false));
    ASSERT_TRUE(buffer.MakeCurrent(false, false));
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "the view's context is released";

    m_view->DetachDocument();
    EXPECT_FALSE(buffer.MakeCurrent(true, false)) << "no canvas view";
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(16, 16);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_TRUE(buffer.MakeCurrent(false, false));
    EXPECT_EQ(log.Count("FB", "Calling wglMakeCurrent"), 1u);
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

TEST_F(ObjectCapture, TheSelectionDrawMarksTheSceneForItsDraw)
{
    auto* box = new ColourBox(1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 10.0f);
    AddNode(box, 0.0, 0.0);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    orvia::CFrameBufferObject target;
    ASSERT_TRUE(target.CreateWithSize(320, 180, orvia::CFrameBufferObject::kCanvasFlags));
    ASSERT_TRUE(target.Bind());
    Buffer()->RenderSelection(0, nullptr, false);
    target.Unbind();
    EXPECT_EQ(box->selectFlags.load(), 2u) << "an idle canvas draws with select flags 2";
    EXPECT_EQ(Buffer()->GetSelectFlags(), 0u);
}

TEST_F(ObjectCapture, ACanvasFrameOfAPendingPlayAppliesAcceleratedRequests)
{
    AddNode(new ColourBox(1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 10.0f), 0.0, 0.0);
    orvia::CFrameBuffer& buffer = *Buffer();
    const auto rate = static_cast<int32_t>(std::lround(buffer.GetFrameRate()));
    ASSERT_GT(rate, 0);
    buffer.SetEndFrame(100);
    buffer.SetCurrentFrame(0);
    buffer.AddAcceleratedPlay(2);
    ASSERT_TRUE(m_view->EnsureContextCurrent());

    // An idle canvas leaves the requests for the play.
    buffer.RenderCanvasFrame(false, 0, GL(ContextTypeCurrent), nullptr, false);
    EXPECT_EQ(buffer.GetAcceleratedPlay(), 2);

    buffer.SetPlayPending(true);
    buffer.RenderCanvasFrame(false, 0, GL(ContextTypeCurrent), nullptr, false);
    buffer.SetPlayPending(false);
    EXPECT_EQ(buffer.GetAcceleratedPlay(), 0);
    EXPECT_EQ(buffer.GetEndFrame(), 100 + 2 * rate);
    EXPECT_DOUBLE_EQ(buffer.GetPlaySpeed(), (100.0 + 2 * rate) / 100.0);
    EXPECT_TRUE(buffer.TakeAcceleratedPlay());
    EXPECT_FALSE(buffer.TakeAcceleratedPlay()) << "the signal is taken once";

    // A request that would end the message before its start is refused.
    buffer.SetAcceleratedPlay(-1000);
    EXPECT_FALSE(buffer.AdvanceAcceleratedFrame());
    EXPECT_EQ(buffer.GetEndFrame(), 100 + 2 * rate);
}

// An object that shows pictures on its surfaces, of a type id: what it
// was handed through the texture attribute.
class SurfacePictureTarget : public orvia::test::TestPrimitive, public orvia::IObjectTextureSurfaceRole
{
public:
    explicit SurfacePictureTarget(int32_t typeId) : TestPrimitive(typeId) {}
    bool SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference) override
    {
        const auto* picture = static_cast<const CDib*>(reference);
        handed.push_back({property, surface, layer, picture ? picture->Width() : 0, std::abs(picture ? picture->Height() : 0)});
        return picture != nullptr;
    }
    bool GetObjectTextureSize(int32_t, int32_t, int32_t*, int32_t*) const override { return false; }
    void ApplyObjectTexture(int32_t, int32_t, uint32_t) override {}
    uint32_t GetObjectTexture(int32_t, int32_t) const override { return 0; }

    struct Handed
    {
        int32_t property, surface, layer, width, height;
        bool operator==(const Handed&) const = default;
    };
    std::vector<Handed> handed;
};

// A 3D character, a 3D object or a plug-in object takes the window's
// picture on the surface and layer asked for (attribute 13); the picture
// is the window's size.
TEST_F(ObjectCapture, AWindowsPictureGoesOnTheSurfaceOfACharacterA3DObjectOrAPluginObject)
{
    CNode* title = AddBoxAndWindow();
    for (const int32_t type : {orvia::ptype::Character3D, orvia::ptype::WavefrontObject, orvia::ptype::PluginObject}) {
        SCOPED_TRACE(type);
        auto* surfaces = new SurfacePictureTarget(type);
        CNode* target = AddNode(surfaces, 250.0, 120.0);
        EXPECT_TRUE(Buffer()->ApplyObjectTexture(title, target, 2, 1));
        EXPECT_EQ(surfaces->handed, (std::vector<SurfacePictureTarget::Handed>{{13, 2, 1, 160, 60}}));
        EXPECT_FALSE(Buffer()->ApplyObjectTexture(target, target, 2, 1)) << "only a text window gives one";
    }
    // Another kind with surfaces takes nothing.
    auto* other = new SurfacePictureTarget(orvia::ptype::Group);
    EXPECT_FALSE(Buffer()->ApplyObjectTexture(title, AddNode(other, 250.0, 120.0), 1, 0));
    EXPECT_TRUE(other->handed.empty());
}

// A real character shows the picture on its face's first layer.
TEST_F(ObjectCapture, ACharactersFaceShowsTheWindowsPicture)
{
    CNode* title = AddBoxAndWindow();
    CFontData* font = orvia::test::AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    std::unique_ptr<CCharacterPrimitive> made = orvia::test::MakeCharacter('H', font);
    orvia::test::Extrude(*made, 0.1, CTextObject::kBevel);
    CCharacterPrimitive* character = made.get();
    CNode* target = AddNode(made.release(), 250.0, 120.0);
    EXPECT_TRUE(Buffer()->ApplyObjectTexture(title, target, 1, 0));
    const orvia::SurfaceLayer* face = character->Surfaces().Surface(0);
    EXPECT_EQ(face->textureType, orvia::SurfaceLayer::kPicture);
    EXPECT_TRUE(face->hasTexture);
    EXPECT_EQ(face->fileName, QString::fromStdString(title->GetName()));
    EXPECT_FALSE(Buffer()->ApplyObjectTexture(title, target, 9, 0)) << "no ninth surface";
}

} // namespace
