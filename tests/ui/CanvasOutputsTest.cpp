// The editor's canvas on the frame-buffer manager: the canvas buffer's scene
// the document shows, a message saved and opened again through the document,
// and the canvas view showing that scene (text on the canvas colour),
// reached through the document's current frame buffer.

#include "EditorTestSupport.h"

#include "gl/DualGL.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "output/manager/FrameBufferMgr.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "text/ports/TextWindowHost.h"
#include "platform/egl/EglContext.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

const CS kChannelCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// Pixels of the canvas rectangle that are near white (the text's colour).
int BrightPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
                ++count;
        }
    }
    return count;
}

TEST(CanvasOutputs, TheDocumentShowsTheCanvasBuffersSceneSizedToTheCanvas)
{
    orvia::test::EditorCanvas editor(kChannelCanvas);
    orvia::IFrameBufferManager* manager = editor.Document().GetFrameBufferMgr();
    EXPECT_NE(dynamic_cast<orvia::CFrameBufferMgr*>(manager), nullptr) << "the program's manager";
    EXPECT_EQ(manager->GetCount(), 1);
    EXPECT_EQ(editor.Outputs().GetBoundCount(), 1);
    EXPECT_EQ(editor.Outputs().CurrentFrameBuffer(), editor.CanvasBuffer());
    ASSERT_NE(editor.Document().GetCurrentScene(), nullptr);
    EXPECT_EQ(editor.Document().GetCurrentScene(), editor.CanvasBuffer()->GetScene());
    EXPECT_EQ(editor.Document().GetFrameBuffer(), editor.CanvasBuffer());
    EXPECT_EQ(editor.CanvasBuffer()->GetWidth(), 640);
    EXPECT_EQ(editor.CanvasBuffer()->GetHeight(), 360);
    editor.Outputs().Unbind();
    EXPECT_EQ(editor.Outputs().GetBoundCount(), 0);
    manager->DeleteAll();
    EXPECT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(editor.Document().GetCurrentScene(), nullptr);
}

TEST(CanvasOutputs, AMessageSavedOnTheCanvasOpensAgain)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000042.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kChannelCanvas, QStringLiteral("Hello canvas")));
    orvia::test::EditorCanvas editor(kChannelCanvas);
    ASSERT_TRUE(editor.Document().OpenMessage(QString::fromStdString(path)));
    int windows = 0;
    CSceneGraph* scene = editor.Document().GetCurrentScene();
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node))
        windows += dynamic_cast<CWindow2D*>(node->GetPrimitive()) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST(CanvasOutputs, TheCanvasViewShowsTheScenesText)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::test::EditorCanvas editor(kChannelCanvas);
    CMfcglView view(&editor.Document());
    ASSERT_TRUE(view.OnCreate());
    editor.Outputs().Bind(&view);
    view.AttachFrameBuffer(editor.CanvasBuffer());
    view.SetWorkArea(QSize(1280, 1024));
    view.ApplyBackgroundSettings();
    view.resize(640, 360);
    ASSERT_TRUE(view.EnsureContextCurrent());
    CWindow2D* text = editor.AddText(QStringLiteral("ORVIA"), 80.0, 120.0, 480, 120);
    ASSERT_NE(text, nullptr);

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(view.GetRenderCount(), 1);
    ASSERT_EQ(view.GetLastFrame().size(), QSize(640, 360)) << "rendered at the channel's size";
    const QRect canvas = view.GetCanvasRect();
    EXPECT_EQ(canvas, QRect(0, 0, 640, 360));
    // The canvas colour fills the canvas where there is no text...
    const QRgb corner = shown.pixel(canvas.left() + 4, canvas.bottom() - 4);
    EXPECT_NEAR(qBlue(corner), 0x40, 8);
    EXPECT_GT(qBlue(corner), qRed(corner));
    // ... and the text shows in white.
    EXPECT_GT(BrightPixels(shown, canvas), 200);

    // While the buffer plays, a paint shows the last frame and renders nothing.
    editor.CanvasBuffer()->SetPlaying(true);
    (void)view.grab();
    EXPECT_EQ(view.GetRenderCount(), 1);
    editor.CanvasBuffer()->SetPlaying(false);
    editor.Outputs().Unbind();
    view.DetachDocument();
}

