// The "Browser" preference page's data sources over the test's own
// odbc.ini: new and imported desktop databases, and deletions that ask.

#include "assetdb/OdbcDataSources.h"
#include "assetbrowser/BrowserDataSourceList.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using orvia::assetbrowser::CBrowserDataSourceList;

namespace {

class BrowserDataSourceList : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder())); }

    CBrowserDataSourceList List()
    {
        return CBrowserDataSourceList([this](QWidget*, bool) { return m_chosen; },
                                      [this](const orvia::PromptRequest& request) {
                                          m_asked.push_back(request.text);
                                          if (m_answers.empty())
                                              return orvia::IDOK;
                                          const int32_t answer = m_answers.front();
                                          m_answers.pop_front();
                                          return answer;
                                      });
    }

    orvia::test::CBrowserDbEnvironment m_env;
    QString m_chosen;
    std::deque<int32_t> m_answers;
    std::vector<QString> m_asked;
};

} // namespace

TEST_F(BrowserDataSourceList, NewAndImportedDatabasesJoinTheList)
{
    CBrowserDataSourceList list = List();
    m_chosen = m_env.File("Sport");
    const auto made = list.CreateSource(nullptr);
    ASSERT_TRUE(made.has_value()) << (m_asked.empty() ? std::string() : m_asked.back().toStdString());
    EXPECT_EQ(made->name, "Sport");
    EXPECT_EQ(made->location, m_env.File("Sport.db"));
    EXPECT_TRUE(orvia::assetdb::IsBrowserDesktopDatabase(made->location));
    EXPECT_EQ(list.List().size(), 2u);
    EXPECT_FALSE(list.CreateSource(nullptr).has_value()) << "the name is taken";

    ASSERT_TRUE(QFile::copy(made->location, m_env.File("News.db")));
    m_chosen = m_env.File("News.db");
    const auto imported = list.ImportSource(nullptr);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->name, "News");
    QFile plain(m_env.File("Plain.db"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a database");
    plain.close();
    m_chosen = m_env.File("Plain.db");
    EXPECT_FALSE(list.ImportSource(nullptr).has_value());
    m_chosen.clear();
    EXPECT_FALSE(list.ImportSource(nullptr).has_value()) << "cancelled";
    EXPECT_EQ(list.List().size(), 3u);
}

TEST_F(BrowserDataSourceList, DeletingAsksAndNeverTakesBrowser)
{
    CBrowserDataSourceList list = List();
    m_chosen = m_env.File("Sport.db");
    ASSERT_TRUE(list.CreateSource(nullptr).has_value());
    m_chosen = m_env.File("News.db");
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
