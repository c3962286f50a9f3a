// The canvas view as the main frame uses it: a message the main frame reads
// shows in the window's canvas view, with LIVE mode kept across the read;
// the view's render context answers the largest viewport; the stop command
// is posted to the view; the main frame's transfer is the view's typed take
// (offered to the plug-ins as itself); the view's child window is the one the main
// frame brings forward.

#include "ui/CanvasViewPort.h"

#include "EditorTestSupport.h"

#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "document/ports/PluginCommands.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "views/ports/ForwardedViewMessages.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <utility>
#include <vector>

namespace orvia::test::canvasviewport {

// Takes the transfer's take; counts what it is offered by command id.
class TakingPlugins : public orvia::IPluginCommands
{
public:
    bool OfferCommand(uint32_t command, QString* name) override
    {
        (void)command;
        (void)name;
        ++commandOffers;
        return false;
    }
    bool OfferTransferSceneToOutput(QString* name) override
    {
        ++transferOffers;
        *name = QStringLiteral("Zarn Transfer");
        return true;
    }
    int commandOffers = 0;
    int transferOffers = 0;
};

} // namespace orvia::test::canvasviewport

namespace {

const CS kPortCanvas(640, 360, 1, 1, 0, 0, 25.0f);

int WhitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200 ? 1 : 0;
        }
    return count;
}

TEST(CanvasViewPort, AMessageTheMainFrameReadsShowsInTheCanvasView)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000042.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kPortCanvas, QStringLiteral("Read to canvas")));

    orvia::test::EditorCanvas editor(kPortCanvas);
    CMfcglView view(&editor.Document());
    ASSERT_TRUE(view.OnCreate());
    editor.Outputs().Bind(&view);
    view.AttachFrameBuffer(editor.Outputs().CurrentFrameBuffer());
    view.SetWorkArea(QSize(1280, 1024));
    view.ApplyBackgroundSettings();
    view.resize(640, 360);

    orvia::CCanvasViewPort port(view);
    orvia::ScopedService<orvia::ICanvasView> viewService(&port);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    orvia::CMainFrame frame;
    port.SetLive(true);
    ASSERT_TRUE(view.IsLiveRendering());

    QString file = QString::fromStdString(path);
    int32_t number = 0;
    ASSERT_EQ(frame.OpenMessageFile(file, number, orvia::CMainFrame::kPlainRead), 1);
    EXPECT_TRUE(port.IsLive()) << "the read puts LIVE mode back as it was";
    const QImage shown = view.grab().toImage();
    EXPECT_GT(WhitePixels(shown, view.GetCanvasRect()), 200) << "the message's text shows";
    QImage page(view.size(), QImage::Format_ARGB32);
    page.fill(Qt::black);
    view.PaintInto(page);
    EXPECT_GT(WhitePixels(page, view.GetCanvasRect()), 200) << "drawn into another device as on the screen";

    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(port.GetMaximumViewport(&width, &height));
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 360);

    port.PostStopCommand();
    EXPECT_NE(view.GetLastCommand(), orvia::cmd::ID_STOP_ANIMATION) << "posted";
    QApplication::processEvents();
    EXPECT_EQ(view.GetLastCommand(), orvia::cmd::ID_STOP_ANIMATION);
    EXPECT_FALSE(port.IsFrameBufferPlaying());

    // The main frame's transfer (the remote take) reaches the view's typed
    // take: counted as the view's command, offered to the plug-ins as the
    // take itself (here one takes it), never by its id.
    {
        orvia::test::canvasviewport::TakingPlugins plugins;
        orvia::ScopedService<orvia::IPluginCommands> pluginService(&plugins);
        const int32_t commands = view.GetCommandCount();
        port.TransferSceneToOutput();
        EXPECT_EQ(plugins.transferOffers, 1);
        EXPECT_EQ(plugins.commandOffers, 0);
        EXPECT_EQ(view.GetLastCommand(), orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
        EXPECT_EQ(view.GetCommandCount(), commands + 1);
        EXPECT_FALSE(port.IsFrameBufferPlaying());
    }

    editor.Outputs().Unbind();
    view.DetachDocument();
}