// The bounding box of the near-white pixels of `image`.
QRect BrightBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The program's canvas is smaller than the output the canvas view shows (as
// in the program's first run: a 720 x 486 canvas, output 1 at 1920 x 1080):
// the output shows the canvas with its height filling the output's, windows'
// places and text alike, so a message's text shows inside its window's frame
// as the output draws the window, not scaled up out of it.
TEST(CanvasOutputs, AMessagesTextShowsInsideItsWindowsFrameOnAnOutputLargerThanTheCanvas)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    const CS programCanvas(720, 486, 9, 10, 0, 0, 29.97f);
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00001234.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, programCanvas, QStringLiteral("ORVIA ON AIR")));
    orvia::test::EditorCanvas editor(programCanvas);
    editor.Outputs().Unbind();
    auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
    ASSERT_NE(manager, nullptr);
    const int32_t board = 0;
    int32_t index = 0;
    orvia::CFrameBuffer* output =
        manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
    ASSERT_NE(output, nullptr);
    output->SetResolution(CS(1920, 1080, 1, 1, 0, 0, 29.97f));
    output->SetPictureSize(1920, 1080);
    manager->SetCurrentFrameBuffer(output->GetNumber());
    CMfcglView view(&editor.Document());
    ASSERT_TRUE(view.OnCreate());
    editor.Outputs().Bind(&view);
    ASSERT_EQ(editor.Outputs().CurrentFrameBuffer(), output);
    view.AttachFrameBuffer(output);
    view.SetWorkArea(QSize(1280, 1024));
    view.ApplyBackgroundSettings();
    view.resize(960, 540);
    ASSERT_TRUE(view.EnsureContextCurrent());
    ASSERT_TRUE(editor.Document().OpenMessage(QString::fromStdString(path)));

    (void)view.grab();
    const QImage frame = view.GetLastFrame();
    ASSERT_EQ(frame.size(), QSize(1920, 1080)) << "the output's raster";
    // The window's frame: output pixels with y upward, turned top-down.
    const QRect window = view.GetSelectionFrame(0);
    ASSERT_FALSE(window.isEmpty());
    const QRect windowInFrame(window.left(), frame.height() - window.top() - window.height(), window.width(),
                              window.height());
    const QRect text = BrightBox(frame);
    ASSERT_FALSE(text.isEmpty()) << "the text shows";
    EXPECT_TRUE(windowInFrame.adjusted(-3, -3, 3, 3).contains(text))
        << "text " << text.x() << "," << text.y() << " " << text.width() << "x" << text.height() << " frame "
        << windowInFrame.x() << "," << windowInFrame.y() << " " << windowInFrame.width() << "x"
        << windowInFrame.height();
    // The canvas fills the output's height: the window (540 x 97 canvas
    // pixels, its lower left corner at 90, 243) is 1080 / 486 times as high.
    EXPECT_NEAR(windowInFrame.height(), 97.0 * 1080 / 486, 4.0);
    EXPECT_NEAR(window.top(), 243.0 * 1080 / 486, 4.0);
    editor.Outputs().Unbind();
    view.DetachDocument();
}

// On an output wider than the canvas, the canvas shows centred (a 720 x 486
// canvas of 0.9-wide pixels from x 240 to 1680 of a 1920 x 1080 output): its
// frame and its safe area (a tenth of each side inside it) go with the
// canvas, not with the output's whole raster.
TEST(CanvasOutputs, TheSafeAreaOnAWiderOutputLiesInsideTheCentredCanvas)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    const CS programCanvas(720, 486, 9, 10, 0, 0, 29.97f);
    orvia::test::EditorCanvas editor(programCanvas);
    editor.Outputs().Unbind();
    auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
    ASSERT_NE(manager, nullptr);
    const int32_t board = 0;
    int32_t index = 0;
    orvia::CFrameBuffer* output =
        manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
    ASSERT_NE(output, nullptr);
    output->SetResolution(CS(1920, 1080, 1, 1, 0, 0, 29.97f));
    output->SetPictureSize(1920, 1080);
    manager->SetCurrentFrameBuffer(output->GetNumber());
    CMfcglView view(&editor.Document());
    ASSERT_TRUE(view.OnCreate());
    editor.Outputs().Bind(&view);
    view.AttachFrameBuffer(output);
    view.SetWorkArea(QSize(1280, 1024));
    view.ApplyBackgroundSettings();
    view.resize(960, 540);
    ASSERT_TRUE(view.EnsureContextCurrent());

    (void)view.grab();
    const QImage frame = view.GetLastFrame();
    ASSERT_EQ(frame.size(), QSize(1920, 1080));
    // The dotted safe-area line (yellowish) and the canvas frame's line, on
    // the frame's middle row.
    const auto yellowish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 120; };
    const auto frameLine = [](QRgb p) { return qRed(p) == 77 && qGreen(p) == 77 && qBlue(p) == 51; };
    const auto columnsWith = [&frame](const auto& test) {
        std::vector<int> columns;
        for (int x = 0; x < frame.width(); ++x) {
            int hits = 0;
            for (int y = 400; y < 680; ++y)
                hits += test(frame.pixel(x, y)) ? 1 : 0;
            if (hits > 20)
                columns.push_back(x);
        }
        return columns;
    };
    const std::vector<int> safe = columnsWith(yellowish);
    ASSERT_FALSE(safe.empty()) << "the safe area shows";
    EXPECT_NEAR(safe.front(), 240 + 144, 2) << "a tenth of the canvas inside it";
    EXPECT_NEAR(safe.back(), 1680 - 144, 2);
    const std::vector<int> border = columnsWith(frameLine);
    ASSERT_FALSE(border.empty()) << "the canvas frame shows";
    EXPECT_NEAR(border.front(), 240, 2) << "around the centred canvas";
    EXPECT_NEAR(border.back(), 1680, 2);
    editor.Outputs().Unbind();
    view.DetachDocument();
}

