// The clip server's and the still store's catalogues: what a load asks the
// store, what it shows the operator, and the still store's paging.

#include "ClipServerTestServer.h"

#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/catalogues/QuantelDatabase.h"
#include "assetbrowser/catalogues/QueltaDatabase.h"
#include "assetdb/SearchCriteria.h"
#include "devices/stillstore/StillStoreFtpFile.h"
#include "platform/prompt/PromptCollector.h"
#include "support/FtpTestServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CBrowserCatalogues;
using orvia::assetbrowser::CQuantelDatabase;
using orvia::assetbrowser::CQueltaDatabase;
using orvia::assetbrowser::CQueltaList;
using orvia::assetdb::CBrowserSearchCriteria;
using orvia::assetdb::CriteriaFieldType;
using orvia::assetdb::CriteriaItem;
using orvia::clipserver::Fields;

CriteriaItem CatalogueRow(const char* column, const char* value, CriteriaFieldType type, bool must)
{
    CriteriaItem item;
    item.column = QString::fromLatin1(column);
    item.value = QString::fromLatin1(value);
    item.fieldType = type;
    item.can = !must;
    item.must = must;
    return item;
}

class ClipServerCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        criteria.raw = true;
        database.SetStatusSink([this](const QString& text) { status = text; });
    }

    orvia::test::CBrowserClipServer sim;
    CBrowserSearchCriteria criteria;
    CQueltaDatabase database;
    QString status;
};

TEST_F(ClipServerCatalogue, RowsThatAreAllCanListEveryStillByRangeAndEveryClipByID)
{
    sim.server.PutStill("0007", orvia::test::ColourStill(1, 2, 3, "Seven"));
    sim.server.PutStill("0021", orvia::test::ColourStill(1, 2, 3, "Twenty-one"));
    criteria.items.push_back(CatalogueRow("[Desc]", "news", CriteriaFieldType::Text, false));
    CQueltaList list(3);
    ASSERT_TRUE(database.LoadList(&list, criteria, true));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "7");
    EXPECT_EQ(list[1].name, "21");
    EXPECT_EQ(list[0].fileId, "Quelta");
    EXPECT_EQ(list[0].fileState, orvia::assetdb::BrowserFileState::Present);
    EXPECT_EQ(status, "2 Quelta Stills Found");
    EXPECT_EQ(sim.RequestsOf("LIST").back(), (Fields{"LIST", "STILLS", "RANGE", "0", "9999"}));

    ASSERT_TRUE(database.LoadList(&list, criteria, false));
    EXPECT_EQ(sim.RequestsOf("LIST").back(), (Fields{"LIST", "CLIPS", "FILTER", "[ID] < '9999'"}));
    EXPECT_EQ(status, "0 Quelta Clips Found");
}

TEST_F(ClipServerCatalogue, AServerWithoutEntriesSaysSoAndAnswersTrue)
{
    CQueltaList list(2);
    EXPECT_TRUE(database.LoadList(&list, criteria, true));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(status, "0 Quelta Stills Found");
}

TEST_F(ClipServerCatalogue, AMustRowSendsTheServersFilterWithItsQuotesDoubled)
{
    sim.server.PutStill("0007", orvia::test::ColourStill(1, 2, 3, "Tom's news"));
    sim.server.PutStill("0008", orvia::test::ColourStill(1, 2, 3, "Weather"));
    criteria.items.push_back(CatalogueRow("[Desc]", "Tom's", CriteriaFieldType::Text, true));
    CQueltaList list;
    ASSERT_TRUE(database.LoadList(&list, criteria, true));
    EXPECT_EQ(sim.RequestsOf("LIST").back(), (Fields{"LIST", "STILLS", "FILTER", "[Desc] Like '*Tom''s*'"}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "7");
}

TEST_F(ClipServerCatalogue, AFailedQueryShowsTheServersTextAndLeavesTheListEmpty)
{
    sim.server.SetFailure("Database offline");
    orvia::PromptCollector prompts;
    CQueltaList list(4);
    EXPECT_FALSE(database.LoadList(&list, criteria, true));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, "Database offline");
    EXPECT_EQ(prompts.Records()[0].caption, "Cannot Query Quelta!");
    EXPECT_TRUE(status.isEmpty());
}

