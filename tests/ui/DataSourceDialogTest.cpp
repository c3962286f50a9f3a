// The "Data Source" dialog of a data object and the set-up service over it:
// the kinds and what each asks for, OK only for a complete choice (never
// for a data source name that carries connection keywords), the names of
// odbc.ini offered, and Cancel and unattended runs keeping the source.

#include "ui/DataSourceDialog.h"
#include "ui/DataSourceSetup.h"

#include "objects2d/data/DataSourceConfig.h"
#include "platform/prompt/PromptService.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::ui::CDataSourceDialog;
using orvia::ui::CDataSourceSetup;

DataSourceConfig XmlSource()
{
    DataSourceConfig config;
    config.kind = DataSourceConfig::Kind::Xml;
    config.file = QStringLiteral("/data/teams.xml");
    config.record = QStringLiteral("row");
    config.name = QStringLiteral("Teams");
    return config;
}

class DataSourceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(DataSourceDialogTest, EachKindAsksForItsSourceAndOkWaitsForAWholeChoice)
{
    CDataSourceDialog dialog;
    EXPECT_EQ(dialog.KindBox()->currentIndex(), CDataSourceDialog::kCsvItem) << "nothing configured: a CSV file";
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.ItemEdit()->isEnabled()) << "a CSV file has no record element";

    dialog.Show(XmlSource());
    EXPECT_EQ(dialog.KindBox()->currentIndex(), CDataSourceDialog::kXmlItem);
    EXPECT_EQ(dialog.SourceBox()->currentText(), QStringLiteral("/data/teams.xml"));
    EXPECT_EQ(dialog.ItemEdit()->text(), QStringLiteral("row"));
    EXPECT_EQ(dialog.ItemLabel()->text(), QStringLiteral("Record element"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.Choice().Format(), XmlSource().Format()) << "unchanged, the name kept";

    // ODBC: a data source name and a table; connection keywords are refused.
    dialog.KindBox()->setCurrentIndex(CDataSourceDialog::kOdbcItem);
    EXPECT_EQ(dialog.ItemLabel()->text(), QStringLiteral("Table"));
    EXPECT_FALSE(dialog.BrowseButton()->isVisibleTo(&dialog));
    const struct
    {
        const char* source;
        const char* table;
        bool ok;
    } cases[] = {
        {"Scores", "results", true},
        {"Scores", "", false},
        {"", "results", false},
        {"DRIVER=SQLite3;Database=/tmp/x.db", "results", false},
        {"Scores;PWD=secret", "results", false},
        {"{Scores}", "results", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        dialog.SourceBox()->setEditText(QString::fromLatin1(c.source));
        dialog.ItemEdit()->setText(QString::fromLatin1(c.table));
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok);
    }
    dialog.SourceBox()->setEditText(QStringLiteral("Scores"));
    dialog.ItemEdit()->setText(QStringLiteral("results"));
    const DataSourceConfig odbc = dialog.Choice();
    EXPECT_EQ(odbc.kind, DataSourceConfig::Kind::Odbc);
    EXPECT_EQ(odbc.dsn, QStringLiteral("Scores"));
    EXPECT_EQ(odbc.table, QStringLiteral("results"));
    EXPECT_TRUE(odbc.file.isEmpty());
    EXPECT_TRUE(odbc.record.isEmpty()) << "nothing of the XML source carries over";
    EXPECT_FALSE(odbc.Format().contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
}

TEST_F(DataSourceDialogTest, TheDataSourceNamesOfTheUsersAndTheSystemsOdbcIniAreOffered)
{
    EXPECT_EQ(CDataSourceDialog::SectionNames(QStringLiteral("[ODBC Data Sources]\nScores=SQLite3\n\n[ODBC]\nTrace=No\n"
                                                              "[Scores]\nDriver=SQLite3\n [ Results ] \n[Scores]\n[]\n")),
              (QStringList{QStringLiteral("Scores"), QStringLiteral("Results")}));

    const orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("user.ini"), "[Scores]\nDriver=SQLite3\n");
    orvia::test::writeFile(dir.file("odbc.ini"), "[Results]\nDriver=PostgreSQL\n[Scores]\n");
    ::setenv("ODBCINI", dir.file("user.ini").c_str(), 1);
    ::setenv("ODBCSYSINI", dir.path().c_str(), 1);
    EXPECT_EQ(CDataSourceDialog::OdbcDataSourceNames(), (QStringList{QStringLiteral("Scores"), QStringLiteral("Results")}));
    CDataSourceDialog dialog;
    dialog.KindBox()->setCurrentIndex(CDataSourceDialog::kOdbcItem);
    ASSERT_EQ(dialog.SourceBox()->count(), 2);
    EXPECT_EQ(dialog.SourceBox()->itemText(1), QStringLiteral("Results"));
    ::unsetenv("ODBCINI");
    ::unsetenv("ODBCSYSINI");
}

TEST_F(DataSourceDialogTest, OkHandsTheChoiceOverAndCancelOrNoOperatorKeepsTheSource)
{
    DataSourceConfig config = XmlSource();
    CDataSourceSetup accepting(nullptr, [](CDataSourceDialog& dialog) {
        dialog.SourceBox()->setEditText(QStringLiteral("/data/other.xml"));
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(accepting.ChooseDataSource(&config));
    EXPECT_EQ(config.file, QStringLiteral("/data/other.xml"));
    EXPECT_EQ(config.record, QStringLiteral("row"));

    CDataSourceSetup cancelling(nullptr, [](CDataSourceDialog& dialog) {
        dialog.SourceBox()->setEditText(QStringLiteral("/data/third.xml"));
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(cancelling.ChooseDataSource(&config));
    EXPECT_EQ(config.file, QStringLiteral("/data/other.xml"));

    // OK with an incomplete choice changes nothing either.
    CDataSourceSetup incomplete(nullptr, [](CDataSourceDialog& dialog) {
        dialog.SourceBox()->setEditText(QString());
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_FALSE(incomplete.ChooseDataSource(&config));

    // Unattended no dialog opens, and the log says why.
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    const bool wasHeadless = prompts.IsHeadless();
    prompts.SetHeadless(true);
    orvia::test::LogCapture log;
    CDataSourceSetup unattended;
    EXPECT_FALSE(unattended.ChooseDataSource(&config));
    EXPECT_EQ(log.Count("DataObject", "Data Source dialog not shown"), 1u);
    EXPECT_EQ(config.file, QStringLiteral("/data/other.xml"));
    prompts.SetHeadless(wasHeadless);
}

} // namespace