// Where the default camera of an output puts a point at the depth new
// objects are placed at, in output pixels.
QPointF ShownAt(const CS& output, double x, double y)
{
    CPerspectiveCameraPrimitive camera;
    const CS before = camera.GetOutputRect();
    CPrimitive::SetDefaultOutputRect(output);
    double projection[16];
    EXPECT_TRUE(camera.GetProjectionMatrix(projection));
    CPrimitive::SetDefaultOutputRect(before);
    // The eye stands 1.2 behind the camera at the origin.
    const double z = -2.0 - CCameraPrimitive::kEyeDistance;
    const double clipX = projection[0] * x + projection[8] * z;
    const double clipY = projection[5] * y + projection[9] * z;
    const double clipW = projection[11] * z + projection[15];
    return {(clipX / clipW + 1.0) / 2.0 * output.width, (clipY / clipW + 1.0) / 2.0 * output.height};
}

// The edges of what the default camera of a canvas sees at that depth.
QPointF CanvasCornerInScene(const CS& canvas)
{
    const double halfHeight = (2.0 + CCameraPrimitive::kEyeDistance) * std::tan(22.5 * M_PI / 180.0);
    return {halfHeight * canvas.GetDisplayAspect(), halfHeight};
}

TEST(CanvasOutputs, AnOutputsCameraShowsTheCanvasFullHeightWithItsPixelsShapeCentred)
{
    const struct
    {
        CS canvas;
        CS output;
        QPointF origin;  // where the canvas's lower left corner shows
        QPointF corner;  // where the canvas's far corner shows
    } cases[] = {
        // A 4:3 canvas of 0.9-wide pixels on a square-pixel HD output.
        {CS(720, 486, 9, 10, 0, 0, 29.97f), CS(1920, 1080, 1, 1, 0, 0, 29.97f), {240.0, 0.0}, {1680.0, 1080.0}},
        // Pixel for pixel on an output of the canvas's raster.
        {CS(1920, 1080, 1, 1, 0, 0, 25.0f), CS(1920, 1080, 1, 1, 0, 0, 25.0f), {0.0, 0.0}, {1920.0, 1080.0}},
        // A 16:9 canvas on a smaller 16:9 output: scaled down, nothing cut.
        {CS(1920, 1080, 1, 1, 0, 0, 25.0f), CS(1280, 720, 1, 1, 0, 0, 25.0f), {0.0, 0.0}, {1280.0, 720.0}},
    };
    for (const auto& c : cases) {
        const QPointF edge = CanvasCornerInScene(c.canvas);
        const QPointF origin = ShownAt(c.output, -edge.x(), -edge.y());
        const QPointF corner = ShownAt(c.output, edge.x(), edge.y());
        EXPECT_NEAR(origin.x(), c.origin.x(), 0.05) << c.output.width;
        EXPECT_NEAR(origin.y(), c.origin.y(), 0.05);
        EXPECT_NEAR(corner.x(), c.corner.x(), 0.05) << c.output.width;
        EXPECT_NEAR(corner.y(), c.corner.y(), 0.05);
    }
}

TEST(CanvasOutputs, TheActiveTextWindowIsTheSelectedNodesUnlessEditingIsLockedOrItsTextIsNotTyped)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kChannelCanvas);
    CMfcglView view(&editor.Document());
    EXPECT_EQ(view.GetActiveTextWindow(true), nullptr) << "nothing selected";
    CWindow2D* text = editor.AddText(QStringLiteral("Title"), 10.0, 10.0, 200, 50);
    ASSERT_NE(text, nullptr);
    editor.Document().SelectNode(text->GetOwnerNode(), true, false, false);
    EXPECT_EQ(view.GetActiveTextWindow(true), text);
    view.SetTextEditLocked(true);
    EXPECT_EQ(view.GetActiveTextWindow(false), nullptr);
    view.SetTextEditLocked(false);
    // Windows whose text is not typed: only the editable-only look-up
    // passes them over.
    for (int32_t kind : {CWindow2D::kClock, CWindow2D::kTimerUp, CWindow2D::kTimerDown, CWindow2D::kSpline}) {
        ASSERT_TRUE(text->SetKind(kind));
        EXPECT_EQ(view.GetActiveTextWindow(true), nullptr) << kind;
        EXPECT_EQ(view.GetActiveTextWindow(false), text) << kind;
    }
    for (int32_t kind : {CWindow2D::kText, CWindow2D::kCrawl, CWindow2D::kRoll, CWindow2D::kTypeOn}) {
        ASSERT_TRUE(text->SetKind(kind));
        EXPECT_EQ(view.GetActiveTextWindow(true), text) << kind;
    }
    // A selected node of another kind: the scene's camera.
    CSceneGraph* scene = editor.Document().GetCurrentScene();
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (node->GetPrimitive() && node->GetPrimitive() != text) {
            editor.Document().SelectNode(node, true, false, false);
            EXPECT_EQ(view.GetActiveTextWindow(true), nullptr);
            break;
        }
    }
}

} // namespace
