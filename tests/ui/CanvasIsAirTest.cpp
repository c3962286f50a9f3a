// The canvas shows what air shows: each sample message drawn on the editor's
// canvas (the canvas buffer's camera view, 720 x 486 of 0.9-wide pixels)
// and on air (a 1920 x 1080 virtual output, drawn the way its play loop
// draws each frame) puts each of its elements in the same place and size of
// the picture, the 4:3 canvas centred in the 16:9 output. Also: what the
// default camera sees, where a canvas point is placed, a picture's share of
// the picture, and a drag of a text window in scene units.

#include "EditorTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/ports/ImageHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

const CS kCanvas(720, 486, 9, 10, 0, 0, 29.97f);
const CS kOutput(1920, 1080, 1, 1, 0, 0, 29.97f);

// A box in shares of a picture (0..1, y from the top).
struct Box
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool empty = true;
};

// The box of the pixels where a frame differs from one of the same picture
// without the element (its background, or nothing).
Box CoveredBox(const QImage& frame, const QImage& without)
{
    Box box;
    int x0 = frame.width(), y0 = frame.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = row[x];
            const QRgb q = under[x];
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (difference <= 40)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0)
        return box;
    box = {double(x0) / frame.width(), double(y0) / frame.height(), double(x1 + 1) / frame.width(),
           double(y1 + 1) / frame.height(), false};
    return box;
}

// Pictures by their file name from the samples' picture folder, as the
// program's "IMAGES" folder gives them.
class SamplePictures : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return kCanvas.GetPixelAspect(); }
    bool ResolveMessagePath(QString& path, const QString&) override
    {
        const QString found = QString::fromStdString(SamplesFolder() + "/images/") + QFileInfo(path).fileName();
        if (!QFileInfo::exists(found))
            return false;
        path = found;
        return true;
    }
    void MessageBox(const QString&, const QString&) override {}
    static std::string SamplesFolder() { return testDataDir() + "/../../samples"; }
};

// The editor on the program's frame-buffer manager, as the program builds
// it: the canvas buffer FB0 on the 720 x 486 canvas, a 1920 x 1080 virtual
// output FB1 and the canvas view showing FB0, all drawn on the canvas view's
// context.
class CanvasIsAir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        RegisterImagePrimitive();
        m_editor = std::make_unique<EditorCanvas>(kCanvas);
        m_editor->Outputs().Unbind();
        m_manager = dynamic_cast<CFrameBufferMgr*>(m_editor->Document().GetFrameBufferMgr());
        ASSERT_NE(m_manager, nullptr);
        const int32_t board = 0;
        int32_t index = 0;
        m_output = m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
        ASSERT_NE(m_output, nullptr);
        m_output->SetResolution(kOutput);
        m_output->SetPictureSize(kOutput.width, kOutput.height);
        m_manager->SetCurrentFrameBuffer(0);
        m_view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view.get());
        m_view->AttachFrameBuffer(&Canvas());
        // The view shows the canvas pixel for pixel.
        m_view->resize(kCanvas.width, kCanvas.height);
        ASSERT_TRUE(m_view->EnsureContextCurrent());
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        m_editor.reset();
    }

    CFrameBuffer& Canvas() { return *m_editor->CanvasBuffer(); }

    // Reads the message into the canvas of `buffer`; its scene.
    CSceneGraph* Read(CFrameBuffer& buffer, const std::string& path)
    {
        m_manager->SetCurrentFrameBuffer(buffer.GetNumber());
        const bool read = m_editor->Document().OpenMessage(QString::fromStdString(path));
        m_manager->SetCurrentFrameBuffer(0);
        return read ? buffer.GetScene() : nullptr;
    }

    // The canvas frame of the canvas buffer (its camera view), transparent
    // where nothing is drawn.
    QImage DrawCanvas()
    {
        CFrameBuffer& canvas = Canvas();
        return DrawInto(canvas.GetWidth(), canvas.GetHeight(),
                        [&](CGL& gl) { canvas.RenderCanvasFrame(false, 0, &gl, nullptr, false); });
    }

    // The frame the output draws of its message, as its play loop draws one.
    QImage DrawAir()
    {
        CPlayItem* item = m_output->GetCanvasSceneManager()->GetCurrentItem();
        return DrawInto(kOutput.width, kOutput.height, [&](CGL&) {
            if (item)
                m_output->RenderItem(*item, 0, 0, true);
        });
    }

    template <class Draw>
    QImage DrawInto(int32_t width, int32_t height, const Draw& draw)
    {
        EXPECT_TRUE(m_view->EnsureContextCurrent());
        CFrameBufferObject target;
        if (!target.CreateWithSize(width, height, CFrameBufferObject::kCanvasFlags) || !target.Bind()) {
            ADD_FAILURE() << "no target of " << width << " x " << height;
            return {};
        }
        CGL& gl = *GL(ContextTypeCurrent);
        gl.Viewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        draw(gl);
        QImage frame(width, height, QImage::Format_ARGB32);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        target.ReadPixels(0, 0, width, height, GL_BGRA, pixels.data());
        target.Unbind();
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(frame.scanLine(y), pixels.data() + static_cast<size_t>(height - 1 - y) * width * 4,
                        static_cast<size_t>(width) * 4);
        return frame;
    }

    SamplePictures m_pictures;
    ScopedService<IImageHost> m_picturesService{&m_pictures};
    std::unique_ptr<EditorCanvas> m_editor;
    CFrameBufferMgr* m_manager = nullptr;
    CFrameBuffer* m_output = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

