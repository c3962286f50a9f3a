// The browser database as automation reaches it: the service over the
// desktop database "Browser" of the test's own odbc.ini.

#include "assetdb/OdbcDataSources.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/ports/FontSampleDrawer.h"
#include "platform/services/ServiceSlot.h"
#include "assetbrowser/AssetBrowserDatabase.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <gtest/gtest.h>

using orvia::automation::BrowserAssetKind;
using orvia::automation::BrowserAssetRecord;
using orvia::automation::BrowserCriterion;
using orvia::automation::BrowserFieldKind;
using orvia::automation::BrowserMatch;

namespace {

class AssetBrowserDatabase : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(orvia::assetdb::RegisterDefaultDataSource(m_env.Folder())); }

    BrowserAssetRecord Style(const char* name)
    {
        BrowserAssetRecord style;
        style.styleName = QString::fromLatin1(name);
        style.typeface = QStringLiteral("Sans");
        style.hotKey = QStringLiteral("F5");
        style.effects.leading = 12;
        return style;
    }

    orvia::test::CBrowserDbEnvironment m_env;
    orvia::assetbrowser::CAssetBrowserDatabase m_service;
    const QString m_source = QStringLiteral("Browser");
};

} // namespace

TEST_F(AssetBrowserDatabase, StylesAreAddedListedSearchedUpdatedAndDeleted)
{
    EXPECT_EQ(m_service.DataSources(), QStringList{m_source});
    ASSERT_TRUE(m_service.AddFontStyle(m_source, Style("Lower third")));
    ASSERT_TRUE(m_service.AddFontStyle(m_source, Style("Headline")));
    std::vector<BrowserAssetRecord> all = m_service.LoadAssets(m_source, BrowserAssetKind::FontStyles, {}, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].styleName, "Headline");
    EXPECT_EQ(all[1].effects.leading, 12);
    EXPECT_EQ(m_service.LoadAssets(m_source, BrowserAssetKind::FontStyles, {}, 1).size(), 1u);

    BrowserCriterion criterion;
    criterion.field = QStringLiteral("StyleName");
    criterion.text = QStringLiteral("THIRD");
    criterion.match = BrowserMatch::MustContain;
    const auto found = m_service.LoadAssets(m_source, BrowserAssetKind::FontStyles, {criterion}, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].styleName, "Lower third");

    BrowserAssetRecord renamed = found[0];
    renamed.styleName = QStringLiteral("Lower third left");
    renamed.hotKey = QStringLiteral("F6");
    ASSERT_TRUE(m_service.UpdateFontStyle(m_source, renamed));
    all = m_service.LoadAssets(m_source, BrowserAssetKind::FontStyles, {}, 0);
    EXPECT_EQ(all[1].styleName, "Lower third left");
    EXPECT_EQ(all[1].hotKey, "F6");
    EXPECT_EQ(all[1].effects.leading, 12) << "the rest stays as stored";
    ASSERT_TRUE(m_service.DeleteFontStyle(m_source, renamed.id));
    EXPECT_EQ(m_service.LoadAssets(m_source, BrowserAssetKind::FontStyles, {}, 0).size(), 1u);
    EXPECT_FALSE(m_service.AddFontStyle(QStringLiteral("Nowhere"), Style("x")));
    EXPECT_TRUE(m_service.LoadAssets(QStringLiteral("Browser;DRIVER=x"), BrowserAssetKind::Messages, {}, 0).empty());
}

TEST_F(AssetBrowserDatabase, BitmapFontCharactersAndMessagesByNumber)
{
    const int32_t font = m_service.AddBitmapFont(m_source, QStringLiteral("Digits"),
                                                 {{'1', QStringLiteral("one.png")}, {'2', QStringLiteral("two.png")}});
    ASSERT_EQ(font, 1);
    EXPECT_EQ(m_service.BitmapFontFile(m_source, font, '2'), "two.png");
    ASSERT_TRUE(m_service.SetBitmapFontFile(m_source, font, '2', QStringLiteral("deux.png")));
    EXPECT_EQ(m_service.BitmapFontFiles(m_source, font).size(), 2u);
    EXPECT_EQ(m_service.BitmapFontFile(m_source, font, '2'), "deux.png");

    orvia::assetdb::CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    for (int number : {30, 10, 20}) {
        orvia::assetdb::MessageRecord record;
        record.messageNumber = number;
        record.title = QStringLiteral("Message %1").arg(number);
        record.pathAndFile = QStringLiteral("/messages/%1.orv").arg(number);
        ASSERT_TRUE(messages.AddMessage(&record));
    }
    BrowserCriterion above;
    above.field = QStringLiteral("MessageNumber");
    above.fieldKind = BrowserFieldKind::Number;
    above.text = QStringLiteral(">= 20");
    above.match = BrowserMatch::MustContain;
    const auto page = m_service.LoadAssets(m_source, BrowserAssetKind::Messages, {above}, 0);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].messageNumber, 20);
    EXPECT_EQ(page[1].messageNumber, 30);
    QString path;
    const auto first = m_service.LoadAssets(m_source, BrowserAssetKind::Messages, {}, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].messageNumber, 10);
    EXPECT_FALSE(m_service.ResolveAssetLink(QStringLiteral("/messages/10.orv"), &path)) << "only links resolve";
}
