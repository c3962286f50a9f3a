// The prompt service: unattended answers and their log lines, prompts carried
// from workers to the user-interface thread, prompts closed by their openers,
// and collectors.

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/TestQtApp.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/UiThread.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orvia {
namespace {

constexpr uint32_t kLongWaitMs = 10000;

using LogLine = std::pair<int32_t, std::string>;

// A presenter that answers at once, or - when modal - stays up until its
// prompt is dismissed, the way a message box on screen does.
class FakePresenter final : public PromptPresenter
{
public:
    int32_t answer = IDOK;
    bool modal = false;
    ThreadEvent shown;

    int32_t Present(const PromptRecord& prompt) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_presented.push_back(prompt);
            m_onUiThread = m_onUiThread && UiThread::IsUiThread();
            m_activeWhileShown = PromptService::PromptActive();
        }
        shown.Set();
        if (!modal)
            return answer;
        WaitPumping([&] { return Dismissed(prompt.id).has_value(); }, kLongWaitMs);
        return Dismissed(prompt.id).value_or(0);
    }

    void Dismiss(uint64_t promptId, int32_t dismissAnswer) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_dismissed[promptId] = dismissAnswer;
    }

    std::optional<int32_t> Dismissed(uint64_t id) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_dismissed.find(id);
        return found == m_dismissed.end() ? std::nullopt : std::optional<int32_t>(found->second);
    }
    std::vector<PromptRecord> Presented() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_presented;
    }
    bool AllOnUiThread() const { return m_onUiThread; }
    int32_t ActiveWhileShown() const { return m_activeWhileShown; }

private:
    mutable std::mutex m_lock;
    std::vector<PromptRecord> m_presented;
    std::map<uint64_t, int32_t> m_dismissed;
    bool m_onUiThread = true;
    int32_t m_activeWhileShown = 0;
};

class PromptServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureUiThread();
        m_service = PromptService::Create();
        m_service->SetLogSink([this](int32_t level, const std::string& line) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.emplace_back(level, line);
        });
        m_service->SetStatusHook([this](const PromptRecord& record) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_statuses.push_back(record);
        });
    }

    std::vector<LogLine> Lines() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    std::vector<PromptRecord> Statuses() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_statuses;
    }
    std::shared_ptr<FakePresenter> InstallPresenter()
    {
        auto presenter = std::make_shared<FakePresenter>();
        m_service->SetPresenter(presenter);
        return presenter;
    }
    static PromptRequest Request(const char* text, PromptButtons buttons, PromptIcon icon = PromptIcon::None,
                                 int32_t defaultAnswer = 0)
    {
        PromptRequest request;
        request.text = QString::fromUtf8(text);
        request.buttons = buttons;
        request.icon = icon;
        request.defaultAnswer = defaultAnswer;
        return request;
    }

    std::shared_ptr<PromptService> m_service;

private:
    mutable std::mutex m_lock;
    std::vector<LogLine> m_lines;
    std::vector<PromptRecord> m_statuses;
};

TEST_F(PromptServiceTest, HeadlessAnswersTheUnattendedAnswerOfEachButtonSet)
{
    auto presenter = InstallPresenter();
    m_service->SetHeadless(true);
    struct Case
    {
        PromptButtons buttons;
        int32_t defaultAnswer;
        int32_t expected;
    };
    const Case cases[] = {
        {PromptButtons::OK, 0, IDOK},
        {PromptButtons::OKCancel, 0, IDCANCEL},
        {PromptButtons::OKCancel, IDOK, IDOK},
        {PromptButtons::YesNo, 0, IDNO},
        {PromptButtons::YesNo, IDYES, IDYES},
        {PromptButtons::YesNoCancel, 0, IDCANCEL},
        {PromptButtons::RetryCancel, 0, IDCANCEL},
        {PromptButtons::AbortRetryIgnore, 0, IDABORT},
        {PromptButtons::AbortRetryIgnore, IDIGNORE, IDIGNORE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_service->Prompt(Request("Question", c.buttons, PromptIcon::None, c.defaultAnswer)), c.expected)
            << "buttons " << static_cast<int>(c.buttons);
    }
    EXPECT_TRUE(presenter->Presented().empty());
    EXPECT_TRUE(m_service->OpenPrompts().empty());
}

