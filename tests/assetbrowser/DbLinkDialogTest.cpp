// The database link dialog over the ODBC C API, on the test's own
// odbc.ini with desktop browser databases.

#include "assetbrowser/dblink/DBLinkDialog.h"
#include "assetbrowser/dblink/DbLinkDialogRunner.h"
#include "assetbrowser/dblink/OdbcCatalog.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/OdbcDataSources.h"
#include "support/WidgetApplication.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

using orvia::assetbrowser::CDBLinkDialog;
using orvia::ui::DbLinkValues;

namespace {

class DbLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder()));
        const QString scores = m_env.File("Scores.db");
        ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(scores));
        ASSERT_TRUE(orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("Scores"), scores));
        orvia::assetdb::CBrowserDatabase raw;
        ASSERT_TRUE(raw.Reconnect(QStringLiteral("Scores")));
        ASSERT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE Results (ID INTEGER, HomeTeam TEXT, HomeScore INTEGER)"),
                                 {}}));
    }

    CDBLinkDialog::Ask Asked()
    {
        return [this](const orvia::PromptRequest& request) {
            m_asked.push_back(request.text);
            return orvia::IDOK;
        };
    }

    orvia::test::CBrowserDbEnvironment m_env;
    std::vector<QString> m_asked;
};

} // namespace

TEST_F(DbLink, SourcesTablesAndFieldsComeFromTheCatalog)
{
    const std::vector<QString> names = orvia::assetbrowser::COdbcCatalog::DataSourceNames();
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Browser"), QStringLiteral("Scores")}));
    DbLinkValues link{QStringLiteral("scores"), QStringLiteral("results"), QStringLiteral("HomeSc"), 4, 0x1};
    CDBLinkDialog dialog(link, nullptr, Asked());
    EXPECT_EQ(dialog.DataSourceBox()->currentText(), "Scores") << "the name in any case";
    EXPECT_EQ(dialog.TableBox()->currentText(), "Results");
    EXPECT_NE(dialog.TableBox()->findText(QStringLiteral("Messages")), -1);
    EXPECT_EQ(dialog.FieldBox()->count(), 3);
    EXPECT_EQ(dialog.FieldBox()->currentText(), "HomeScore") << "a field prefixing a column selects it";
    EXPECT_EQ(dialog.RecordEdit()->text(), "4");
    EXPECT_TRUE(dialog.EnableBox()->isChecked());
    EXPECT_TRUE(m_asked.empty());

    dialog.DataSourceBox()->setCurrentText(QStringLiteral("Browser"));
    EXPECT_EQ(dialog.TableBox()->findText(QStringLiteral("Results")), -1);
    EXPECT_EQ(dialog.TableBox()->currentIndex(), 0);
    EXPECT_GT(dialog.FieldBox()->count(), 0);
}