TEST(QuantelCataloguePaging, StepPositionMovesByPagesAndNeverBelowZero)
{
    struct Case
    {
        int32_t from;
        int32_t pages;
        int32_t expected;
    };
    for (const Case& c : {Case{10, -1, 0}, Case{0, 1, 15}, Case{30, -1, 15}, Case{15, 2, 45}, Case{-1, 0, 0}}) {
        CQuantelDatabase database;
        database.position = c.from;
        EXPECT_EQ(database.StepPosition(c.pages), c.expected) << c.from << " by " << c.pages;
        EXPECT_EQ(database.position, c.expected);
    }
}

class QuantelCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ftp.Running())
            GTEST_SKIP() << "no loopback FTP server: " << ftp.Error();
        std::string list;
        for (int i = 1; i <= 20; ++i)
            list += "0." + std::to_string(i) + ".0\tStill " + std::to_string(i) + "\tops\tPAL\t2\t0\t720\t576\t\n";
        ftp.MakeFile("0/stills.lst", list);
        database.SetStatusSink([this](const QString& text) { status = text; });
        database.SetStoreMaker([this] {
            return std::make_unique<orvia::stillstore::CStillStoreFtpFile>(
                "127.0.0.1:" + std::to_string(ftp.Port()), orvia::test::FtpTestServer::kUser,
                orvia::test::FtpTestServer::kPassword);
        });
    }

    orvia::test::FtpTestServer ftp;
    CQuantelDatabase database;
    QString status;
};

TEST_F(QuantelCatalogue, ALoadFromPositionMinusOneListsFromTheFirstStill)
{
    CQueltaList list;
    ASSERT_TRUE(database.LoadStills(&list, nullptr));
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0].name, "Still 1");
    EXPECT_EQ(list[0].fileId, "0.1.0");
    EXPECT_EQ(database.position, 0);
    EXPECT_EQ(status, "15 Still Store Images Retrieved");
    EXPECT_EQ(database.serverName, "127.0.0.1:" + std::to_string(ftp.Port()));

    database.StepPosition(1);
    ASSERT_TRUE(database.LoadStills(&list, nullptr));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].name, "Still 16");

    orvia::stillstore::StillFilter filter;
    filter.title = "Still 2";
    database.position = 0;
    ASSERT_TRUE(database.LoadStills(&list, &filter));
    ASSERT_EQ(list.size(), 2u) << "Still 2 and Still 20";
}

TEST_F(QuantelCatalogue, AStoreThatCannotBeReachedIsShownAndKeepsTheList)
{
    database.SetStoreMaker([] {
        return std::make_unique<orvia::stillstore::CStillStoreFtpFile>("127.0.0.1:1", "ftp", "");
    });
    orvia::PromptCollector prompts;
    CQueltaList list(3);
    EXPECT_FALSE(database.LoadStills(&list, nullptr));
    EXPECT_EQ(list.size(), 3u) << "emptied only once the store answers";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].caption, "Cannot Query Still Store!");
}

TEST(BrowserCatalogues, AListIsLoadedOnFirstNeedAndAnnouncedWithItsHint)
{
    orvia::test::CBrowserClipServer sim;
    ASSERT_TRUE(sim.Start());
    sim.server.PutStill("0005", orvia::test::ColourStill(1, 2, 3));
    QObject document;
    CBrowserCatalogues* catalogues = CBrowserCatalogues::Of(&document);
    ASSERT_EQ(CBrowserCatalogues::Of(&document), catalogues) << "one per window";
    catalogues->QueltaDatabase().SetStatusSink({});
    std::vector<std::pair<int32_t, intptr_t>> hints;
    QObject view;
    catalogues->Listen(&view, [&hints](int32_t hint, intptr_t argument) { hints.emplace_back(hint, argument); });
    EXPECT_TRUE(catalogues->QueltaCriteria().raw);
    catalogues->RefreshQueltaIfStale(true);
    catalogues->RefreshQueltaIfStale(true);
    ASSERT_EQ(hints.size(), 1u) << "loaded once";
    EXPECT_EQ(hints[0].first, 2031);
    EXPECT_EQ(hints[0].second, reinterpret_cast<intptr_t>(&catalogues->Stills()));
    EXPECT_EQ(catalogues->Stills().size(), 1u);
    EXPECT_EQ(sim.RequestsOf("LIST").size(), 1u);
    catalogues->RefreshDatabase(4);
    EXPECT_EQ(sim.RequestsOf("LIST").size(), 2u) << "a refresh asks again";
    EXPECT_FALSE(catalogues->PageQuantel(40)) << "not a paging key";
}

} // namespace
