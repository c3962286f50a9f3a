// The message boxes of the program with a display: prompts asked through the
// prompt service show as boxes on top of every window, the button the
// operator presses is the answer (Escape the set's cancelling one), the
// canvas view's render context is lent out while a box is up, an opener can
// close its box, and the "Animation Ready" prompt opens where it was last
// closed unless that place would leave the screen.

#include "ui/MessageBoxPresenter.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvia::ui::CMessageBoxPresenter;

class MessageBoxPresenter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("PromptPosition"));
        m_service = orvia::PromptService::Create();
        m_service->SetLogSink([this](int32_t, const std::string& line) { m_lines.push_back(line); });
        m_service->SetStatusHook([this](const orvia::PromptRecord& record) { m_kinds.push_back(record.statusKind); });
    }

    // Installs a presenter whose operator does `act` on the box once it runs.
    void Install(std::function<void(QMessageBox&)> act, CMessageBoxPresenter::ContextLender lender = {})
    {
        m_presenter = std::make_shared<CMessageBoxPresenter>(nullptr, std::move(lender));
        m_presenter->SetShownHook([this, act](QMessageBox& box, const orvia::PromptRecord& record) {
            m_shownIds.push_back(record.id);
            m_topmost = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            QMessageBox* shown = &box;
            QTimer::singleShot(0, shown, [shown, act] { act(*shown); });
        });
        m_service->SetPresenter(m_presenter);
    }

    int32_t Ask(const char* text, uint32_t type)
    {
        return m_service->Prompt(orvia::PromptRequest::FromType(QString::fromUtf8(text), type));
    }

    static void Press(QMessageBox& box, QMessageBox::StandardButton button)
    {
        ASSERT_NE(box.button(button), nullptr);
        box.button(button)->click();
    }

    std::shared_ptr<orvia::PromptService> m_service;
    std::shared_ptr<CMessageBoxPresenter> m_presenter;
    std::vector<std::string> m_lines;
    std::vector<int32_t> m_kinds;
    std::vector<uint64_t> m_shownIds;
    bool m_topmost = false;
};

TEST_F(MessageBoxPresenter, TheButtonPressedIsTheAnswerAndTheBoxStaysOnTop)
{
    Install([](QMessageBox& box) { Press(box, QMessageBox::No); });
    EXPECT_EQ(Ask("Save changes?", orvia::MB_YESNOCANCEL | orvia::MB_ICONQUESTION), orvia::IDNO);
    EXPECT_TRUE(m_topmost);
    ASSERT_EQ(m_kinds.size(), 1u);
    EXPECT_EQ(m_kinds[0], 1);
    ASSERT_FALSE(m_lines.empty());
    EXPECT_EQ(m_lines.front(), "Save changes?");
    EXPECT_EQ(m_lines.back(), "Prompt result 7");
}

TEST_F(MessageBoxPresenter, EscapeGivesTheCancellingAnswerOfEachButtonSet)
{
    struct Case
    {
        uint32_t type;
        int32_t answer;
        const char* line;
    };
    const Case cases[] = {
        {orvia::MB_OK, orvia::IDOK, "Prompt OK'd"},
        {orvia::MB_OKCANCEL, orvia::IDCANCEL, "Prompt Canceled"},
        {orvia::MB_YESNO, orvia::IDNO, "Prompt result 7"},
        {orvia::MB_ABORTRETRYIGNORE, orvia::IDABORT, "Prompt result 3"},
        {orvia::MB_RETRYCANCEL, orvia::IDCANCEL, "Prompt Canceled"},
    };
    Install([](QMessageBox& box) { box.reject(); });
    for (const Case& c : cases) {
        m_lines.clear();
        EXPECT_EQ(Ask("Go on?", c.type), c.answer) << c.type;
        ASSERT_FALSE(m_lines.empty());
        EXPECT_EQ(m_lines.back(), c.line) << c.type;
    }
}