TEST_F(DbLink, AVanishedSourceOpensOnTheFirstAndListsItsTables)
{
    DbLinkValues link{QStringLiteral("Gone"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 1, 0};
    CDBLinkDialog dialog(link, nullptr, Asked());
    EXPECT_EQ(dialog.DataSourceBox()->currentIndex(), 0);
    EXPECT_EQ(dialog.DataSourceBox()->currentText(), "Browser");
    EXPECT_GT(dialog.TableBox()->count(), 0);
    EXPECT_EQ(dialog.TableBox()->currentIndex(), 0) << "Results is not in Browser";
    EXPECT_FALSE(dialog.EnableBox()->isChecked());
    DbLinkValues empty;
    CDBLinkDialog fresh(empty, nullptr, Asked());
    EXPECT_EQ(fresh.DataSourceBox()->currentIndex(), 0) << "an empty name in a fresh list takes entry 0";
}

TEST_F(DbLink, StoringKeepsByteOneAndTheRecordWhenTheEditIsEmpty)
{
    struct Case
    {
        uint32_t flags;
        bool numericAllowed;
        const char* record;
        bool enable;
        int32_t storedRecord;
        uint32_t stored;
    };
    const Case cases[] = {
        {0x0103AB01u, true, "", true, 9, 0x0103AB01u},
        {0x0003AB00u, true, "12", true, 12, 0x0003AB01u},
        // Numeric not allowed: byte 3 is stored 0, the decimal places kept.
        {0x01050001u, false, "9", false, 9, 0x00050000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        DbLinkValues link{QStringLiteral("Scores"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 9,
                          c.flags, c.numericAllowed};
        CDBLinkDialog dialog(link, nullptr, Asked());
        EXPECT_EQ(dialog.NumericBox()->isEnabled(), c.numericAllowed);
        EXPECT_EQ(dialog.DecimalPlaces()->isEnabled(), c.numericAllowed && (c.flags >> 24) != 0);
        dialog.RecordEdit()->setText(QLatin1String(c.record));
        dialog.EnableBox()->setChecked(c.enable);
        dialog.StoreLink();
        EXPECT_EQ(link.recordNumber, c.storedRecord);
        EXPECT_EQ(link.linkFlags, c.stored);
        EXPECT_EQ(link.field, "HomeTeam");
    }
}

TEST_F(DbLink, NoSourcesStoresNothingAndCancelKeepsTheOwnersValues)
{
    m_env.WriteUserIni("");
    DbLinkValues link{QStringLiteral("Scores"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 3, 0x1};
    {
        CDBLinkDialog dialog(link, nullptr, Asked());
        EXPECT_EQ(dialog.DataSourceBox()->count(), 0);
        dialog.StoreLink();
    }
    EXPECT_EQ(link.dataSource, "Scores");
    EXPECT_EQ(link.recordNumber, 3);

    orvia::assetbrowser::CDbLinkDialogRunner cancelling([](CDBLinkDialog& dialog) {
        dialog.RecordEdit()->setText(QStringLiteral("77"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(cancelling.Run(nullptr, link));
    EXPECT_EQ(link.recordNumber, 3);
}

TEST_F(DbLink, OkThroughTheRunnerStoresTheChosenField)
{
    DbLinkValues link{QStringLiteral("Scores"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 1, 0x1};
    orvia::assetbrowser::CDbLinkDialogRunner runner([](CDBLinkDialog& dialog) {
        dialog.FieldBox()->setCurrentText(QStringLiteral("HomeScore"));
        dialog.RecordEdit()->setText(QStringLiteral("2"));
        dialog.OkButton()->click();
        return dialog.result();
    });
    ASSERT_TRUE(runner.Run(nullptr, link));
    EXPECT_EQ(link.field, "HomeScore");
    EXPECT_EQ(link.recordNumber, 2);
    EXPECT_EQ(link.dataSource, "Scores");
}

TEST_F(DbLink, InApplyModeEachApplyHandsTheLinkOnAndCancelKeepsWhatWasApplied)
{
    DbLinkValues link{QStringLiteral("Scores"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 1, 0x0};
    {
        CDBLinkDialog plain(link, nullptr, Asked());
        EXPECT_TRUE(plain.ApplyButton()->isHidden()) << "no Apply outside apply mode";
        EXPECT_FALSE(plain.IsApplyMode());
    }
    std::vector<DbLinkValues> applied;
    orvia::assetbrowser::CDbLinkDialogRunner runner([](CDBLinkDialog& dialog) {
        EXPECT_FALSE(dialog.ApplyButton()->isHidden());
        EXPECT_EQ(dialog.TemplateNumberEdit()->text(), "12");
        EXPECT_TRUE(dialog.TemplateNumberEdit()->isReadOnly());
        dialog.FieldBox()->setCurrentText(QStringLiteral("HomeScore"));
        dialog.EnableBox()->setChecked(true);
        dialog.ApplyButton()->click();
        dialog.RecordEdit()->setText(QStringLiteral("9"));
        return int(QDialog::Rejected);
    });
    orvia::ui::DbLinkApplyMode mode;
    mode.templateNumber = 12;
    mode.applied = [&applied](const DbLinkValues& values) { applied.push_back(values); };
    EXPECT_FALSE(runner.RunApplying(nullptr, link, mode));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].field, "HomeScore");
    EXPECT_EQ(applied[0].linkFlags & 0xFFu, 1u);
    EXPECT_EQ(applied[0].recordNumber, 1) << "the record typed after the Apply was never stored";
    EXPECT_EQ(link.field, "HomeTeam") << "Cancel leaves the caller's own copy";

    // OK is a store too: the owner hears of it.
    orvia::assetbrowser::CDbLinkDialogRunner accepting([](CDBLinkDialog& dialog) {
        dialog.OkButton()->click();
        return dialog.result();
    });
    EXPECT_TRUE(accepting.RunApplying(nullptr, link, mode));
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(DbLink, ASourceThatDoesNotOpenIsShownAndListsNothing)
{
    m_env.WriteUserIni("[Broken]\nDriver=SQLite3\nDatabase=/no/such/folder/x.db\n"
                       "[ODBC Data Sources]\nBroken=SQLite3\n");
    DbLinkValues link{QStringLiteral("Broken"), QString(), QString(), 1, 0};
    CDBLinkDialog dialog(link, nullptr, Asked());
    EXPECT_EQ(dialog.DataSourceBox()->currentText(), "Broken");
    EXPECT_EQ(dialog.TableBox()->count(), 0);
    ASSERT_FALSE(m_asked.empty());
    EXPECT_TRUE(m_asked[0].startsWith(QStringLiteral("Exception opening db:"))) << m_asked[0].toStdString();
}

namespace {

enum class DbLinkBackend
{
    Desktop,
    Server,
};

// A table whose name holds "_" beside one the name matches as a search
// pattern ("_" stands for any one character there).
class DbLinkTableNames : public ::testing::TestWithParam<DbLinkBackend>
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder()));
        if (GetParam() == DbLinkBackend::Desktop) {
            const QString file = m_env.File("Names.db");
            ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(file));
            ASSERT_TRUE(orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("Names"), file));
            m_source = QStringLiteral("Names");
        } else {
            orvia::test::CThrowawayPostgres& server = orvia::test::CThrowawayPostgres::Instance();
            ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
            ASSERT_TRUE(server.AddDataSource());
            ASSERT_TRUE(server.ResetDatabase());
            m_source = QLatin1String(orvia::test::CThrowawayPostgres::kDataSource);
        }
        orvia::assetdb::CBrowserDatabase raw;
        ASSERT_TRUE(raw.Reconnect(m_source));
        ASSERT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE \"My_Table\" (\"Score\" INTEGER)"), {}}));
        ASSERT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE \"MyXTable\" (\"Other\" INTEGER, \"More\" INTEGER)"), {}}));
        ASSERT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE \"Cut%Off\" (\"Percent\" INTEGER)"), {}}));
        ASSERT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE \"CutAndOff\" (\"Plain\" INTEGER)"), {}}));
    }

    QStringList FieldsOf(const QString& table)
    {
        DbLinkValues link{m_source, table, QString(), 1, 0};
        CDBLinkDialog dialog(link, nullptr, [](const orvia::PromptRequest&) { return orvia::IDOK; });
        EXPECT_EQ(dialog.TableBox()->currentText(), table);
        QStringList fields;
        for (int index = 0; index < dialog.FieldBox()->count(); ++index)
            fields.push_back(dialog.FieldBox()->itemText(index));
        return fields;
    }

    orvia::test::CBrowserDbEnvironment m_env;
    QString m_source;
};

} // namespace

