// The canvas view's frame: its four bars, their show/hide commands reached
// through the main window, the number field's width rule, the bars' saved
// state, the bar buttons that go to the canvas view, and the document's say
// in the frame's close.

#include "ui/ChildFrame.h"

#include "document/CurrentTime.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include "EditorTestSupport.h"

#include "platform/egl/EglContext.h"
#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChildFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "ChildToolBar", "Playout"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<orvia::CMainFrame>();
    }

    std::unique_ptr<CMainFrameWnd> MakeWindow()
    {
        auto window = std::make_unique<CMainFrameWnd>(*m_core);
        EXPECT_TRUE(window->OnCreate());
        window->AddCanvasView(new CMfcglView(nullptr));
        return window;
    }

    std::unique_ptr<orvia::CMainFrame> m_core;
};

TEST_F(ChildFrameTest, TheCanvasShowsInItsFrameWithTheFourBars)
{
    auto window = MakeWindow();
    CChildFrame* frame = window->GetChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->View(), window->GetCanvasView());
    EXPECT_EQ(window->GetCanvasView()->FrameWindow(), window->GetCanvasFrame());
    const struct
    {
        uint32_t id;
        const char* title;
        bool shown;
    } bars[] = {{orvia::cmd::ID_VIEW_TRANSPORT_BAR, "Transport Control", true},
                {orvia::cmd::ID_VIEW_MESSAGE_NUMBER_BAR, "Message Number", true},
                {orvia::cmd::ID_VIEW_VIEW_ANGLE_BAR, "Reset Scroll Position", true},
                {orvia::cmd::ID_VIEW_READ_EFFECTS_BAR, "Read FX", false}};
    for (const auto& bar : bars) {
        QToolBar* made = frame->GetBar(bar.id);
        ASSERT_NE(made, nullptr) << bar.id;
        EXPECT_EQ(made->windowTitle(), QString::fromLatin1(bar.title));
        EXPECT_EQ(frame->IsBarChecked(bar.id), std::optional<bool>(bar.shown)) << bar.id;
    }
    EXPECT_FALSE(frame->IsBarChecked(33083).has_value());
}

TEST_F(ChildFrameTest, TheBarCommandsOfTheMainWindowShowAndHideTheBars)
{
    auto window = MakeWindow();
    CChildFrame* frame = window->GetChildFrame();
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR));
    EXPECT_EQ(frame->IsBarChecked(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR), std::optional<bool>(true));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_VIEW_TRANSPORT_BAR));
    EXPECT_EQ(frame->IsBarChecked(orvia::cmd::ID_VIEW_TRANSPORT_BAR), std::optional<bool>(false));
    EXPECT_TRUE(window->GetForwardedCommands().empty()) << "the bars' commands are the frame's";

    // The state is saved as the frame goes and comes back with the next one.
    window.reset();
    EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().GetBinary(QStringLiteral("ChildToolBar"), QStringLiteral("State")).has_value());
    window = MakeWindow();
    EXPECT_EQ(window->GetChildFrame()->IsBarChecked(orvia::cmd::ID_VIEW_TRANSPORT_BAR), std::optional<bool>(false));
    EXPECT_EQ(window->GetChildFrame()->IsBarChecked(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR), std::optional<bool>(true));
}

TEST_F(ChildFrameTest, ADamagedSavedStateLeavesTheBarsAsMade)
{
    orvia::ServiceOrDefault<CRegistryStore>().CreateKey(QStringLiteral("ChildToolBar"));
    orvia::ServiceOrDefault<CRegistryStore>().SetBinary(QStringLiteral("ChildToolBar"), QStringLiteral("State"), {1, 2, 3, 4, 5});
    auto window = MakeWindow();
    EXPECT_EQ(window->GetChildFrame()->IsBarChecked(orvia::cmd::ID_VIEW_TRANSPORT_BAR), std::optional<bool>(true));
    EXPECT_EQ(window->GetChildFrame()->IsBarChecked(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR), std::optional<bool>(false));
}

