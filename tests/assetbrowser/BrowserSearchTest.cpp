// The browser's search windows and "Go To Message": the date rule, the rows
// turned into criteria (refine, new, reset, a window opened again), the
// go-to number, and a title search through a browser frame's command.

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/search/BrowserFrameCommands.h"
#include "assetbrowser/search/BrowserSearchDlg.h"
#include "assetbrowser/search/MoveToMessageDialog.h"
#include "assetdb/SearchCriteria.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptCollector.h"
#include "BrowserDocFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CBrowserSearchDlg;
using orvia::assetdb::CBrowserSearchCriteria;
using orvia::assetdb::CriteriaFieldType;

constexpr int kTitleRow = 1;
constexpr int kDateRow = 5;
constexpr int kMust = 1;

struct DateCase
{
    const char* typed;
    const char* normalised; // null: refused
};

class BrowserSearch : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    void TearDown() override
    {
        if (m_dialog)
            delete m_dialog.data();
    }
    CBrowserSearchDlg* Open()
    {
        m_dialog = CBrowserSearchDlg::Open(CBrowserSearchDlg::Kind::Messages, nullptr, &m_criteria, [this] { ++m_runs; },
                                           [this] { ++m_closed; });
        return m_dialog;
    }

    CBrowserSearchCriteria m_criteria;
    QPointer<CBrowserSearchDlg> m_dialog;
    int m_runs = 0;
    int m_closed = 0;
};

TEST_F(BrowserSearch, DatesAreNormalisedToFourDigitYearsOrRefused)
{
    const DateCase cases[] = {
        {"1/2/5", "1/2/2005"},      {"12/31/99", "12/31/1999"}, {" 3/4/2050 ", "3/4/2050"},
        {"6/7/51", "6/7/1951"},     {"6/7/50", "6/7/2050"},     {"2/30/2010", nullptr},
        {"1/a/2000", nullptr},      {"1/2000", nullptr},        {"1//5", nullptr},
        {"/1/5", nullptr},
    };
    for (const DateCase& date : cases) {
        orvia::PromptCollector prompts;
        QString text = QString::fromLatin1(date.typed);
        const bool valid = CBrowserSearchDlg::ValidateDate(&text);
        EXPECT_EQ(valid, date.normalised != nullptr) << date.typed;
        if (date.normalised) {
            EXPECT_EQ(text, QString::fromLatin1(date.normalised)) << date.typed;
            EXPECT_EQ(prompts.Count(), 0u);
        } else {
            ASSERT_EQ(prompts.Count(), 1u) << date.typed;
            EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Invalid Date"));
        }
    }
}

TEST_F(BrowserSearch, RefineAddsToTheCriteriaAndNewSearchReplacesThem)
{
    CBrowserSearchDlg* dialog = Open();
    ASSERT_EQ(dialog->RowCount(), 6);
    dialog->SetRowText(kTitleRow, QStringLiteral("Weather"));
    dialog->SetRowChoice(kTitleRow, kMust);
    dialog->OnRefineSearch();
    ASSERT_EQ(m_criteria.items.size(), 6u);
    EXPECT_EQ(m_criteria.items[kTitleRow].column, QStringLiteral("Title"));
    EXPECT_EQ(m_criteria.items[kTitleRow].value, QStringLiteral("Weather"));
    EXPECT_TRUE(m_criteria.items[kTitleRow].must);
    EXPECT_EQ(m_criteria.items[kDateRow].fieldType, CriteriaFieldType::Date);
    EXPECT_TRUE(m_criteria.items[kDateRow].value.isEmpty()) << "Before with no dates: an empty date item";
    dialog->OnRefineSearch();
    EXPECT_EQ(m_criteria.items.size(), 12u);
    dialog->OnNewSearch();
    EXPECT_EQ(m_criteria.items.size(), 6u);
    EXPECT_EQ(m_runs, 3);
}