TEST_P(DbLinkTableNames, ATableNameListsOnlyThatTablesFields)
{
    EXPECT_EQ(FieldsOf(QStringLiteral("My_Table")), QStringList{QStringLiteral("Score")});
    EXPECT_EQ(FieldsOf(QStringLiteral("MyXTable")), (QStringList{QStringLiteral("More"), QStringLiteral("Other")})) << "sorted";
    EXPECT_EQ(FieldsOf(QStringLiteral("Cut%Off")), QStringList{QStringLiteral("Percent")});
}

INSTANTIATE_TEST_SUITE_P(Backends, DbLinkTableNames,
                         ::testing::Values(DbLinkBackend::Desktop, DbLinkBackend::Server),
                         [](const ::testing::TestParamInfo<DbLinkBackend>& info) {
                             return info.param == DbLinkBackend::Desktop ? std::string("SQLite")
                                                                         : std::string("PostgreSQL");
                         });

TEST_F(DbLink, TheTemplateStepperEditsTheOwnersNextTemplatesLink)
{
    DbLinkValues first{QStringLiteral("Scores"), QStringLiteral("Results"), QStringLiteral("HomeTeam"), 1, 0x1};
    const DbLinkValues second{QStringLiteral("Browser"), QStringLiteral("Messages"), QStringLiteral("Title"), 5, 0x0};
    int32_t steps = 0;
    orvia::ui::DbLinkApplyMode mode;
    mode.templateNumber = 3;
    mode.applied = [](const DbLinkValues&) {};
    mode.stepped = [&](bool forwards, DbLinkValues* next, int32_t* number) {
        if (!forwards)
            return false; // no template before the first
        ++steps;
        *next = second;
        *number = 4;
        return true;
    };
    orvia::assetbrowser::CDbLinkDialogRunner runner([](CDBLinkDialog& dialog) {
        dialog.StepButton(false)->click();
        EXPECT_EQ(dialog.TemplateNumberEdit()->text(), "3") << "no template to go back to";
        EXPECT_EQ(dialog.TableBox()->currentText(), "Results");
        dialog.StepButton(true)->click();
        EXPECT_EQ(dialog.TemplateNumberEdit()->text(), "4");
        EXPECT_EQ(dialog.DataSourceBox()->currentText(), "Browser");
        EXPECT_EQ(dialog.TableBox()->currentText(), "Messages");
        EXPECT_EQ(dialog.FieldBox()->currentText(), "Title");
        EXPECT_EQ(dialog.RecordEdit()->text(), "5");
        EXPECT_FALSE(dialog.EnableBox()->isChecked());
        dialog.OkButton()->click();
        return dialog.result();
    });
    ASSERT_TRUE(runner.RunApplying(nullptr, first, mode));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(first.table, "Messages") << "OK stores the link of the template now shown";
    EXPECT_EQ(first.recordNumber, 5);
}