std::string SampleMessage(int32_t number)
{
    char name[64];
    std::snprintf(name, sizeof name, "/messages/%08d.orv", number);
    return SamplePictures::SamplesFolder() + name;
}

// The objects of a scene a message shows (every node but the camera's and
// the lights').
std::vector<CNode*> Elements(CSceneGraph& scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (primitive && (primitive->GetRenderPassMask() & (ptype::kMaskCamera | ptype::kMaskLight)) == 0)
            nodes.push_back(node);
    }
    return nodes;
}

// Shows only the element named `name` (none for an empty name).
void ShowOnly(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node : Elements(scene))
        node->GetPrimitive()->SetVisibleFlag(node->GetName() == name);
}

// Where a box of the 4:3 canvas lies in the 16:9 output: the canvas's height
// fills the output's, centred across (its 720 pixels of 0.9 cover 1440).
Box CanvasInOutput(const Box& canvas)
{
    const double share = kCanvas.GetDisplayAspect() / kOutput.GetDisplayAspect();
    const double left = (1.0 - share) / 2.0;
    return {left + canvas.left * share, canvas.top, left + canvas.right * share, canvas.bottom, canvas.empty};
}

// The part of an output's box the canvas shows.
Box ClippedToCanvas(const Box& air)
{
    const double share = kCanvas.GetDisplayAspect() / kOutput.GetDisplayAspect();
    const double left = (1.0 - share) / 2.0;
    return {std::max(air.left, left), air.top, std::min(air.right, left + share), air.bottom, air.empty};
}

TEST_F(CanvasIsAir, EachSampleElementShowsInThePlaceAndSizeOnTheCanvasAndOnAir)
{
    // Within 1 % of the picture's height, in shares of the output's width
    // and height.
    const double heightShare = 0.01;
    const double widthShare = heightShare / kOutput.GetDisplayAspect();
    for (int32_t number : {1, 2, 3}) {
        SCOPED_TRACE("message " + std::to_string(number));
        CSceneGraph* canvasScene = Read(Canvas(), SampleMessage(number));
        CSceneGraph* airScene = Read(*m_output, SampleMessage(number));
        ASSERT_NE(canvasScene, nullptr);
        ASSERT_NE(airScene, nullptr);
        const std::vector<CNode*> elements = Elements(*canvasScene);
        ASSERT_FALSE(elements.empty());
        ShowOnly(*canvasScene, {});
        ShowOnly(*airScene, {});
        const QImage canvasWithout = DrawCanvas();
        const QImage airWithout = DrawAir();
        for (CNode* element : elements) {
            const std::string name = element->GetName();
            SCOPED_TRACE(name);
            ShowOnly(*canvasScene, name);
            ShowOnly(*airScene, name);
            const Box canvas = CanvasInOutput(CoveredBox(DrawCanvas(), canvasWithout));
            const Box air = ClippedToCanvas(CoveredBox(DrawAir(), airWithout));
            ASSERT_FALSE(canvas.empty) << "the element shows on the canvas";
            ASSERT_FALSE(air.empty) << "the element shows on air";
            EXPECT_NEAR(air.left, canvas.left, widthShare);
            EXPECT_NEAR(air.right, canvas.right, widthShare);
            EXPECT_NEAR(air.top, canvas.top, heightShare);
            EXPECT_NEAR(air.bottom, canvas.bottom, heightShare);
        }
    }
}

