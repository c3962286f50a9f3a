// The canvas view's context menus in the program's own main window, as an
// operator opens them: a right click on a text window opens its menu, whose
// mask layer item sets the layer and is ticked the next time; a right click
// on one picture copies its animation state and one on another pastes it;
// Shift+F10 opens the menu from the keyboard where the mouse last was; the
// wheel zooms with Shift. And the remote's "S" request over telnet, which
// the main frame hands to the canvas view.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/app/InProcessProgram.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"
#include "views/menus/CanvasMenus.h"
#include "LoopbackTelnet.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace canvas_context_menu_app_test {

namespace menus = orvia::views::menus;

// Runs `step` on the popup menu once it shows, then closes what it left open.
void OnPopup(std::function<void(QMenu&)> step)
{
    QTimer::singleShot(50, [step] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        step(*popup);
        QTimer::singleShot(50, [menu = QPointer<QMenu>(popup)] {
            while (menu && menu->isVisible()) {
                QWidget* open = QApplication::activePopupWidget();
                if (!open)
                    break;
                open->close();
            }
        });
    });
}

// Opens the menu with `open` and notes its title and whether the item
// `ticked` was ticked; `choose`, when set, is chosen from it.
struct MenuSeen
{
    QString title;
    bool ticked = false;
};

MenuSeen OpenMenu(const std::function<void()>& open, uint32_t ticked, uint32_t choose = 0)
{
    MenuSeen seen;
    OnPopup([&seen, ticked, choose](QMenu& popup) {
        seen.title = popup.title();
        seen.ticked = menus::IsChecked(popup, ticked);
        if (QAction* item = choose ? menus::FindItem(popup, choose) : nullptr) {
            popup.setActiveAction(item);
            QTest::keyClick(&popup, Qt::Key_Return);
        }
    });
    open();
    QApplication::processEvents();
    return seen;
}

class CanvasContextMenuApp : public orvia::test::InProcessProgramTest
{
protected:
    // A picture of 120 x 120 pixels on the canvas, selected; where it shows in the view.
    QRect AddPicture(const char* name, double x)
    {
        const std::string file = m_pictures.file(std::string(name) + ".png");
        orvia::Image block(120, 120);
        for (int32_t row = 0; row < 120; ++row)
            for (int32_t column = 0; column < 120; ++column)
                block.SetPixelRGBA(column, row, 0x2080F0FF);
        EXPECT_TRUE(orvia::WritePng(file, block));
        CMfcglView* view = App().GetCanvasView();
        CTimelineDoc* document = App().GetTimelineDoc();
        CSceneGraph* scene = document->GetCurrentScene();
        auto* image = new C2DObjectPrimitive;
        CNode* node = view->CreateNode(image, QString::fromLatin1(name), x, 0.0, 1.0, 1.0, false, 0, -1);
        node->AddRef();
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        EXPECT_TRUE(image->SetImageFileA(file, false));
        document->SelectNode(node, true, false, false, scene);
        view->DrawNow();
        return view->SelectionFrameInView();
    }

    orvia::test::TempDir m_pictures;
};

TEST_F(CanvasContextMenuApp, RightClicksOpenTheObjectsMenusAndShiftF10AndTheWheelWork)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();

    // A new text window, selected; a right click in it opens menu 229.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEXT_WINDOW));
    QApplication::processEvents();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* textNode = document->GetSelectedNode(scene);
    ASSERT_NE(textNode, nullptr);
    auto* text = dynamic_cast<CWindow2D*>(textNode->GetPrimitive());
    ASSERT_NE(text, nullptr);
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    const QPoint inText = frame.topLeft() + QPoint(frame.width() / 3, frame.height() / 3);
    QTest::mouseClick(view, Qt::LeftButton, {}, inText);
    ASSERT_EQ(document->GetSelectedNode(scene), textNode);
    const auto rightClick = [view](const QPoint& at) {
        return [view, at] { QTest::mouseClick(view, Qt::RightButton, {}, at); };
    };
    MenuSeen first = OpenMenu(rightClick(inText), orvia::cmd::ID_MASK_LAYER_FIRST, orvia::cmd::ID_MASK_LAYER_FIRST);
    EXPECT_EQ(first.title, QStringLiteral("element")) << "the text window's menu";
    EXPECT_FALSE(first.ticked);
    EXPECT_EQ(text->GetRenderLayerBits(), 2) << "\"&1\": mask group 1";
    MenuSeen again = OpenMenu(rightClick(inText), orvia::cmd::ID_MASK_LAYER_FIRST);
    EXPECT_EQ(again.title, QStringLiteral("element"));
    EXPECT_TRUE(again.ticked) << "\"&1\" is ticked the next time";

    // Shift+F10 opens the same menu from the keyboard.
    MenuSeen keyboard = OpenMenu([view] { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); },
                                 orvia::cmd::ID_MASK_LAYER_FIRST);
    EXPECT_EQ(keyboard.title, QStringLiteral("element")) << "Shift+F10";
    EXPECT_TRUE(keyboard.ticked);

    // Copy one picture's animation state from its menu, paste it on another.
    const QRect sourceFrame = AddPicture("Source", -0.6);
    CNode* source = document->GetSelectedNode(scene);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->SetKeyFrame(orvia::attr::Transparency, 0, 40.0, -1, 1, nullptr, false));
    const QRect targetFrame = AddPicture("Target", 0.6);
    CNode* target = document->GetSelectedNode(scene);
    ASSERT_NE(target, source);
    // Near a corner, away from the manipulator at the object's centre.
    const QPoint onSource = sourceFrame.topLeft() + QPoint(8, 8);
    const QPoint onTarget = targetFrame.topLeft() + QPoint(8, 8);
    document->SelectNode(source, true, false, false, scene);
    MenuSeen copy = OpenMenu(rightClick(onSource), orvia::cmd::ID_COPY_ANIMATION_STATE,
                             orvia::cmd::ID_COPY_ANIMATION_STATE);
    EXPECT_EQ(copy.title, QStringLiteral("Bitmap"));
    EXPECT_TRUE(view->HasCopiedAnimationState());
    document->SelectNode(target, true, false, false, scene);
    MenuSeen paste = OpenMenu(rightClick(onTarget), orvia::cmd::ID_PASTE_ANIMATION_STATE,
                              orvia::cmd::ID_PASTE_ANIMATION_STATE);
    EXPECT_EQ(paste.title, QStringLiteral("Bitmap"));
    EXPECT_DOUBLE_EQ(target->GetAnimationState(0, 0)->GetAttribute(orvia::attr::Transparency, true), 40.0)
        << "the source's state pasted as keys";

    // Shift and a wheel notch zoom the view angle by a tenth; half a notch does nothing.
    orvia::CFrameBuffer* buffer = view->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const double zoom = angle.GetZoom();
    const auto wheel = [view](int32_t delta) {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ShiftModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    wheel(120);
    EXPECT_NEAR(angle.GetZoom(), zoom + 0.1, 1e-9);
    wheel(60);
    EXPECT_NEAR(angle.GetZoom(), zoom + 0.1, 1e-9);
}