// The main frame brings the canvas view's frame forward before it hands
// the view a command: the child window that holds the view becomes the
// active one; a view outside any child window has none to bring forward.
TEST(CanvasViewPort, ActivatingTheFrameMakesTheViewsChildWindowActive)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kPortCanvas);
    QMdiArea area;
    auto* view = new CMfcglView(&editor.Document());
    QMdiSubWindow* canvasFrame = area.addSubWindow(view);
    QMdiSubWindow* otherFrame = area.addSubWindow(new QWidget);
    area.show();
    area.setActiveSubWindow(otherFrame);
    ASSERT_EQ(area.activeSubWindow(), otherFrame);

    orvia::CCanvasViewPort port(*view);
    port.ActivateFrame();
    EXPECT_EQ(area.activeSubWindow(), canvasFrame);

    CMfcglView loose(&editor.Document());
    orvia::CCanvasViewPort loosePort(loose);
    loosePort.ActivateFrame();
    EXPECT_EQ(area.activeSubWindow(), canvasFrame) << "a view outside the area changes nothing";
    view->DetachDocument();
    loose.DetachDocument();
}

// The messages the main frame passes on reach the canvas view's handlers
// (the text windows' squeeze steps, template and media updates) through
// the view: each arrives with the view, its number and parameters, the
// view's frame brought forward first (not for the template-update request
// and entry); the handler's answer goes back to the sender. Without the
// handlers the view answers 0.
class NotedViewMessageHandlers : public orvia::views::IForwardedViewMessages
{
public:
    intptr_t OnViewMessage(CMfcglView& view, uint32_t message, uintptr_t wParam, intptr_t lParam,
                           orvia::MessagePayload*) override
    {
        views.push_back(&view);
        messages.push_back(message);
        params.emplace_back(wParam, lParam);
        return 40 + static_cast<intptr_t>(wParam);
    }
    std::vector<CMfcglView*> views;
    std::vector<uint32_t> messages;
    std::vector<std::pair<uintptr_t, intptr_t>> params;
};

TEST(CanvasViewPort, MessagesTheMainFramePassesOnReachTheViewsHandlers)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kPortCanvas);
    QMdiArea area;
    auto* view = new CMfcglView(&editor.Document());
    QMdiSubWindow* canvasFrame = area.addSubWindow(view);
    QMdiSubWindow* otherFrame = area.addSubWindow(new QWidget);
    area.show();
    orvia::CCanvasViewPort port(*view);
    orvia::ScopedService<orvia::ICanvasView> viewService(&port);
    orvia::CMainFrame frame;
    const auto send = [&](uint32_t message, uintptr_t wParam) {
        intptr_t result = -1;
        EXPECT_TRUE(orvia::SendMessage(frame.Receiver(), message, wParam, 5, nullptr, 5000, &result));
        return result;
    };

    EXPECT_EQ(send(orvia::msg::UWM_TEMPLATE_UPDATE_ENTRY, 1), 0) << "no handlers: 0";

    NotedViewMessageHandlers handlers;
    orvia::ScopedService<orvia::views::IForwardedViewMessages> handlerService(&handlers);
    // The squeeze steps, the template bar's field text and the object
    // update are the view's own (without a selected window or a request
    // they change nothing); the others reach the handlers.
    struct Case
    {
        uint32_t message;
        bool comesForward;
        bool viewsOwn;
        intptr_t ownAnswer;
    };
    const Case cases[] = {
        {orvia::msg::UWM_SQUEEZE_WORD_LEFT, true, true, 0},
        {orvia::msg::UWM_SQUEEZE_WORD_RIGHT, true, true, 0},
        {orvia::msg::UWM_EXPAND_ROW, true, true, 0},
        {orvia::msg::UWM_SQUEEZE_ROW, true, true, 0},
        {orvia::msg::UWM_SET_FIELD_TEXT, true, true, 0},
        {orvia::msg::UWM_UPDATE_TEXTURE, true, false, 0},
        {orvia::msg::UWM_UPDATE_OBJECT, false, true, orvia::E_INVALIDARG},
        {orvia::msg::UWM_TEMPLATE_UPDATE_ENTRY, false, false, 0},
    };
    uintptr_t tag = 0;
    size_t handled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message - orvia::WM_USER);
        area.setActiveSubWindow(otherFrame);
        ++tag;
        if (c.viewsOwn) {
            EXPECT_EQ(send(c.message, tag), c.ownAnswer);
            EXPECT_EQ(handlers.messages.size(), handled) << "the handlers never see it";
        } else {
            EXPECT_EQ(send(c.message, tag), 40 + static_cast<intptr_t>(tag));
            ASSERT_EQ(handlers.messages.size(), ++handled);
            EXPECT_EQ(handlers.messages.back(), c.message);
            EXPECT_EQ(handlers.views.back(), view);
            EXPECT_EQ(handlers.params.back(), std::make_pair(tag, intptr_t{5}));
        }
        EXPECT_EQ(area.activeSubWindow(), c.comesForward ? canvasFrame : otherFrame);
    }
    // The re-sort of the edited window's rows is the view's own: its frame
    // comes forward, the handlers never see it, and without an edited
    // window nothing is sorted.
    area.setActiveSubWindow(otherFrame);
    EXPECT_EQ(send(orvia::msg::UWM_SORT_TEXT_ROWS, 0), 0);
    EXPECT_EQ(handlers.messages.size(), handled);
    EXPECT_EQ(area.activeSubWindow(), canvasFrame);
    view->DetachDocument();
}