TEST_F(PromptServiceTest, EveryPromptIsLoggedWithItsTextAndAnswerAndReportedToTheStatusHook)
{
    m_service->SetHeadless(true);
    m_service->Prompt(Request("Could not create object!\nno memory", PromptButtons::OK, PromptIcon::Warning));
    PromptRequest withCaption = Request("Font Arial is not available\n", PromptButtons::OKCancel, PromptIcon::Error);
    withCaption.caption = QStringLiteral("Import");
    m_service->Prompt(withCaption);
    m_service->Prompt(Request("Embed image in \"text\"?", PromptButtons::YesNoCancel, PromptIcon::Question, IDYES));
    m_service->Prompt(Request("Animation Ready. Continue?", PromptButtons::OK));

    const std::vector<LogLine> expected = {
        {7, "Could not create object!\nno memory"},
        {1, "Prompt OK'd"},
        {15, "Import: Font Arial is not available\n"},
        {3, "Prompt Canceled"},
        {1, "Embed image in \"text\"?"},
        {1, "Prompt result 6"},
        {3, "Animation Ready. Continue?"},
        {1, "Prompt OK'd"},
    };
    EXPECT_EQ(Lines(), expected);

    const std::vector<PromptRecord> statuses = Statuses();
    ASSERT_EQ(statuses.size(), 4u);
    const int32_t kinds[] = {3, 4, 1, 2};
    for (size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(statuses[i].statusKind, kinds[i]) << i;
        EXPECT_EQ(statuses[i].answer, 0) << "the status event goes out before the answer";
        EXPECT_EQ(statuses[i].openerThreadId, CurrentThreadId());
    }
    EXPECT_EQ(statuses[3].shownIcon, PromptIcon::Warning);
}

TEST_F(PromptServiceTest, SuppressedPromptAnswersAtOnceAndShowsTheSuppressedText)
{
    auto presenter = InstallPresenter();
    m_service->SetSuppressed(true);
    std::vector<std::pair<QString, bool>> texts;
    m_service->SetSuppressedTextHook([&](const QString& text, bool onUi) { texts.emplace_back(text, onUi); });

    EXPECT_EQ(m_service->Prompt(Request("Overwrite?", PromptButtons::YesNo)), IDNO);
    WorkerThread worker("Suppressed");
    ASSERT_TRUE(worker.Start());
    int32_t fromWorker = 0;
    ASSERT_TRUE(worker.Invoke([&] { fromWorker = m_service->Prompt(Request("Retry?", PromptButtons::RetryCancel)); },
                              kLongWaitMs));
    EXPECT_EQ(fromWorker, IDCANCEL);

    EXPECT_TRUE(presenter->Presented().empty());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, QStringLiteral("Prompt suppressed: Overwrite?"));
    EXPECT_TRUE(texts[0].second);
    EXPECT_EQ(texts[1].first, QStringLiteral("Prompt suppressed: Retry?"));
    EXPECT_FALSE(texts[1].second);

    m_service->SetSuppressed(false);
    presenter->answer = IDOK; // not a button of Yes/No, as a box closed by its frame
    EXPECT_EQ(m_service->Prompt(Request("Overwrite?", PromptButtons::YesNo)), IDNO)
        << "a presenter answer that is not one of the buttons counts as the cancelling key";
}

TEST_F(PromptServiceTest, WithoutPresenterThePromptGetsItsUnattendedAnswer)
{
    PromptHandle handle = m_service->Open(Request("Error on Play", PromptButtons::OKCancel, PromptIcon::Error));
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_EQ(handle.Answer(), IDCANCEL);
    EXPECT_EQ(handle.Record().outcome, PromptOutcome::NoPresenter);
}

TEST_F(PromptServiceTest, PromptOnTheUiThreadIsShownThereAtOnce)
{
    auto presenter = InstallPresenter();
    presenter->answer = IDRETRY;
    EXPECT_EQ(m_service->Prompt(Request("Disk busy", PromptButtons::RetryCancel)), IDRETRY);
    ASSERT_EQ(presenter->Presented().size(), 1u);
    EXPECT_TRUE(presenter->AllOnUiThread());
    EXPECT_EQ(presenter->ActiveWhileShown(), 1);
    EXPECT_EQ(PromptService::PromptActive(), 0);
}

