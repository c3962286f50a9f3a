// The editor's canvas on the frame-buffer manager: the canvas buffer's scene
// the document shows, a message saved and opened again through the document,
// and the canvas view showing that scene (text on the canvas colour),
// reached through the document's current frame buffer.

#include "EditorTestSupport.h"

#include "gl/DualGL.h"
#include "output/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "text/ports/TextWindowHost.h"
#include "platform/gl/EglContext.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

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

TEST(CanvasOutputs, TheActiveTextWindowIsTheSelectedNodesUnlessEditingIsLocked)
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
