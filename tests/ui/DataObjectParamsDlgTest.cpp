// The data objects' parameters dialog: a key given twice keeps it open and
// changes nothing; OK gives the scene's list and the application's table
// their edits, and the application's table is written to its file, which
// reads back the same; Cancel leaves both lists as they were.

#include "ui/dialogs/DataObjectParamsDlg.h"
#include "ui/dialogs/DataObjectParamsRunner.h"

#include "objects2d/data/params/ParameterTable.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using orvia::data::CParameterTable;
using orvia::ui::CDataObjectParamsDlg;
using orvia::ui::CDataObjectParamsRunner;

// Runs `step` on the dialog once it shows.
void OnParamsDialog(std::function<void(CDataObjectParamsDlg&)> step)
{
    QTimer::singleShot(50, [step] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<CDataObjectParamsDlg*>(widget); dialog && dialog->isVisible()) {
                step(*dialog);
                return;
            }
        }
    });
}

void SetParamsCell(QTableWidget& table, int row, int column, const QString& text)
{
    if (row >= table.rowCount())
        table.setRowCount(row + 1);
    table.setItem(row, column, new QTableWidgetItem(text));
}

class DataObjectParamsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(m_scene.Add(QStringLiteral("Team"), QStringLiteral("Reds")));
        ASSERT_TRUE(m_application.Add(QStringLiteral("Server"), QStringLiteral("studio1")));
    }
    QString File() const { return QString::fromStdString(m_dir.file("DataProvider/ApplicationParameters.xml")); }

    orvia::test::TempDir m_dir;
    CParameterTable m_scene;
    CParameterTable m_application;
};

TEST_F(DataObjectParamsDlgTest, AKeyGivenTwiceKeepsTheDialogOpenAndChangesNothing)
{
    CDataObjectParamsRunner runner(m_application, File());
    QString problem;
    OnParamsDialog([&problem](CDataObjectParamsDlg& dialog) {
        SetParamsCell(*dialog.MessageTable(), 1, 0, QStringLiteral("Team"));
        SetParamsCell(*dialog.MessageTable(), 1, 1, QStringLiteral("Blues"));
        dialog.accept();
        problem = dialog.Problem();
        const bool stillOpen = dialog.isVisible();
        EXPECT_TRUE(stillOpen);
        dialog.reject();
    });
    EXPECT_FALSE(runner.EditParameters(m_scene, nullptr));
    EXPECT_EQ(problem, QStringLiteral("The message parameter \"Team\" is given twice."));
    EXPECT_EQ(m_scene.Count(), 1);
    EXPECT_EQ(m_scene.Value(QStringLiteral("Team")), QStringLiteral("Reds"));
}

TEST_F(DataObjectParamsDlgTest, OkGivesBothListsTheirEditsAndTheApplicationsAreSaved)
{
    CDataObjectParamsRunner runner(m_application, File());
    OnParamsDialog([](CDataObjectParamsDlg& dialog) {
        SetParamsCell(*dialog.MessageTable(), 0, 1, QStringLiteral("Blues"));
        SetParamsCell(*dialog.ApplicationTable(), 1, 0, QStringLiteral("Port"));
        SetParamsCell(*dialog.ApplicationTable(), 1, 1, QStringLiteral("5250"));
        // A row left empty is no parameter.
        dialog.ApplicationTable()->insertRow(2);
        dialog.accept();
    });
    ASSERT_TRUE(runner.EditParameters(m_scene, nullptr));
    EXPECT_EQ(m_scene.Value(QStringLiteral("Team")), QStringLiteral("Blues"));
    EXPECT_EQ(m_application.Count(), 2);
    EXPECT_EQ(m_application.Value(QStringLiteral("Port")), QStringLiteral("5250"));
    QString file;
    ASSERT_TRUE(runner.SaveApplicationParameters(&file));
    EXPECT_EQ(file, File());
    CParameterTable read;
    ASSERT_TRUE(read.LoadFromFile(file));
    EXPECT_EQ(read.Entries(), m_application.Entries());
}

TEST_F(DataObjectParamsDlgTest, CancelLeavesBothListsAndAnUnwritableFileIsReported)
{
    CDataObjectParamsRunner runner(m_application, QStringLiteral("/proc/orvia-none/ApplicationParameters.xml"));
    OnParamsDialog([](CDataObjectParamsDlg& dialog) {
        SetParamsCell(*dialog.MessageTable(), 0, 1, QStringLiteral("Blues"));
        dialog.reject();
    });
    EXPECT_FALSE(runner.EditParameters(m_scene, nullptr));
    EXPECT_EQ(m_scene.Value(QStringLiteral("Team")), QStringLiteral("Reds"));
    QString file;
    EXPECT_FALSE(runner.SaveApplicationParameters(&file));
    EXPECT_EQ(file, QStringLiteral("/proc/orvia-none/ApplicationParameters.xml"));
}

} // namespace