TEST_F(CanvasIsAir, ThePlacementCameraSeesItsHeightInSceneUnitsAtTheInsertDepth)
{
    ASSERT_NE(Read(Canvas(), SampleMessage(1)), nullptr);
    struct Case
    {
        double x, y;           // canvas pixels from the top left
        double sceneX, sceneY; // the scene point at the insert depth
    };
    // 2 x 3.2 x tan(22.5 degrees) = 2.651 units high; the canvas's display
    // aspect (4:3) as wide.
    const double half = 3.2 * std::tan(22.5 * M_PI / 180.0);
    const Case cases[] = {{360.0, 243.0, 0.0, 0.0},
                          {360.0, 0.0, 0.0, half},
                          {360.0, 486.0, 0.0, -half},
                          {0.0, 243.0, -half * 4.0 / 3.0, 0.0},
                          {720.0, 486.0, half * 4.0 / 3.0, -half}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_view->ScreenToInsertPoint(c.x, c.y));
        const std::array<double, 3>& at = m_view->GetInsertPoint();
        EXPECT_NEAR(at[0], c.sceneX, 1e-4) << c.x << ", " << c.y;
        EXPECT_NEAR(at[1], c.sceneY, 1e-4) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(at[2], CMfcglView::kInsertDepth);
    }
    EXPECT_NEAR(2.0 * half, 2.651, 0.0005);
}

TEST_F(CanvasIsAir, APictureCoversItsPixelsOnTheCanvasAndTheSameShareOnAir)
{
    // A 100 x 50 picture inserted at the middle of a new message of each
    // buffer (its file read before anything draws).
    TempDir folder;
    const std::string picture = folder.file("block.png");
    Image block(100, 50);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x)
            block.SetPixelRGBA(x, y, 0xF08020FF);
    ASSERT_TRUE(WritePng(picture, block));
    std::vector<CSceneGraph*> scenes;
    for (CFrameBuffer* buffer : {&Canvas(), m_output}) {
        ASSERT_TRUE(buffer->AddSceneToPlayMap(true, 0, true));
        CSceneGraph* scene = buffer->GetScene();
        ASSERT_NE(scene, nullptr);
        scenes.push_back(scene);
        auto* image = new C2DObjectPrimitive;
        ASSERT_TRUE(m_view->ScreenToInsertPoint(360.0, 243.0));
        const std::array<double, 3> at = m_view->GetInsertPoint();
        CNode* node = m_view->CreateNode(image, QStringLiteral("Picture"), at[0], at[1], 1.0, 1.0, false, 0, -1);
        ASSERT_NE(node, nullptr);
        node->AddRef();
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        ASSERT_TRUE(image->SetImageFileA(picture, false));
    }
    for (CSceneGraph* scene : scenes)
        ShowOnly(*scene, {});
    const QImage canvasWithout = DrawCanvas();
    const QImage airWithout = DrawAir();
    for (CSceneGraph* scene : scenes)
        ShowOnly(*scene, "Picture");
    const QImage canvas = DrawCanvas();
    const QImage air = DrawAir();
    const Box onCanvas = CoveredBox(canvas, canvasWithout);
    const Box onAir = CoveredBox(air, airWithout);
    ASSERT_FALSE(onCanvas.empty);
    ASSERT_FALSE(onAir.empty);
    // Within a pixel on each side (the edge pixels the picture covers in part).
    EXPECT_NEAR((onCanvas.right - onCanvas.left) * canvas.width(), 100.0, 2.0);
    EXPECT_NEAR((onCanvas.bottom - onCanvas.top) * canvas.height(), 50.0, 2.0);
    // The same share of the output's picture as of the canvas (the canvas
    // covering the middle 1440 of the output's 1920 pixels): 200 x 111.
    EXPECT_NEAR((onAir.right - onAir.left) * air.width(), 200.0, 3.0);
    EXPECT_NEAR((onAir.bottom - onAir.top) * air.height(), 50.0 * kOutput.height / kCanvas.height, 3.0);
}

TEST_F(CanvasIsAir, ADragMovesATextWindowInSceneUnits)
{
    CSceneGraph* scene = Read(Canvas(), SampleMessage(3));
    ASSERT_NE(scene, nullptr);
    CWindow2D* caption = nullptr;
    for (CNode* node : Elements(*scene)) {
        if (node->GetName() == "Caption")
            caption = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    }
    ASSERT_NE(caption, nullptr);
    CNode* node = caption->GetOwnerNode();
    (void)DrawCanvas();
    m_view->RenderView(false);
    const double before = node->GetAnimationState(0, 0)->GetAttribute(orvia::attr::XPosition, true);
    // The left edge's handle dragged 100 canvas pixels right: the window's
    // corner (its node) moves with it.
    caption->SetRowHandleMode(7);
    ASSERT_TRUE(caption->ResizeByHandle(100, 0, 0));
    const double after = node->GetAnimationState(0, 0)->GetAttribute(orvia::attr::XPosition, true);
    const double visibleWidth = 2.0 * 3.2 * std::tan(22.5 * M_PI / 180.0) * kCanvas.GetDisplayAspect();
    EXPECT_NEAR(after - before, 100.0 / kCanvas.width * visibleWidth, 1e-3);
}

} // namespace
} // namespace orvia::test