TEST_F(PromptServiceTest, PromptFromAWorkerIsAnsweredOnTheUiThread)
{
    auto presenter = InstallPresenter();
    presenter->answer = IDYES;
    WorkerThread worker("Asker");
    ASSERT_TRUE(worker.Start());
    std::atomic<int32_t> answer{0};
    ThreadEvent answered;
    ASSERT_TRUE(worker.Post([&] {
        answer = m_service->Prompt(Request("Replace the message on air?", PromptButtons::YesNo));
        answered.Set();
    }));
    // The user-interface thread waits for the worker the only safe way: pumping.
    ASSERT_TRUE(WaitPumping(answered, kLongWaitMs));
    EXPECT_EQ(answer.load(), IDYES);
    const std::vector<PromptRecord> presented = presenter->Presented();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(presenter->AllOnUiThread());
    EXPECT_EQ(presented[0].openerThreadId, worker.ThreadId());
    EXPECT_EQ(presented[0].shownIcon, PromptIcon::Question);
    EXPECT_EQ(Lines().back(), (LogLine{1, "Prompt result 6"}));
}

TEST_F(PromptServiceTest, OpenerClosesItsPromptWhileItIsShown)
{
    auto presenter = InstallPresenter();
    presenter->modal = true;
    WorkerThread player("Player");
    ASSERT_TRUE(player.Start());
    std::atomic<int32_t> answer{0};
    std::atomic<uint64_t> id{0};
    ThreadEvent finished;
    ASSERT_TRUE(player.Post([&] {
        PromptHandle handle = m_service->Open(Request("Animation Ready. Continue?", PromptButtons::OKCancel));
        id = handle.Id();
        presenter->shown.Wait(kLongWaitMs);
        EXPECT_TRUE(handle.Close(IDCANCEL));
        answer = handle.Wait(kLongWaitMs);
        EXPECT_FALSE(handle.Close(IDOK)) << "answered already";
        finished.Set();
    }));
    ASSERT_TRUE(WaitPumping(finished, kLongWaitMs));
    EXPECT_EQ(answer.load(), IDCANCEL);
    EXPECT_EQ(presenter->Dismissed(id.load()), IDCANCEL);
    EXPECT_TRUE(m_service->OpenPrompts().empty());
}

TEST_F(PromptServiceTest, PromptClosedBeforeItIsShownIsNeverShown)
{
    auto presenter = InstallPresenter();
    PromptHandle handle = m_service->Open(Request("Abort the play?", PromptButtons::YesNo));
    EXPECT_TRUE(handle.IsOpen());
    ASSERT_EQ(m_service->OpenPrompts().size(), 1u);
    EXPECT_TRUE(handle.Close(IDYES));
    PumpMessages(); // the show message, which must now do nothing
    EXPECT_EQ(handle.Answer(), IDYES);
    EXPECT_EQ(handle.Record().outcome, PromptOutcome::ClosedByOpener);
    EXPECT_TRUE(presenter->Presented().empty());
}

TEST_F(PromptServiceTest, ClosingAThreadsPromptsAnswersThemWithTheCancellingKey)
{
    auto presenter = InstallPresenter();
    presenter->modal = true;
    WorkerThread player("PlayThread");
    WorkerThread aborter("Aborter");
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(aborter.Start());
    std::atomic<int32_t> answer{0};
    std::atomic<size_t> closed{0};
    ThreadEvent finished;
    ThreadEvent aborted;
    const int32_t playerId = player.ThreadId();
    ASSERT_TRUE(player.Post([&] {
        answer = m_service->Prompt(Request("Error on Play", PromptButtons::OKCancel, PromptIcon::Error));
        finished.Set();
    }));
    ASSERT_TRUE(aborter.Post([&] {
        presenter->shown.Wait(kLongWaitMs);
        closed = m_service->CloseThreadPrompts(playerId);
        aborted.Set();
    }));
    // The player's prompt returns as soon as it is closed, which can be
    // before CloseThreadPrompts has returned its count: wait for both.
    ASSERT_TRUE(WaitPumping(finished, kLongWaitMs));
    ASSERT_TRUE(WaitPumping(aborted, kLongWaitMs));
    EXPECT_EQ(closed.load(), 1u);
    EXPECT_EQ(answer.load(), IDCANCEL);
}