TEST(ChildFrameLayout, TheNumberFieldTakesWhatIsLeftUpTo157)
{
    const struct
    {
        int remaining;
        int width;
    } cases[] = {{400, 157}, {173, 157}, {172, 156}, {100, 84}, {16, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CChildFrame::MessageNumberFieldWidth(c.remaining), c.width) << c.remaining;
}

TEST_F(ChildFrameTest, TransportButtonsGoToTheCanvasView)
{
    auto window = MakeWindow();
    QToolBar* transport = window->GetChildFrame()->GetBar(orvia::cmd::ID_VIEW_TRANSPORT_BAR);
    std::vector<uint32_t> commands;
    QAction* goToEnd = nullptr;
    for (QAction* action : transport->actions()) {
        if (!action->data().isValid())
            continue; // the frame counter
        commands.push_back(action->data().toUInt());
        goToEnd = action;
    }
    EXPECT_EQ(commands, (std::vector<uint32_t>{32910, 32912, 32911, 32905, 32909, 32907, 32906, 32908}));
    ASSERT_NE(goToEnd, nullptr);
    goToEnd->trigger();
    EXPECT_EQ(window->GetCanvasView()->GetLastCommand(), 32908u);
    EXPECT_EQ(window->GetChildFrame()->MessageNumberField()->height(), 22);
}

// A macro being recorded: the lines in order.
class RecordedTransportLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

TEST_F(ChildFrameTest, TransportStepsMoveTheCanvasFrameAndAreRecorded)
{
    CCurrentTime time;
    time.SetFramesPerSecond(29.97f);
    orvia::ScopedService<CCurrentTime> timeService(&time);
    RecordedTransportLines macro;
    orvia::ScopedService<orvia::IMacroRecorder> macroService(&macro);
    auto window = MakeWindow();
    QToolBar* transport = window->GetChildFrame()->GetBar(orvia::cmd::ID_VIEW_TRANSPORT_BAR);
    const auto button = [&](uint32_t command) {
        for (QAction* action : transport->actions()) {
            if (action->data().toUInt() == command)
                return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(time.SetAnimationLength(nullptr, 10, false, nullptr));

    struct Step
    {
        const char* what;
        uint32_t command;
        bool fromButton;
        int32_t frame;
        const char* line;
    };
    const Step steps[] = {
        {"a second back from 10 stops at 0", orvia::cmd::ID_FAST_REVERSE, true, 0, "FastReverse"},
        {"a second forward at 29.97 is 30 frames", orvia::cmd::ID_FAST_FORWARD, false, 30, "FastForward"},
        {"a frame forward", orvia::cmd::ID_NEXT_FRAME, true, 31, "FrameForward"},
        {"a frame back", orvia::cmd::ID_PREVIOUS_FRAME, false, 30, "FrameReverse"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.fromButton) {
            QAction* action = button(step.command);
            ASSERT_NE(action, nullptr);
            action->trigger();
        } else {
            EXPECT_TRUE(window->OnCommand(step.command)) << "reached from the main window";
        }
        EXPECT_EQ(time.GetCurrentFrame(), step.frame);
        ASSERT_FALSE(macro.lines.empty());
        EXPECT_EQ(macro.lines.back(),
                  QStringLiteral("ActiveCanvas.Selection.Execute(\"%1\")\r\n").arg(QLatin1String(step.line)));
    }
    EXPECT_EQ(macro.lines.size(), 4u);
    EXPECT_EQ(window->GetCanvasView()->GetLastCommand(), 0u) << "the steps are the frame's, not the view's";
}

// The frame is the canvas document's frame of its view: closing it asks the
// document, which keeps it open while a modified message's question is
// answered Cancel.
TEST_F(ChildFrameTest, TheDocumentDecidesWhetherTheCanvasFrameCloses)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::EditorCanvas editor(CS(720, 486, 9, 10, 0, 0, 29.97f));
    auto window = std::make_unique<CMainFrameWnd>(*m_core);
    ASSERT_TRUE(window->OnCreate());
    auto* view = new CMfcglView(&editor.Document());
    ASSERT_TRUE(view->OnCreate());
    window->AddCanvasView(view);
    CChildFrame* frame = window->GetChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_FALSE(frame->IsSceneFrame());

    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(false);
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDCANCEL);
    prompts.SetPresenter(answers);
    editor.Document().SetModified(true);
    EXPECT_FALSE(frame->close()) << "Cancel keeps the frame";
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("Save changes to "))) << answers->texts[0].toStdString();
    answers->answer = orvia::IDNO;
    EXPECT_TRUE(frame->close()) << "not saved, and closed";
    prompts.SetPresenter(nullptr);
    prompts.SetHeadless(true);
    view->DetachDocument();
}

} // namespace
