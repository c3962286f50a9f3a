// The macro controls: the file dialog's plain type greying Auto Execute and
// Reset and changing the name's extension, its overwrite question skipping
// the initial file when asked to, and the macro combo box over the shot box.

#include "macros/MacroDocumentSupport.h"
#include "macros/controls/MacroComboBox.h"
#include "macros/controls/MacroFileDialog.h"
#include "macros/shotbox/MacroShotBox.h"
#include "platform/prompt/PromptCollector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::macros::CMacroFileDialog;

const QString kControlsFilter = QStringLiteral("Orvia Macro Files (*.orv)|*.orv|Orvia Macro Files (*.omx)|*.omx|");

TEST(MacroFileDialog, ThePlainTypeGreysTheHeaderOptionsAndChangesTheExtension)
{
    orvia::test::MacroDocumentFixture fixture;
    CMacroFileDialog dialog(false, QStringLiteral("orv"), fixture.Path("show.orv"), true, kControlsFilter);
    dialog.setDirectory(fixture.Path(""));
    dialog.autoExecute = QStringLiteral("Start");
    dialog.macroNames = {QStringLiteral("Start"), QStringLiteral("Other")};
    dialog.reset = true;
    QTimer::singleShot(0, [&dialog] {
        EXPECT_TRUE(dialog.AutoExecuteCombo()->isEnabled());
        EXPECT_EQ(dialog.AutoExecuteCombo()->currentText(), QStringLiteral("Start"));
        EXPECT_TRUE(dialog.ResetCheck()->isChecked());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("show.orv"));
        dialog.SetFilterIndex(2);
        Q_EMIT dialog.filterSelected(dialog.selectedNameFilter());
        EXPECT_FALSE(dialog.AutoExecuteCombo()->isEnabled());
        EXPECT_FALSE(dialog.ResetCheck()->isEnabled());
        EXPECT_EQ(name->text(), QStringLiteral("show.omx"));
        dialog.reject();
    });
    dialog.exec();
}

TEST(MacroFileDialog, TheInitialFileIsNotAskedAboutWhenToldSo)
{
    orvia::test::MacroDocumentFixture fixture;
    const QString initial = fixture.WriteFile("there.orv", "x");
    const QString other = fixture.WriteFile("other.orv", "y");
    const struct
    {
        QString chosen;
        size_t questions;
    } rows[] = {{initial, 0}, {other, 1}};
    for (const auto& row : rows) {
        CMacroFileDialog dialog(false, QStringLiteral("orv"), initial, true, kControlsFilter);
        dialog.promptForInitial = false;
        dialog.setDirectory(fixture.Path(""));
        orvia::PromptCollector prompts;
        QTimer::singleShot(0, [&dialog, &row] {
            dialog.selectFile(row.chosen);
            dialog.accept();
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(prompts.Records().size(), row.questions) << row.chosen.toStdString();
        if (row.questions) {
            EXPECT_EQ(prompts.Records().front().text,
                      QStringLiteral("%1 already exists\nDo you want to replace it?").arg(other));
        }
    }
}

TEST(MacroComboBox, ListsTheShotBoxMacrosAndGivesTheChosenCode)
{
    orvia::test::MacroDocumentFixture fixture;
    {
        orvia::macros::CMacroComboBox empty;
        EXPECT_EQ(empty.count(), 0);
    }
    orvia::macros::CMacroShotBox shotBox;
    shotBox.AddEntry(nullptr, QStringLiteral("Beta"), QString(), QString(), 1, 0, QStringLiteral("b = 2"));
    shotBox.AddEntry(nullptr, QStringLiteral("Alpha"), QString(), QString(), 2, 0, QStringLiteral("a = 1"));
    orvia::macros::CMacroComboBox combo;
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Alpha"));
    EXPECT_EQ(combo.GetSelectedMacroCode(), QString());
    EXPECT_TRUE(combo.SelectMacro(QStringLiteral("beta"), false));
    EXPECT_EQ(combo.GetSelectedMacroCode(), QStringLiteral("b = 2"));
    EXPECT_FALSE(combo.SelectMacro(QStringLiteral("Gamma"), true));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Gamma"));
}

} // namespace
