// The data-source selection dialog and its runner (the main window's
// "Select/create data&base").

#include "assetbrowser/datasources/DSNSelectDialog.h"
#include "assetbrowser/datasources/DataSourceSelectionRunner.h"
#include "assetdb/OdbcDataSources.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "ui/DataSourceListCtrl.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using orvia::assetbrowser::CDataSourceSelectionRunner;
using orvia::assetbrowser::CDSNSelectDialog;

namespace {

// The browser's sources as a browser database would list them.
class SelectableSources : public orvia::ui::IBrowserDataSources
{
public:
    std::vector<orvia::ui::BrowserDataSource> List() const override { return rows; }
    std::optional<orvia::ui::BrowserDataSource> CreateSource(QWidget*) override { return created; }
    std::optional<orvia::ui::BrowserDataSource> ImportSource(QWidget*) override { return std::nullopt; }
    bool DeleteSource(const QString&, QWidget*) override { return true; }
    bool OpenAdministrator() override { return true; }

    std::vector<orvia::ui::BrowserDataSource> rows;
    std::optional<orvia::ui::BrowserDataSource> created;
};

class DsnSelect : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }

    SelectableSources m_sources;
};

} // namespace

TEST_F(DsnSelect, AnEmptyListDisablesOkUntilASourceIsMade)
{
    const orvia::ScopedService<orvia::ui::IBrowserDataSources> service(&m_sources);
    CDSNSelectDialog dialog(QStringLiteral("Fonts"), QStringLiteral("News"));
    EXPECT_EQ(dialog.windowTitle(), "Select Data Source");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.SetFontSourceButton()->click();
    EXPECT_EQ(dialog.FontSource()->text(), "Fonts") << "no selection changes nothing";
    m_sources.created = orvia::ui::BrowserDataSource{QStringLiteral("Sport"), QStringLiteral("/data/Sport.db")};
    dialog.CreateButton()->click();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.SetMessageSourceButton()->click();
    EXPECT_EQ(dialog.MessageSource()->text(), "Sport") << "the new row is selected";
    dialog.DeleteButton()->click();
    EXPECT_EQ(dialog.Sources()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "the last source deleted";
}

TEST_F(DsnSelect, TheChosenSourcesComeBackAndTheDeletedRowsNeighbourIsSelected)
{
    m_sources.rows = {{QStringLiteral("Browser"), QStringLiteral("/data/Browser.db")},
                      {QStringLiteral(" Sport "), QStringLiteral("/data/Sport.db")},
                      {QStringLiteral("Studio"), QStringLiteral("db1::studio")}};
    const orvia::ScopedService<orvia::ui::IBrowserDataSources> service(&m_sources);
    CDSNSelectDialog dialog(QStringLiteral("Browser"), QStringLiteral("Browser"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    orvia::ui::CDataSourceListCtrl* list = dialog.Sources();
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    list->setCurrentItem(list->topLevelItem(1));
    dialog.SetFontSourceButton()->click();
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(list->currentItem()->text(1), "db1::studio");
    dialog.SetMessageSourceButton()->click();
    QString font, message;
    ASSERT_TRUE(dialog.GetSelectedSources(&font, &message));
    EXPECT_EQ(font, "Sport");
    EXPECT_EQ(message, "Studio");

    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(list->DeleteSelectedSource(nullptr), 1);
    EXPECT_EQ(list->GetSelectedName(), "Studio") << "the row now at its place";
    EXPECT_EQ(list->DeleteSelectedSource(nullptr), 1);
    EXPECT_EQ(list->GetSelectedName(), "Browser") << "the last row";
}

TEST_F(DsnSelect, RunnerTakesOnlyWritableSourcesAndNothingOnCancel)
{
    orvia::test::CBrowserDbEnvironment env;
    ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(env.Folder()));
    const QString locked = env.File("Locked.db");
    ASSERT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(locked));
    ASSERT_TRUE(orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("Locked"), locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    m_sources.rows = {{QStringLiteral("Browser"), env.File("Browser.db")}, {QStringLiteral("Locked"), locked}};
    const orvia::ScopedService<orvia::ui::IBrowserDataSources> service(&m_sources);

    std::vector<QString> asked;
    orvia::assetbrowser::DataSourceDialogHooks hooks;
    hooks.ask = [&asked](const orvia::PromptRequest& request) {
        asked.push_back(request.text);
        return orvia::IDCANCEL;
    };
    int result = QDialog::Rejected;
    CDataSourceSelectionRunner runner(
        [&result](CDSNSelectDialog& dialog) {
            orvia::ui::CDataSourceListCtrl* list = dialog.Sources();
            list->setCurrentItem(list->topLevelItem(1));
            dialog.SetFontSourceButton()->click();
            dialog.SetMessageSourceButton()->click();
            return result;
        },
        hooks);
    QString font = QStringLiteral("Browser");
    QString message = QStringLiteral("Browser");
    EXPECT_FALSE(runner.SelectDataSources(nullptr, font, message));
    EXPECT_EQ(font, "Browser");
    result = QDialog::Accepted;
    EXPECT_TRUE(runner.SelectDataSources(nullptr, font, message));
    EXPECT_EQ(font, "Browser") << "a read-only database the operator keeps read-only is not taken";
    EXPECT_EQ(message, "Browser");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QStringLiteral("Data source cannot be read-only!\nMake %1 writable?").arg(locked));
    hooks.ask = [](const orvia::PromptRequest&) { return orvia::IDOK; };
    CDataSourceSelectionRunner agreeing(
        [](CDSNSelectDialog& dialog) {
            dialog.Sources()->setCurrentItem(dialog.Sources()->topLevelItem(1));
            dialog.SetFontSourceButton()->click();
            return int(QDialog::Accepted);
        },
        hooks);
    EXPECT_TRUE(agreeing.SelectDataSources(nullptr, font, message));
    EXPECT_EQ(font, "Locked");
    EXPECT_TRUE(QFile::permissions(locked) & QFileDevice::WriteOwner);
}
