// The still-store search dialog: a filter loaded and made again, empty
// texts as none, the date only while its box is ticked, "C&lear", and
// Cancel leaving the caller's filter as it was.

#include "ui/clipdevices/StillStoreSearchDlg.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::stillstore::StillFilter;

class StillStoreSearch : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(StillStoreSearch, EmptyTextsBecomeNoneAndAnUntickedDateIsZero)
{
    StillFilter filter;
    filter.title = "Goal";
    filter.owner = "ed";
    CStillStoreSearchDlg dialog;
    dialog.LoadFilter(filter);
    EXPECT_EQ(dialog.Title()->text(), QStringLiteral("Goal"));
    EXPECT_EQ(dialog.Author()->text(), QStringLiteral("ed"));
    EXPECT_FALSE(dialog.DateBox()->isChecked()) << "a date of 0 opens unticked";
    dialog.Author()->clear();
    const StillFilter made = dialog.MakeFilter();
    EXPECT_EQ(made.title, std::optional<std::string>("Goal"));
    EXPECT_FALSE(made.owner.has_value()) << "an empty text is none, not an empty text";
    EXPECT_FALSE(made.category.has_value());
    EXPECT_EQ(made.date, 0);
    EXPECT_EQ(made.kind, 2);
}

TEST_F(StillStoreSearch, ATickedDateIsTheStartOfThePickedDayAndClearTakesEverythingAway)
{
    StillFilter filter;
    filter.date = QDateTime(QDate(2020, 5, 17), QTime(15, 30)).toSecsSinceEpoch();
    filter.category = "News";
    CStillStoreSearchDlg dialog;
    dialog.LoadFilter(filter);
    EXPECT_TRUE(dialog.DateBox()->isChecked());
    EXPECT_EQ(dialog.DatePicker()->date(), QDate(2020, 5, 17));
    EXPECT_EQ(dialog.MakeFilter().date, QDateTime(QDate(2020, 5, 17), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(dialog.DatePicker()->minimumDate(), QDate(1970, 1, 1));
    EXPECT_EQ(dialog.DatePicker()->maximumDate(), QDate::currentDate());

    dialog.OnClear();
    const StillFilter cleared = dialog.MakeFilter();
    EXPECT_FALSE(cleared.category.has_value());
    EXPECT_EQ(cleared.date, 0);
    EXPECT_FALSE(dialog.DatePicker()->isEnabled());
}

TEST_F(StillStoreSearch, CancelLeavesTheFilterAndOkReplacesIt)
{
    StillFilter filter;
    filter.title = "Kept";
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CStillStoreSearchDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Title()->setText(QStringLiteral("Changed"));
        dialog->reject();
    });
    EXPECT_FALSE(CStillStoreSearchDlg::EditFilter(nullptr, &filter));
    EXPECT_EQ(filter.title, std::optional<std::string>("Kept"));

    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CStillStoreSearchDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Title()->clear();
        dialog->Category()->setText(QStringLiteral("Sport"));
        dialog->accept();
    });
    EXPECT_TRUE(CStillStoreSearchDlg::EditFilter(nullptr, &filter));
    EXPECT_FALSE(filter.title.has_value());
    EXPECT_EQ(filter.category, std::optional<std::string>("Sport"));
}

} // namespace