TEST_F(PromptServiceTest, CollectorReceivesPromptsInOrderInsteadOfShowingThem)
{
    auto presenter = InstallPresenter();
    PromptCollector collector;
    EXPECT_EQ(m_service->Prompt(Request("first", PromptButtons::OK)), IDOK);
    EXPECT_EQ(m_service->Prompt(Request("second", PromptButtons::YesNo, PromptIcon::Question, IDYES)), IDYES);
    {
        PromptCollector inner;
        m_service->Prompt(Request("inner", PromptButtons::OK));
        EXPECT_EQ(inner.Count(), 1u);
    }
    m_service->Prompt(Request("third", PromptButtons::OKCancel));

    const std::vector<PromptRecord> records = collector.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, QStringLiteral("first"));
    EXPECT_EQ(records[1].text, QStringLiteral("second"));
    EXPECT_EQ(records[1].answer, IDYES);
    EXPECT_EQ(records[2].text, QStringLiteral("third"));
    EXPECT_EQ(records[2].answer, IDCANCEL);
    for (const PromptRecord& record : records)
        EXPECT_EQ(record.outcome, PromptOutcome::Collected);
    EXPECT_TRUE(presenter->Presented().empty());
}

TEST_F(PromptServiceTest, ThreadCollectorSeesOnlyItsThreadProcessCollectorSeesAll)
{
    m_service->SetHeadless(true);
    PromptCollector mine(PromptCollector::Scope::CallingThread);
    WorkerThread loader("Loader");
    ASSERT_TRUE(loader.Start());
    ASSERT_TRUE(loader.Invoke([&] { m_service->Prompt(Request("from the loader", PromptButtons::OK)); }, kLongWaitMs));
    EXPECT_EQ(mine.Count(), 0u);

    PromptCollector everyone(PromptCollector::Scope::Process);
    ASSERT_TRUE(loader.Invoke([&] { m_service->Prompt(Request("again", PromptButtons::OK)); }, kLongWaitMs));
    m_service->Prompt(Request("mine", PromptButtons::OK));
    ASSERT_EQ(everyone.Count(), 1u);
    EXPECT_EQ(everyone.Records()[0].text, QStringLiteral("again"));
    ASSERT_EQ(mine.Count(), 1u) << "the thread's own collector comes first";
    EXPECT_EQ(mine.Records()[0].text, QStringLiteral("mine"));
}

TEST_F(PromptServiceTest, DefaultAnswerThatIsNotAButtonIsReplacedAndLogged)
{
    m_service->SetHeadless(true);
    EXPECT_EQ(m_service->Prompt(Request("Save changes?", PromptButtons::OKCancel, PromptIcon::None, IDYES)), IDCANCEL);
    const std::vector<LogLine> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().first, 7);
    EXPECT_NE(lines.front().second.find("not one of its buttons"), std::string::npos);
}

} // namespace
} // namespace orvia

namespace orvia {
namespace {

// A prompt with a check box: the presenter reports the ticked box beside its
// answer; a box that was not asked for, or a prompt nobody saw, stays clear.
TEST_F(PromptServiceTest, ACheckBoxComesBackTickedOnlyWhenShownAndTicked)
{
    auto presenter = InstallPresenter();
    presenter->answer = IDNO | kPromptCheckBoxTicked;
    PromptRequest request = Request("Move it?", PromptButtons::YesNo);
    request.checkBoxText = QStringLiteral("&Don't show again");
    const PromptReply ticked = m_service->Ask(request);
    EXPECT_EQ(ticked.answer, IDNO);
    EXPECT_TRUE(ticked.checkBoxTicked);
    ASSERT_FALSE(presenter->Presented().empty());
    EXPECT_EQ(presenter->Presented().back().checkBoxText, QStringLiteral("&Don't show again"));

    presenter->answer = IDYES;
    EXPECT_FALSE(m_service->Ask(request).checkBoxTicked);

    PromptRequest plain = Request("Move it?", PromptButtons::YesNo);
    presenter->answer = IDYES | kPromptCheckBoxTicked;
    const PromptReply withoutBox = m_service->Ask(plain);
    EXPECT_EQ(withoutBox.answer, IDYES);
    EXPECT_FALSE(withoutBox.checkBoxTicked);

    m_service->SetHeadless(true);
    request.defaultAnswer = IDNO;
    const PromptReply unattended = m_service->Ask(request);
    EXPECT_EQ(unattended.answer, IDNO);
    EXPECT_FALSE(unattended.checkBoxTicked);
}

} // namespace
} // namespace orvia