// The main frame's remote update record of an object reaches the canvas
// view through the port with the node as a handle: the object's update
// answers, and the canvas's templates are enabled again.
TEST(CanvasViewPort, AnObjectsUpdateRecordGoesThroughTheViewAndAGoneNodeTakesNone)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kPortCanvas);
    CMfcglView view(&editor.Document());
    orvia::CCanvasViewPort port(view);
    CWindow2D* window = editor.AddText(QStringLiteral("Old"), 40.0, 40.0, 300, 80);
    ASSERT_NE(window, nullptr);
    CNode* node = window->GetOwnerNode();
    ASSERT_NE(node, nullptr);
    const std::optional<int32_t> result =
        port.UpdateObject(*node, -1, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, "New");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, orvia::S_OK);
    port.EnableCurrentTemplate();

    auto* stray = new CNode(nullptr, nullptr, false);
    stray->AddRef();
    EXPECT_EQ(port.UpdateObject(*stray, -1, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, "x"),
              std::optional<int32_t>(orvia::E_INVALIDARG))
        << "a node of no scene";
    stray->Release();
    view.DetachDocument();
}

// The remote's go-to-frame: the port gives the view's own answer (-1 for a
// kind other than S, 0 for a frame code), and none once the view has gone,
// so that the main frame answers it itself.
TEST(CanvasViewPort, TheRemotesGoToFrameIsTheViewsAnswerAndNoneWithoutTheView)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kPortCanvas);
    auto view = std::make_unique<CMfcglView>(&editor.Document());
    orvia::CCanvasViewPort port(*view);
    constexpr int32_t kFrameCodeKind = 2;
    constexpr int32_t kTimeKind = 3;
    EXPECT_EQ(port.GoToRemoteFrame(kTimeKind, 0), std::optional<int32_t>(-1));
    EXPECT_EQ(port.GoToRemoteFrame(kFrameCodeKind, -2), std::optional<int32_t>(-1));
    const bool withScene = view->GetCurrentScene() != nullptr;
    EXPECT_EQ(port.GoToRemoteFrame(kFrameCodeKind, 0), std::optional<int32_t>(withScene ? 0 : -1));
    view->DetachDocument();
    view.reset();
    EXPECT_EQ(port.GoToRemoteFrame(kFrameCodeKind, 0), std::nullopt);
}

} // namespace
