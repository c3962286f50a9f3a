// The browser document: its data sources at creation, the page arithmetic
// of the message and image pages, and the message record operations.

#include "assetbrowser/browserdoc/BrowserPaging.h"
#include "platform/registry/RegistryStore.h"
#include "BrowserDocFixture.h"

#include <QFile>
#include <QFileInfo>


using orvia::assetbrowser::BrowserPageMove;
using orvia::assetbrowser::BrowserPageStart;
using orvia::assetbrowser::ComputePageMove;

namespace {

TEST(BrowserPaging, MovesKeepAFullPageAndRefuseNoChange)
{
    struct Case
    {
        const char* what;
        int32_t current, total, base, pageSize, delta;
        BrowserPageStart start;
        bool changed;
        int32_t offset, selection, pageSize2;
    };
    const Case cases[] = {
        {"reload at the current offset", 100, 250, -1, 100, -1, BrowserPageStart::BaseThenDelta, true, 100, 0, 100},
        {"a step back to the same offset", 100, 250, 90, 100, 10, BrowserPageStart::BaseThenDelta, false, 0, 0, 100},
        {"near the end a full page stays", 0, 250, 200, 100, -1, BrowserPageStart::BaseThenDelta, true, 150, 50, 100},
        {"a step back keeps the first row", 100, 250, -1, 100, -5, BrowserPageStart::BaseThenDelta, true, 95, 5, 100},
        {"not below 0", 3, 250, -1, 100, -10, BrowserPageStart::BaseThenDelta, true, 0, 10, 100},
        {"images step from the current offset", 100, 250, 10, 100, 5, BrowserPageStart::CurrentThenDelta, true, 105,
         0, 100},
        {"fewer than a page: shortened", 0, 30, 10, 100, -1, BrowserPageStart::BaseThenDelta, true, 10, 0, 20},
    };
    for (const Case& c : cases) {
        const BrowserPageMove move = ComputePageMove(c.current, c.total, c.base, c.pageSize, c.delta, c.start);
        EXPECT_EQ(move.changed, c.changed) << c.what;
        if (!c.changed)
            continue;
        EXPECT_EQ(move.offset, c.offset) << c.what;
        EXPECT_EQ(move.selection, c.selection) << c.what;
        EXPECT_EQ(move.pageSize, c.pageSize2) << c.what;
    }
}

class BrowserDoc : public orvia::test::CBrowserDocFixture
{
};

TEST_F(BrowserDoc, AMissingWindowKeyIsNoErrorAndAnInvalidOneFallsBack)
{
    orvia::PromptCollector prompts;
    EXPECT_NE(OpenDocument(QStringLiteral("Browser 12")), nullptr);
    EXPECT_EQ(prompts.Count(), 0u) << "a per-window source missing from the settings is no error";

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QStringLiteral("Browser 13");
    store.CreateKey(key);
    store.SetValue(key, QStringLiteral("FontDSN"), CRegistryStore::Value::FromString(QStringLiteral("Nowhere")));
    auto document = OpenDocument(key);
    ASSERT_NE(document, nullptr) << "the default is tried after the invalid one";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Font DSN Nowhere not valid\nAttempting to select default.."));
    EXPECT_EQ(document->GetFontDSN(), m_source);
    store.DeleteKey(key);
}

TEST_F(BrowserDoc, ThreeInvalidSourcesNameTheFontAndMessageLinesAndMakeNoWindow)
{
    orvia::PromptCollector prompts;
    orvia::assetbrowser::CBrowserDoc document(m_lock);
    EXPECT_FALSE(document.OnNewDocument({QStringLiteral("NoFonts"), QStringLiteral("NoMessages"),
                                         QStringLiteral("NoImages"), 0},
                                        QString()));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text,
              QStringLiteral("Cannot create browser window! The following data sources are invalid:\n\n"
                             "Font DSN: NoFonts\nMessage DSN: NoMessages\n\n"
                             "Use Config/Preferences/Browser to select different data sources"));
}

