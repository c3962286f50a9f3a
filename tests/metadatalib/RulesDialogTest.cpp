// The rules dialog: rows show the rules, a destination is offered by its
// label and stands for its value, typed text for itself, and a row without
// a tag is dropped on OK.

#include "metadatalib/RulesDialog.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using orvia::metadata::CRulesDialog;
using orvia::metadata::StoredRules;

template <typename T>
T* Cell(const CRulesDialog& dialog, int row, int column)
{
    return qobject_cast<T*>(dialog.Table()->cellWidget(row, column));
}

TEST(RulesDialog, RowsShowTheRulesAndGiveThemBack)
{
    orvia::test::WidgetApplication();
    const StoredRules rules = {{1, false, {"photoshop:City", "{B}"}}, {10, true, {"dc:title", "News|Sport"}}};
    CRulesDialog dialog(QStringLiteral("Logo"), rules, {{"Headline (1)", "{A}", 1026}, {"Strap", "{B}", 24}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("XMP Rules for Logo"));
    ASSERT_EQ(dialog.Table()->rowCount(), 2);
    EXPECT_EQ(Cell<QComboBox>(dialog, 0, CRulesDialog::kTypeColumn)->currentText(), QStringLiteral("Push"));
    EXPECT_EQ(Cell<QComboBox>(dialog, 0, CRulesDialog::kValueColumn)->currentText(), QStringLiteral("Strap"));
    EXPECT_EQ(Cell<QComboBox>(dialog, 1, CRulesDialog::kValueColumn)->currentText(), QStringLiteral("News|Sport"));
    EXPECT_TRUE(Cell<QCheckBox>(dialog, 1, CRulesDialog::kValidationColumn)->isChecked());
    EXPECT_EQ(dialog.Rules(), rules);
}

TEST(RulesDialog, EditsReachTheRules)
{
    orvia::test::WidgetApplication();
    CRulesDialog dialog(QStringLiteral("Logo"), {{2, false, {"dc:title", "old"}}}, {{"Headline (1)", "{A}", 1026}});
    dialog.AddRule({1, false, {}});
    Cell<QLineEdit>(dialog, 1, CRulesDialog::kTagColumn)->setText(QStringLiteral(" dc:creator "));
    Cell<QComboBox>(dialog, 1, CRulesDialog::kValueColumn)->setCurrentIndex(0);
    dialog.AddRule({1, false, {}}); // left without a tag
    Cell<QComboBox>(dialog, 0, CRulesDialog::kTypeColumn)->setCurrentIndex(5);
    Cell<QComboBox>(dialog, 0, CRulesDialog::kValueColumn)->setEditText(QStringLiteral("Headline"));
    const StoredRules expected = {{6, false, {"dc:title", "Headline"}}, {1, false, {"dc:creator", "{A}"}}};
    EXPECT_EQ(dialog.Rules(), expected);
    dialog.Table()->setCurrentCell(0, 0);
    dialog.RemoveCurrentRule();
    ASSERT_EQ(dialog.Rules().size(), 1u);
    EXPECT_EQ(dialog.Rules()[0].arguments[0], "dc:creator");
}

} // namespace