TEST_F(MessageBoxPresenter, TheCanvasContextIsLentWhileTheBoxIsUp)
{
    std::vector<std::string> steps;
    CMessageBoxPresenter::ContextLender lender;
    lender.release = [&steps] {
        steps.push_back("release");
        return true;
    };
    lender.restore = [&steps] { steps.push_back("restore"); };
    Install(
        [&steps](QMessageBox& box) {
            steps.push_back("box");
            Press(box, QMessageBox::Ok);
        },
        std::move(lender));
    EXPECT_EQ(Ask("Rendered", orvia::MB_OK), orvia::IDOK);
    EXPECT_EQ(steps, (std::vector<std::string>{"release", "box", "restore"}));
}

TEST_F(MessageBoxPresenter, AContextThatWasNotCurrentIsNotMadeCurrentAfterTheBox)
{
    int restored = 0;
    CMessageBoxPresenter::ContextLender lender;
    lender.release = [] { return false; };
    lender.restore = [&restored] { ++restored; };
    Install([](QMessageBox& box) { Press(box, QMessageBox::Ok); }, std::move(lender));
    Ask("No context", orvia::MB_OK);
    EXPECT_EQ(restored, 0);
}

TEST_F(MessageBoxPresenter, AnOpenerClosesItsBoxWithItsOwnAnswer)
{
    Install([this](QMessageBox&) { m_presenter->Dismiss(m_shownIds.back(), orvia::IDRETRY); });
    EXPECT_EQ(Ask("Waiting for the play", orvia::MB_RETRYCANCEL), orvia::IDRETRY);
}

TEST_F(MessageBoxPresenter, ATickedCheckBoxIsAddedToTheAnswer)
{
    Install([](QMessageBox& box) {
        ASSERT_NE(box.checkBox(), nullptr);
        box.checkBox()->setChecked(true);
        Press(box, QMessageBox::Yes);
    });
    orvia::PromptRequest request = orvia::PromptRequest::FromType(QStringLiteral("Replace?"), orvia::MB_YESNO);
    request.checkBoxText = QStringLiteral("&Don't show again");
    const orvia::PromptReply reply = m_service->Ask(request);
    EXPECT_EQ(reply.answer, orvia::IDYES);
    EXPECT_TRUE(reply.checkBoxTicked);
}

TEST_F(MessageBoxPresenter, TheAnimationReadyPromptOpensWhereItWasLastClosed)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("X"), 100);
    store.WriteProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("Y"), 50);
    QPoint opened;
    Install([&opened](QMessageBox& box) {
        opened = box.pos();
        box.move(130, 70);
        Press(box, QMessageBox::Ok);
    });
    Ask("Animation Ready", orvia::MB_OK);
    EXPECT_EQ(opened, QPoint(100, 50));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("X"), 0), 130);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("Y"), 0), 70);
}

TEST_F(MessageBoxPresenter, APlaceOffTheScreenIsIgnored)
{
    const QRect screen(0, 0, 800, 600);
    const QSize size(300, 120);
    const QPoint own(250, 240);
    struct Case
    {
        int x;
        int y;
        QPoint expected;
    };
    const Case cases[] = {
        {100, 50, QPoint(100, 50)}, {-5, 50, own},   {100, -1, own},
        {500, 50, own},             {100, 480, own}, {499, 479, QPoint(499, 479)},
    };
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (const Case& c : cases) {
        store.WriteProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("X"), c.x);
        store.WriteProfileInt(QStringLiteral("PromptPosition"), QStringLiteral("Y"), c.y);
        EXPECT_EQ(CMessageBoxPresenter::RememberedPosition(own, size, screen), c.expected) << c.x << "," << c.y;
    }
    store.DeleteKey(QStringLiteral("PromptPosition"));
    EXPECT_EQ(CMessageBoxPresenter::RememberedPosition(own, size, screen), own);
}

TEST_F(MessageBoxPresenter, OtherPromptsLeaveTheRememberedPlaceAlone)
{
    Install([](QMessageBox& box) {
        box.move(10, 10);
        Press(box, QMessageBox::Ok);
    });
    Ask("Message saved", orvia::MB_OK);
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("PromptPosition")));
}

} // namespace
