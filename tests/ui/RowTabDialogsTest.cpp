// The row and row-tab dialogs of a 2D text window's free row: what they
// open with, what OK writes into the row or the tab (and what it leaves),
// and the service the canvas view runs them through.

#include "ui/2DRowDialog.h"
#include "ui/2DTabDialog.h"
#include "ui/RowTabDialogs.h"

#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/elements/RowTab.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <optional>

namespace orvia::test {
namespace {

// Keys typed into the edit, as the operator types them.
void TypeKeys(QLineEdit& edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
}

class RowTabDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetApplication(); }
    CRowTabDialogs m_dialogs{nullptr};
};

TEST_F(RowTabDialogsTest, TheRowDialogShowsTheRowsJustificationAndOkWritesTheChoice)
{
    CMyElementRow row;
    struct Case
    {
        const char* what;
        int32_t before;
        int32_t click; // -1: no click
        bool confirm;
        int32_t after;
    };
    const Case cases[] = {
        {"centre to right", 2, 3, true, 3},
        {"none to left", 0, 1, true, 1},
        {"cancelled", 2, 3, false, 2},
        {"a full row without a click keeps it", 4, -1, true, 4},
        {"a full row made centred", 4, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row.SetJustification(c.before);
        int32_t shown = -2;
        m_dialogs.SetRowAnswer([&](C2DRowDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Row Properties"));
            shown = dialog.GetJustification();
            if (c.click >= 0)
                dialog.ChoiceButton(c.click)->click();
            return c.confirm;
        });
        EXPECT_EQ(m_dialogs.EditRow(row), c.confirm);
        EXPECT_EQ(shown, c.before < C2DRowDialog::kChoices ? c.before : -1);
        EXPECT_EQ(row.Justification(), c.after);
    }
}

TEST_F(RowTabDialogsTest, TheTabDialogWritesItsValuesAndTheXPositionOnlyWhenEdited)
{
    CRowTab tab;
    tab.x = 120;
    tab.justification = CRowTab::kTabLeft;
    tab.column = 3;
    tab.autoErase = 0;
    m_dialogs.SetTabAnswer([](C2DTabDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Row Tabs Properties"));
        EXPECT_TRUE(dialog.ChoiceButton(CRowTab::kTabLeft)->isChecked());
        EXPECT_EQ(dialog.ColumnEdit()->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog.XPositionEdit()->text(), QStringLiteral("120"));
        dialog.ChoiceButton(CRowTab::kTabDecimal)->click();
        dialog.AutoEraseBox()->setChecked(true);
        dialog.ColumnEdit()->setText(QStringLiteral(" 7 columns"));
        // Shown differently, but not edited by the operator: kept.
        dialog.XPositionEdit()->setText(QStringLiteral("999"));
        return true;
    });
    ASSERT_TRUE(m_dialogs.EditRowTab(tab));
    EXPECT_EQ(tab.justification, CRowTab::kTabDecimal);
    EXPECT_EQ(tab.autoErase, 1);
    EXPECT_EQ(tab.column, 7);
    EXPECT_EQ(tab.x, 120);

    // Typed by the operator: taken; a column without a number keeps its value.
    m_dialogs.SetTabAnswer([](C2DTabDialog& dialog) {
        EXPECT_FALSE(dialog.IsXPositionEdited()) << "a new opening starts untouched";
        dialog.XPositionEdit()->selectAll();
        TypeKeys(*dialog.XPositionEdit(), QStringLiteral("45678"));
        EXPECT_EQ(dialog.XPositionEdit()->text(), QStringLiteral("4567")) << "four characters at most";
        dialog.ColumnEdit()->setText(QStringLiteral("none"));
        return true;
    });
    ASSERT_TRUE(m_dialogs.EditRowTab(tab));
    EXPECT_EQ(tab.x, 4567);
    EXPECT_EQ(tab.column, 7);

    // Cancelled: nothing written.
    const CRowTab kept = tab;
    m_dialogs.SetTabAnswer([](C2DTabDialog& dialog) {
        dialog.ChoiceButton(CRowTab::kTabNone)->click();
        return false;
    });
    EXPECT_FALSE(m_dialogs.EditRowTab(tab));
    EXPECT_EQ(tab, kept);
}

TEST_F(RowTabDialogsTest, ANumberIsTheWholeNumberATextStartsWith)
{
    struct Case
    {
        const char* text;
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"12", 12},         {"  -5", -5},     {"+8px", 8}, {"3.7", 3}, {"", std::nullopt},
        {"x1", std::nullopt}, {"-", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C2DTabDialog::LeadingNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

} // namespace
} // namespace orvia::test
