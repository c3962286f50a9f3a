// The "Browser" preference page's data sources over the test's own
// odbc.ini: new and imported desktop databases through their dialogs, and
// deletions that ask.

#include "assetdb/OdbcDataSources.h"
#include "assetbrowser/BrowserDataSourceList.h"
#include "assetbrowser/datasources/DSNCreateDialog.h"
#include "assetbrowser/datasources/DSNCreateFilePage.h"
#include "assetbrowser/datasources/DSNImportDialog.h"
#include "assetbrowser/datasources/DSNImportFilePage.h"
#include "support/WidgetApplication.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

using orvia::assetbrowser::CBrowserDataSourceList;
using orvia::assetbrowser::CDSNCreateDialog;
using orvia::assetbrowser::CDSNImportDialog;

namespace {

class BrowserDataSourceList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder()));
    }

    CBrowserDataSourceList List()
    {
        orvia::assetbrowser::DataSourceDialogHooks hooks;
        hooks.ask = [this](const orvia::PromptRequest& request) {
            m_asked.push_back(request.text);
            if (m_answers.empty())
                return orvia::IDOK;
            const int32_t answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        hooks.chooseDatabaseFile = [this](QWidget*) { return m_chosen; };
        hooks.run = [this](QDialog& dialog) {
            if (m_operator)
                m_operator(dialog);
            return dialog.result();
        };
        return CBrowserDataSourceList(hooks);
    }

    // The operator of "Create Data Source" names a new file in the folder.
    void WillCreate(const QString& name)
    {
        m_operator = [this, name](QDialog& dialog) {
            auto& create = dynamic_cast<CDSNCreateDialog&>(dialog);
            create.FilePage()->NameEdit()->setText(name);
            create.FilePage()->FolderEdit()->setText(m_env.Folder());
            create.FilePage()->OnOK();
        };
    }

    // The operator of "Import Data Source" picks m_chosen with "...".
    void WillImport()
    {
        m_operator = [](QDialog& dialog) {
            auto& import = dynamic_cast<CDSNImportDialog&>(dialog);
            import.FilePage()->FileButton()->click();
            import.FilePage()->OnOK();
        };
    }

    orvia::test::CBrowserDbEnvironment m_env;
    QString m_chosen;
    std::function<void(QDialog&)> m_operator;
    std::deque<int32_t> m_answers;
    std::vector<QString> m_asked;
};

} // namespace

TEST_F(BrowserDataSourceList, NewAndImportedDatabasesJoinTheList)
{
    CBrowserDataSourceList list = List();
    WillCreate(QStringLiteral("Sport"));
    const auto made = list.CreateSource(nullptr);
    ASSERT_TRUE(made.has_value()) << (m_asked.empty() ? std::string() : m_asked.back().toStdString());
    EXPECT_EQ(made->name, "Sport");
    EXPECT_EQ(made->location, m_env.File("Sport.db"));
    EXPECT_TRUE(orvia::assetdb::IsBrowserDesktopDatabase(made->location));
    EXPECT_EQ(list.List().size(), 2u);
    EXPECT_FALSE(list.CreateSource(nullptr).has_value()) << "the name is taken";

    ASSERT_TRUE(QFile::copy(made->location, m_env.File("News.db")));
    m_chosen = m_env.File("News.db");
    WillImport();
    const auto imported = list.ImportSource(nullptr);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->name, "News");
    QFile plain(m_env.File("Plain.db"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a database");
    plain.close();
    m_chosen = m_env.File("Plain.db");
    m_asked.clear();
    EXPECT_FALSE(list.ImportSource(nullptr).has_value());
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Invalid Orvia Database")});
    m_operator = nullptr;
    EXPECT_FALSE(list.ImportSource(nullptr).has_value()) << "cancelled";
    EXPECT_EQ(list.List().size(), 3u);
}

TEST_F(BrowserDataSourceList, DeletingAsksAndNeverTakesBrowser)
{
    CBrowserDataSourceList list = List();
    WillCreate(QStringLiteral("Sport"));
    ASSERT_TRUE(list.CreateSource(nullptr).has_value());
    WillCreate(QStringLiteral("News"));
    ASSERT_TRUE(list.CreateSource(nullptr).has_value());
    m_asked.clear();

    EXPECT_FALSE(list.DeleteSource(QStringLiteral("browser"), nullptr));
    EXPECT_EQ(m_asked, (std::vector<QString>{QStringLiteral("Cannot delete Browser data source")}));

    m_answers = {orvia::IDCANCEL};
    EXPECT_FALSE(list.DeleteSource(QStringLiteral("Sport"), nullptr));
    EXPECT_TRUE(orvia::assetdb::DataSourceExists(QStringLiteral("Sport")));

    m_answers = {orvia::IDYES, orvia::IDNO};
    EXPECT_TRUE(list.DeleteSource(QStringLiteral("Sport"), nullptr));
    EXPECT_FALSE(orvia::assetdb::DataSourceExists(QStringLiteral("Sport")));
    EXPECT_TRUE(QFileInfo::exists(m_env.File("Sport.db"))) << "the file stays when the operator says no";

    m_answers = {orvia::IDYES, orvia::IDYES};
    EXPECT_TRUE(list.DeleteSource(QStringLiteral("News"), nullptr));
    EXPECT_FALSE(QFileInfo::exists(m_env.File("News.db")));
    EXPECT_EQ(m_asked.back(), QStringLiteral("Delete \"%1\" from disk?").arg(m_env.File("News.db")));
    EXPECT_EQ(list.List().size(), 1u);
}