namespace telnet = orvia::test::telnet;

// The remote's V 7 T request over telnet: of its kinds F, K, S and T only S
// goes to a frame (the canvas view's, or without one the current frame
// buffer's); the others and the codes without a frame are refused.
void RunGoToFrameRequests(std::initializer_list<const char*> arguments, bool withView)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine(arguments);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    const bool started = app.InitInstance();
    ::unsetenv("DISPLAY");
    ASSERT_TRUE(started);
    if (withView && !app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* image = new C2DObjectPrimitive;
    CNode* node = new CNode(image, scene, true);
    node->SetName(QStringLiteral("Box"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    node->SetStartFrame(10, false);
    node->SetEndFrame(120, false, false);
    // The frames the scene's lookup finds: its first start and, past the last event, its end.
    const int32_t first = scene->GetEventFrame(0);
    const int32_t end = scene->GetEventFrame(7);
    ASSERT_NE(end, 50);
    buffer->SetCurrentFrame(50);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    struct Case
    {
        const char* what;
        const char* command;
        bool acknowledged;
        int32_t frame;
    };
    const Case cases[] = {
        {"kind F", "V\\7\\T\\F\\0\\\\\r", false, 50},
        {"kind K", "V\\7\\T\\K\\0\\\\\r", false, 50},
        {"S with R (-2)", "V\\7\\T\\S\\R\\\\\r", false, 50},
        {"S 7: past the last event, the end", "V\\7\\T\\S\\7\\\\\r", true, end},
        {"S 0: the first start", "V\\7\\T\\S\\0\\\\\r", true, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, c.command); }));
        if (c.acknowledged) {
            // The acknowledgement, then its line with the checksum (which may come apart).
            const std::string checked = "*V\\7\\\\";
            if (reply.find(checked) == std::string::npos) {
                EXPECT_TRUE(telnet::WhileServing(
                    [&] { reply += telnet::ReadFor(client, checked, std::chrono::seconds(60)); }));
            }
            if (reply.rfind("\r\n") + 2 != reply.size()) {
                EXPECT_TRUE(telnet::WhileServing(
                    [&] { reply += telnet::ReadFor(client, "\r\n", std::chrono::seconds(60)); }));
            }
            EXPECT_EQ(reply.rfind("*\r\n", 0), 0u) << reply;
            EXPECT_NE(reply.find(checked), std::string::npos) << reply;
        } else
            EXPECT_EQ(reply, "00004192\r\n");
        QCoreApplication::processEvents();
        EXPECT_EQ(buffer->GetCurrentFrame(), c.frame);
    }
    EXPECT_EQ(log.Count("Automation", QStringLiteral("Remote go to frame %1 (code 0)").arg(first).toStdString()), 1u);
    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(CanvasRemoteGoToFrameApp, TelnetSRequestsMoveTheCanvasViewAndTheOtherKindsAreRefused)
{
    RunGoToFrameRequests({}, true);
}

// The program without a canvas view (orvia --headless): the main frame
// moves the current frame buffer by the same rules.
TEST(CanvasRemoteGoToFrameHeadless, TelnetSRequestsMoveTheFrameBufferAndTheOtherKindsAreRefused)
{
    RunGoToFrameRequests({"--headless"}, false);
}

} // namespace canvas_context_menu_app_test
