// The outputs' own view windows in the main window's client area: while the
// canvas outputs are bound the views port is installed on the client area
// of the canvas view's frame; showing the output views gives an AIR output
// that is not current a window "FBView%d" titled with the buffer's view title,
// which draws the buffer's canvas message at its raster; its place goes to
// and comes from screen coordinates; the placement test wants a rectangle
// that fits the client area with a corner inside; unbinding destroys them.

#include "../support/scene/SceneTestSupport.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/OutputViews.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/CanvasOutputs.h"
#include "views/FBOutputView.h"
#include "views/FBOutputViews.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kWindowsCanvas(320, 180, 1, 1, 0, 0, 25.0f);

// An opaque green box over the lower left quarter of a 320 x 180 raster.
class GreenBox : public orvia::test::TestPrimitive
{
public:
    GreenBox() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.0f, 1.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 90.0f, 0.0f);
        gl->Vertex3f(0.0f, 90.0f, 0.0f);
        gl->End();
        return true;
    }
};

int GreenPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60)
                ++count;
        }
    return count;
}

class OutputViewWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        Manager().SetFrameBufferRole(0, orvia::kRoleAir, 0);
        const int32_t index = 0;
        m_output = Manager().AttachFrameBuffer(orvia::CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index);
        ASSERT_NE(m_output, nullptr);
        m_output->SetResolution(kWindowsCanvas);
        Manager().SetCurrentFrameBuffer(0);
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1200, 800);
        m_view = new CMfcglView(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_area->addSubWindow(m_view);
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kWindowsCanvas);
        m_outputs->Bind(m_view);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachDocument();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        m_area.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("FBView1"));
    }
    orvia::CFrameBufferMgr& Manager() const
    {
        return *dynamic_cast<orvia::CFrameBufferMgr*>(m_document->GetFrameBufferMgr());
    }
    void AddBox(orvia::CFrameBuffer& buffer)
    {
        CSceneGraph* scene = buffer.GetScene();
        ASSERT_NE(scene, nullptr);
        auto* node = new CNode(new GreenBox, scene, true);
        node->AddRef();
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, 0.0, 0, 0, nullptr, false);
        node->Release();
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<QMdiArea> m_area;
    CMfcglView* m_view = nullptr; // owned by its frame in the area
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    orvia::CFrameBuffer* m_output = nullptr;
};

TEST_F(OutputViewWindows, AnOutputThatIsNotCurrentShowsItsMessageInItsOwnWindow)
{
    ASSERT_NE(m_outputs->GetOutputViews(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IOutputViews>(), m_outputs->GetOutputViews());
    const int32_t before = static_cast<int32_t>(m_area->subWindowList().size());
    AddBox(*m_output);

    Manager().ShowOutputViews(true);

    auto* view = dynamic_cast<CFBOutputView*>(m_output->GetCanvasView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_outputs->GetOutputViews()->GetViewCount(), 1);
    EXPECT_EQ(static_cast<int32_t>(m_area->subWindowList().size()), before + 1);
    QMdiSubWindow* frame = view->FrameWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), QStringLiteral("FBView1"));
    // Titled with the buffer's view title line: the message, then the buffer's names.
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Msg: "))) << frame->windowTitle().toStdString();
    EXPECT_TRUE(frame->windowTitle().contains(m_output->GetName() + m_output->GetBufferName()))
        << frame->windowTitle().toStdString();
    EXPECT_EQ(view->GetAttachedFrameBuffer(), m_output);

    const QImage still = view->RenderStill();
    ASSERT_EQ(still.size(), QSize(320, 180));
    EXPECT_NEAR(GreenPixels(still), 160 * 90, 160 * 4);
    EXPECT_GT(qGreen(still.pixel(80, 135)), 200) << "lower left";
    EXPECT_LT(qGreen(still.pixel(240, 45)), 60) << "upper right";
    EXPECT_EQ(view->GetLastFrame(), still);

    // Nothing is drawn while the buffer plays: the last picture stays.
    m_output->SetPlaying(true);
    EXPECT_TRUE(view->RenderStill().isNull());
    m_output->SetPlaying(false);

    Manager().ShowOutputViews(false);
    EXPECT_EQ(m_output->GetCanvasView(), nullptr);
    EXPECT_EQ(m_outputs->GetOutputViews()->GetViewCount(), 0);
    EXPECT_EQ(static_cast<int32_t>(m_area->subWindowList().size()), before);
}

TEST_F(OutputViewWindows, PlacesAreScreenRectanglesInsideTheClientArea)
{
    m_area->show();
    orvia::CFBOutputViews& views = *m_outputs->GetOutputViews();
    Manager().ShowOutputViews(true);
    orvia::IOutputCanvasView* view = m_output->GetCanvasView();
    ASSERT_TRUE(views.IsOutputView(view));
    EXPECT_FALSE(views.IsOutputView(m_view)) << "the canvas view is none of them";
    const QPoint client = m_area->viewport()->mapToGlobal(QPoint(0, 0));
    const QRect wanted(client + QPoint(30, 40), QSize(360, 240));
    views.MoveViewFrame(view, wanted);
    QRect place;
    ASSERT_TRUE(views.GetViewFrameRect(view, &place));
    EXPECT_EQ(place, wanted);
    QRect none;
    EXPECT_FALSE(views.GetViewFrameRect(m_view, &none));

    const QSize size = m_area->viewport()->size();
    struct Case
    {
        const char* what;
        QRect rect;
        bool visible;
    };
    const Case cases[] = {
        {"inside", QRect(client + QPoint(10, 10), QSize(100, 100)), true},
        {"a corner inside", QRect(client + QPoint(size.width() - 50, 10), QSize(100, 100)), true},
        {"wider than the client area", QRect(client, QSize(size.width() + 1, 100)), false},
        {"no corner inside", QRect(client + QPoint(size.width() + 10, 10), QSize(100, 100)), false},
        {"empty", QRect(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(views.IsPlacementVisible(c.rect), c.visible);
    }

    // The place is stored and, shown again, taken back.
    Manager().ShowOutputViews(false);
    Manager().ShowOutputViews(true);
    ASSERT_TRUE(views.GetViewFrameRect(m_output->GetCanvasView(), &place));
    EXPECT_EQ(place, wanted);
}

TEST_F(OutputViewWindows, BindingShowsTheViewsAsTheManagerShowsThemAndUnbindingDestroysThem)
{
    Manager().ShowOutputViews(true);
    m_outputs->Unbind();
    EXPECT_EQ(m_output->GetCanvasView(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IOutputViews>(), nullptr);
    m_outputs->Bind(m_view);
    EXPECT_NE(dynamic_cast<CFBOutputView*>(m_output->GetCanvasView()), nullptr) << "shown again at once";
}

} // namespace