TEST_F(BrowserSearch, BetweenNeedsBothDatesAndAnInvalidDateSearchesNothing)
{
    CBrowserSearchDlg* dialog = Open();
    dialog->OnRefineSearch();
    ASSERT_EQ(m_criteria.items.size(), 6u);
    dialog->SetDateMode(CBrowserSearchDlg::DateChoice::Between);
    dialog->SetRowText(kDateRow, QStringLiteral("1/2/5"));
    {
        orvia::PromptCollector prompts;
        dialog->OnRefineSearch();
        EXPECT_EQ(prompts.Count(), 1u);
    }
    EXPECT_TRUE(m_criteria.items.empty()) << "the whole list is emptied";
    EXPECT_EQ(m_runs, 1);
    dialog->SetSecondDate(QStringLiteral("12/31/99"));
    dialog->OnNewSearch();
    ASSERT_EQ(m_criteria.items.size(), 6u);
    EXPECT_EQ(m_criteria.items[kDateRow].value, QStringLiteral("Between1/2/2005~12/31/1999"));
    EXPECT_EQ(dialog->RowText(kDateRow), QStringLiteral("1/2/2005")) << "written back normalised";
}

TEST_F(BrowserSearch, ResetKeepsTheDateModeAndAReopenedWindowShowsTheCriteria)
{
    CBrowserSearchDlg* dialog = Open();
    dialog->SetRowText(kTitleRow, QStringLiteral("News"));
    dialog->SetRowChoice(kTitleRow, kMust);
    dialog->SetDateMode(CBrowserSearchDlg::DateChoice::Between);
    dialog->SetRowText(kDateRow, QStringLiteral("1/1/2020"));
    dialog->SetSecondDate(QStringLiteral("2/1/2020"));
    dialog->OnNewSearch();
    dialog->close();
    QApplication::processEvents();
    EXPECT_FALSE(m_dialog) << "the window deletes itself";
    EXPECT_EQ(m_closed, 1);

    dialog = Open();
    EXPECT_EQ(dialog->RowText(kTitleRow), QStringLiteral("News"));
    EXPECT_EQ(dialog->RowChoice(kTitleRow), kMust);
    EXPECT_EQ(dialog->DateMode(), CBrowserSearchDlg::DateChoice::Between);
    EXPECT_EQ(dialog->RowText(kDateRow), QStringLiteral("1/1/2020"));
    EXPECT_EQ(dialog->SecondDate(), QStringLiteral("2/1/2020"));
    dialog->OnResetSearch();
    EXPECT_TRUE(m_criteria.items.empty());
    EXPECT_TRUE(dialog->RowText(kTitleRow).isEmpty());
    EXPECT_EQ(dialog->RowChoice(kTitleRow), 0);
    EXPECT_EQ(dialog->DateMode(), CBrowserSearchDlg::DateChoice::Between);
}

TEST_F(BrowserSearch, GoToTakesTheLeadingDigitsAndStaysOpenForAMissingNumber)
{
    EXPECT_EQ(orvia::assetbrowser::CMoveToMessageDialog::LeadingMessageNumber(QStringLiteral("12ab")), 12);
    EXPECT_EQ(orvia::assetbrowser::CMoveToMessageDialog::LeadingMessageNumber(QStringLiteral("ab")), 0);
    std::vector<int32_t> asked;
    orvia::assetbrowser::CMoveToMessageDialog dialog(nullptr, [&asked](int32_t number) {
        asked.push_back(number);
        return number == 12;
    });
    dialog.NumberEdit()->setText(QStringLiteral("5"));
    {
        orvia::PromptCollector prompts;
        dialog.accept();
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Message 5 cannot be found in the database"));
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    dialog.NumberEdit()->setText(QStringLiteral("12ab"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.MessageNumber(), 12);
    EXPECT_EQ(asked, (std::vector<int32_t>{5, 12}));
}

class BrowserSearchFrame : public orvia::test::CBrowserDocFixture
{
};

TEST_F(BrowserSearchFrame, ATitleSearchFromTheFramesCommandFindsMessage42)
{
    StoreMessages(50);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    orvia::assetbrowser::CBrowserFrame frame(std::move(document), QString());
    orvia::assetbrowser::AttachBrowserFrameCommands(frame);
    frame.ShowKind(orvia::assetbrowser::kAssetMessages);
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SEARCH));
    auto* dialog = frame.findChild<CBrowserSearchDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->SetRowText(kTitleRow, QStringLiteral("Message 042"));
    dialog->SetRowChoice(kTitleRow, kMust);
    dialog->OnNewSearch();
    const auto& page = frame.Document()->Messages();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.front().messageNumber, 42);
    // The command again brings the same window forward.
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SEARCH));
    EXPECT_EQ(frame.findChildren<CBrowserSearchDlg*>().size(), 1);
}

} // namespace