TEST_F(BrowserDoc, AReadOnlyDefaultSourceIsOfferedToBeMadeWritableAndRefusedMakesNoWindow)
{
    QString location;
    ASSERT_TRUE(orvia::assetdb::ResolveDataSource(m_source, &location));
    const QFile::Permissions permissions = QFile::permissions(location);
    ASSERT_TRUE(QFile::setPermissions(location, permissions & ~(QFile::WriteOwner | QFile::WriteUser)));
    {
        orvia::PromptCollector prompts;
        EXPECT_EQ(OpenDocument(), nullptr) << "the question's unattended answer is Cancel";
        ASSERT_GE(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Data source cannot be read-only!\nMake %1 writable?").arg(location));
        EXPECT_FALSE(QFileInfo(location).permission(QFile::WriteOwner)) << "left as it was";
    }
    QFile::setPermissions(location, permissions);
}

TEST_F(BrowserDoc, PagesMoveThroughTheMessagesAndKeepAFullLastPage)
{
    StoreMessages(250);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    std::vector<int32_t> hints;
    document->AddUpdateListener([&hints](int32_t hint, intptr_t) { hints.push_back(hint); });
    document->FirstMessagePage(100);
    EXPECT_EQ(document->Messages().size(), 100u);
    EXPECT_EQ(document->GetMessageCount(), 250);
    document->NextMessagePage(100);
    EXPECT_EQ(document->MessageCriteria().offset, 100);
    document->NextMessagePage(100);
    EXPECT_EQ(document->MessageCriteria().offset, 151) << "250 - 100 + 1";
    EXPECT_EQ(document->Messages().front().title, QStringLiteral("Message 152"));
    EXPECT_FALSE(document->SetMessageOffset(141, 100, 10)) << "the same offset loads nothing";
    EXPECT_TRUE(document->SetMessageOffset(-1, 50, -1));
    EXPECT_EQ(document->Messages().size(), 50u);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), orvia::assetbrowser::kHintMessagesLoaded);
    document->GoToMessage(20, 77);
    EXPECT_EQ(document->MessageCriteria().pageSize, 20);
    const auto& page = document->Messages();
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const auto& r) { return r.messageNumber == 77; }));
}

TEST_F(BrowserDoc, TheFirstRowOfAPathWithQuotesMovesIntoTheNewRecord)
{
    orvia::assetdb::CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    const QString path = QStringLiteral("/shows/it's o'clock/'7'.orv");
    orvia::assetdb::MessageRecord stored;
    stored.messageNumber = 7;
    stored.pathAndFile = path;
    stored.title = QStringLiteral("Seven");
    stored.keywords = QStringLiteral(" kept words.");
    stored.author = QStringLiteral("Desk");
    ASSERT_TRUE(messages.AddMessage(&stored));
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    orvia::assetdb::MessageRecord fresh;
    EXPECT_FALSE(document->DeleteFirstMessageMatching(QStringLiteral("/shows/' OR '1'='1"), &fresh));
    ASSERT_TRUE(document->DeleteFirstMessageMatching(path, &fresh));
    EXPECT_EQ(fresh.title, QStringLiteral("Seven"));
    EXPECT_EQ(fresh.keywords, QStringLiteral(" kept words."));
    EXPECT_EQ(fresh.author, QStringLiteral("Desk"));
    EXPECT_FALSE(fresh.assetGuid.isEmpty());
    EXPECT_FALSE(document->DeleteFirstMessageMatching(path, &fresh)) << "the row was deleted";
}

TEST_F(BrowserDoc, TheTitleFollowsTheKindAndRecordsAreFoundByIdAndPath)
{
    StoreMessages(3);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    document->SetAssetKind(orvia::assetbrowser::kAssetVaranox);
    EXPECT_EQ(document->Title(), QStringLiteral("Varanox!"));
    document->SetAssetKind(orvia::assetbrowser::kAssetMessages);
    EXPECT_EQ(document->Title(), m_source);
    ASSERT_EQ(document->Messages().size(), 3u);
    const int32_t id = document->Messages()[1].id;
    EXPECT_EQ(document->MessageIndexFromId(id), 1);
    EXPECT_EQ(document->MessageIndexOfPath(QStringLiteral("/MESSAGES/00000003.ORV")), 2);
    EXPECT_EQ(document->GetMessage(3), nullptr);
    document->SetMessageFileState(1, false);
    EXPECT_EQ(document->GetMessage(1)->fileState, orvia::assetdb::BrowserFileState::Missing);
    document->SetMessageFileState(9, false);
}

} // namespace
