// The record operations, run on the desktop database (SQLite) and on a
// throwaway PostgreSQL server.

#include "assetdb/AssetLinks.h"
#include "assetdb/BitmapFontDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/DatabaseTemplate.h"
#include "assetdb/FontDatabase.h"
#include "assetdb/FontStyleRows.h"
#include "assetdb/ImageDatabase.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/SearchCriteria.h"
#include "support/LogCapture.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace orvia::assetdb;
using orvia::test::CBrowserDbEnvironment;
using orvia::test::CThrowawayPostgres;

namespace {

enum class Backend
{
    Desktop,
    Server,
};

// The template's FontStyles table with only its first `columns` columns.
QString FontStylesWithColumns(int columns)
{
    const QString create = BrowserTemplateTableStatements(QStringLiteral("FontStyles")).value(0);
    const qsizetype open = create.indexOf(u'(');
    QStringList lines = create.mid(open + 1, create.lastIndexOf(u')') - open - 1).split(u',');
    QStringList kept;
    for (const QString& line : lines)
        kept.append(line.trimmed());
    // "VARCHAR(255)" holds no comma, so each piece is one column.
    while (kept.size() > columns)
        kept.removeLast();
    return QStringLiteral("CREATE TABLE FontStyles (") + kept.join(QStringLiteral(", ")) + u')';
}

class BrowserRecords : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Desktop) {
            ASSERT_TRUE(RegisterDefaultDataSource(m_env.Folder()));
            m_source = QLatin1String(kDefaultBrowserDataSource);
        } else {
            CThrowawayPostgres& server = CThrowawayPostgres::Instance();
            ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
            ASSERT_TRUE(server.AddDataSource());
            ASSERT_TRUE(server.ResetDatabase());
            m_source = QLatin1String(CThrowawayPostgres::kDataSource);
        }
        ASSERT_TRUE(m_raw.Reconnect(m_source));
    }

    QVariant Scalar(const QString& statement, const QVariantList& values = {})
    {
        auto query = m_raw.Select({statement, values}, true);
        if (!query || !query->next())
            return QVariant();
        return query->value(0);
    }

    MessageRecord Message(int number, const QString& title)
    {
        MessageRecord record;
        record.messageNumber = number;
        record.title = title;
        record.pathAndFile = QStringLiteral("/messages/%1.orv").arg(number);
        return record;
    }

    CBrowserDbEnvironment m_env;
    QString m_source;
    CBrowserDatabase m_raw;
};

} // namespace

TEST_P(BrowserRecords, LongTitleIsStoredCutAndEveryRecordGetsAGuid)
{
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    MessageRecord record = Message(7, QString(300, u'T'));
    ASSERT_TRUE(messages.AddMessage(&record));
    EXPECT_EQ(record.title.size(), 254);
    EXPECT_EQ(record.assetGuid.size(), 38);
    std::vector<MessageRecord> page;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, true, false));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].title, QString(254, u'T'));
    EXPECT_EQ(page[0].assetGuid, record.assetGuid);
    EXPECT_EQ(messages.RecordCount(), 1);
    EXPECT_TRUE(messages.MessageNumberExists(7));
    EXPECT_FALSE(messages.MessageNumberExists(8));
}

TEST_P(BrowserRecords, PagesFollowOffsetOrderAndSearch)
{
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    const char* titles[] = {"Weather", "News at six", "Sport", "Late news", "Traffic"};
    for (int i = 0; i < 5; ++i) {
        MessageRecord record = Message(i + 1, QString::fromLatin1(titles[i]));
        ASSERT_TRUE(messages.AddMessage(&record));
    }
    CBrowserSearchCriteria criteria;
    criteria.SetPageSize(2);
    criteria.SetSkip(2);
    std::vector<MessageRecord> page;
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, true, false));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].messageNumber, 3);
    EXPECT_EQ(page[1].messageNumber, 4);
    EXPECT_EQ(messages.RecordCount(), 5);

    CriteriaItem news;
    news.column = QStringLiteral("Title");
    news.value = QStringLiteral("NEWS");
    news.must = true;
    criteria.items.push_back(news);
    criteria.SetSkip(0);
    criteria.SetPageSize(100);
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, false, false));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].title, "Late news");
    EXPECT_EQ(page[1].title, "News at six");
    EXPECT_EQ(messages.RecordCount(), 2);
}

TEST_P(BrowserRecords, CanRowsRankBeforeTheRest)
{
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    const char* titles[] = {"Weather", "Sport", "Traffic"};
    for (int i = 0; i < 3; ++i) {
        MessageRecord record = Message(i + 1, QString::fromLatin1(titles[i]));
        ASSERT_TRUE(messages.AddMessage(&record));
    }
    CBrowserSearchCriteria criteria;
    CriteriaItem traffic;
    traffic.column = QStringLiteral("Title");
    traffic.value = QStringLiteral("raff");
    traffic.can = true;
    criteria.items.push_back(traffic);
    std::vector<MessageRecord> page;
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, true, true));
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].title, "Traffic");
    EXPECT_EQ(page[1].title, "Weather");
}

TEST_P(BrowserRecords, ImagesKeepTheirOwnRows)
{
    CBrowserBitmapDatabase images;
    ASSERT_TRUE(images.Reconnect(m_source));
    BitmapRecord image;
    image.title = QStringLiteral("Logo");
    image.pathAndFile = QStringLiteral("/images/logo.png");
    image.thumbnail = QByteArray("BM") + QByteArray(60, 'x');
    ASSERT_TRUE(images.AddImage(&image));
    std::vector<BitmapRecord> page;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(images.LoadImagePage(&page, criteria, true));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].thumbnail, image.thumbnail);
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    std::vector<MessageRecord> none;
    ASSERT_TRUE(messages.LoadMessagePage(&none, criteria, true, false));
    EXPECT_TRUE(none.empty());
    page[0].title = QStringLiteral("Station logo");
    ASSERT_TRUE(images.UpdateImage(&page[0]));
    ASSERT_TRUE(images.DeleteImage(page[0]));
    ASSERT_TRUE(images.LoadImagePage(&page, criteria, true));
    EXPECT_TRUE(page.empty());
}

TEST_P(BrowserRecords, FontStyleRoundTripsItsEffectsByteForByte)
{
    CBrowserFontDatabase fonts;
    ASSERT_TRUE(fonts.Reconnect(m_source));
    FontStyleRecord style;
    style.styleName = QStringLiteral("Lower third");
    style.typeface = QStringLiteral("Sans");
    style.hotKey = QStringLiteral("None");
    style.effects.edgeCount = 3;
    for (int layer = 1; layer < kEdgeSlots; ++layer) {
        style.effects.edgeHShear[layer] = 0.25 * layer;
        style.effects.edgeSize[layer] = 2 * layer;
        style.effects.edgeColor[layer] = 0x102030u * static_cast<uint32_t>(layer);
        style.effects.edgeHasTexture[layer] = layer % 2;
        style.effects.edgeDrawingCase[layer] = layer;
        style.effects.SetEdgeTextureName(layer, "edge" + std::to_string(layer) + ".png");
    }
    style.effects.NewGuid();
    std::memcpy(style.font.lfFaceName, "Sans", 5);
    ASSERT_TRUE(fonts.AddFontStyle(&style));
    const QByteArray packed =
        Scalar(QStringLiteral("Select PackedEffectData From FontStyles Where ID = ?"), {style.id}).toByteArray();
    ASSERT_EQ(packed.size(), kPackedEffectDataSize);
    EXPECT_EQ(packed, PackEffectLayers(style.effects));

    std::vector<FontStyleRecord> list;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(fonts.LoadFontStyles(&list, criteria, true));
    ASSERT_EQ(list.size(), 1u);
    const EFFPAR& read = list[0].effects;
    EXPECT_EQ(read.edgeCount, 3);
    EXPECT_TRUE(read.SameGuid(style.effects));
    for (int layer = 1; layer < kEdgeSlots; ++layer) {
        EXPECT_EQ(read.edgeHShear[layer], 0.25 * layer);
        EXPECT_EQ(read.edgeSize[layer], 2 * layer);
        EXPECT_EQ(read.edgeColor[layer], 0x102030u * static_cast<uint32_t>(layer));
        EXPECT_EQ(read.edgeHasTexture[layer], layer % 2);
        EXPECT_EQ(read.EdgeTextureName(layer), "edge" + std::to_string(layer) + ".png");
    }
    // The layer-5 word without a column of its own reads as 0.
    EXPECT_EQ(read.edgeDrawingCase[kEdgeSlots - 1], 0);
    EXPECT_EQ(read.edgeDrawingCase[1], 1);
    EXPECT_STREQ(list[0].font.lfFaceName, "Sans");
}

// A style's colour ramps travel in the Texture column: the effect record's
// ramp words from the face ramp on, and back into the effects on reading; a
// damaged block cannot give more anchors than a ramp has.
TEST_P(BrowserRecords, FontStyleRampsTravelInTheTextureBlock)
{
    CBrowserFontDatabase fonts;
    ASSERT_TRUE(fonts.Reconnect(m_source));
    FontStyleRecord style;
    style.styleName = QStringLiteral("Ramped");
    EFFPAR& effects = style.effects;
    effects.faceRampCount = 3;
    effects.faceHasRamp = 1;
    effects.faceRamp[2].red = 200;
    effects.faceRamp[2].position = 0.5f;
    effects.faceRamp[2].inUse = 1;
    effects.edgeRampCount[4] = 12;
    effects.edgeHasRamp[4] = 1;
    effects.edgeRamp[4][11].blue = 77;
    effects.edgeHasRamp[5] = 1;
    ASSERT_TRUE(fonts.AddFontStyle(&style));
    const QByteArray stored =
        Scalar(QStringLiteral("Select Texture From FontStyles Where ID = ?"), {style.id}).toByteArray();
    ASSERT_EQ(stored.size(), kTextureBlockSize);
    const EffparRecord& words = effects;
    EXPECT_EQ(std::memcmp(stored.constData(), reinterpret_cast<const char*>(&words) + 2272, kTextureBlockSize), 0);

    std::vector<FontStyleRecord> list;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(fonts.LoadFontStyles(&list, criteria, true));
    ASSERT_EQ(list.size(), 1u);
    const EFFPAR& read = list[0].effects;
    EXPECT_EQ(read.faceRampCount, 3);
    EXPECT_EQ(read.faceHasRamp, 1);
    EXPECT_EQ(read.faceRamp[2].red, 200);
    EXPECT_FLOAT_EQ(read.faceRamp[2].position, 0.5f);
    EXPECT_EQ(read.edgeRampCount[4], 12);
    EXPECT_EQ(read.edgeRamp[4][11].blue, 77);
    EXPECT_EQ(read.edgeHasRamp[4], 1);
    EXPECT_EQ(read.edgeHasRamp[5], 1);
    EXPECT_EQ(read.edgeHasRamp[0], 0);

    // Another writer's block: counts past twelve and switches other than 0 and 1.
    QByteArray damaged = stored;
    const int32_t tooMany = 99;
    const int32_t odd = 7;
    std::memcpy(damaged.data() + 192, &tooMany, 4);           // the face's anchor count
    std::memcpy(damaged.data() + 1372, &odd, 4);              // the face's ramp switch
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("Update FontStyles Set Texture = ? Where ID = ?"), {damaged, style.id}}));
    ASSERT_TRUE(fonts.LoadFontStyles(&list, criteria, true));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].effects.faceRampCount, 12);
    EXPECT_EQ(list[0].effects.faceHasRamp, 1);
    EXPECT_EQ(std::memcmp(list[0].texture.data(), damaged.constData(), kTextureBlockSize), 0) << "the block as read";
}

TEST_P(BrowserRecords, UninitializedTextureAndLongFaceName)
{
    CBrowserFontDatabase fonts;
    ASSERT_TRUE(fonts.Reconnect(m_source));
    FontStyleRecord style;
    style.styleName = QStringLiteral("Old");
    style.texture.fill(7);
    ASSERT_TRUE(fonts.AddFontStyle(&style));
    QByteArray marked = UninitializedTextureMark();
    marked.append(QByteArray(1372, ' '));
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("Update FontStyles Set Texture = ?, FontFaceName = ? Where ID = ?"),
                               {marked, QString(40, u'F'), style.id}}));
    std::vector<FontStyleRecord> list;
    CBrowserSearchCriteria criteria;
    ASSERT_TRUE(fonts.LoadFontStyles(&list, criteria, true));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(std::all_of(list[0].texture.begin(), list[0].texture.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::string(list[0].font.lfFaceName), std::string(31, 'F'));
}

TEST_P(BrowserRecords, OldMessagesTableIsUpgraded)
{
    for (const char* drop : {"DROP TABLE Messages", "DROP TABLE DirectoryMap"})
        ASSERT_TRUE(m_raw.Execute({QString::fromLatin1(drop), {}}));
    ASSERT_TRUE(m_raw.Execute(
        {QStringLiteral("CREATE TABLE Messages (ID INTEGER PRIMARY KEY AUTOINCREMENT, MessageNumber INTEGER, "
                        "LargeThumbnailBitmap BLOB, SmallThumbnailBitmap BLOB, Author VARCHAR(255), Title VARCHAR(255), "
                        "Comments VARCHAR(255), Keywords VARCHAR(255), Subject VARCHAR(255), LastModified TIMESTAMP, "
                        "PathAndFile VARCHAR(255), SortOrder INTEGER)"),
         {}}));
    for (int number : {1, 2})
        ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO Messages (MessageNumber, Title) VALUES (?, ?)"),
                                   {number, QStringLiteral("old")}}));
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    EXPECT_EQ(messages.ColumnCount(QStringLiteral("Messages")), 19);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(ID) From Messages Where AssetType = 0")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(ID) From Messages Where AssetGUID Like '{%}'")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("Select Parent From DirectoryMap Where Name = 'Root'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("Select Parent From DirectoryMap Where Name = 'Trash'")).toInt(), 1);
}

TEST_P(BrowserRecords, OldFontStylesTablesEndWithSixtyFourColumns)
{
    for (int columns : {57, 60, 64}) {
        SCOPED_TRACE(columns);
        ASSERT_TRUE(m_raw.Execute({QStringLiteral("DROP TABLE FontStyles"), {}}));
        ASSERT_TRUE(m_raw.Execute({FontStylesWithColumns(columns), {}}));
        ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO FontStyles (StyleName) VALUES ('old')"), {}}));
        CBrowserFontDatabase fonts;
        ASSERT_TRUE(fonts.Reconnect(m_source));
        EXPECT_EQ(fonts.ColumnCount(QStringLiteral("FontStyles")), kFontStyleColumns);
        if (columns < 64) {
            EXPECT_EQ(Scalar(QStringLiteral("Select HotKey From FontStyles")).toString(), "None");
            EXPECT_EQ(Scalar(QStringLiteral("Select VaranoxFontFile From FontStyles")).toString(), "");
        } else {
            // A present table is not touched.
            EXPECT_TRUE(Scalar(QStringLiteral("Select HotKey From FontStyles")).isNull());
        }
        std::vector<FontStyleRecord> list;
        CBrowserSearchCriteria criteria;
        ASSERT_TRUE(fonts.LoadFontStyles(&list, criteria, true));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(std::all_of(list[0].texture.begin(), list[0].texture.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_P(BrowserRecords, NewBitmapFontTakesTheNextId)
{
    CBrowserBitmapFontDatabase characters;
    ASSERT_TRUE(characters.Reconnect(m_source));
    EXPECT_EQ(characters.SaveBitmapFont({{65, QStringLiteral("/fonts/a.png")}}), 1);
    ASSERT_TRUE(m_raw.Execute(
        {QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, PathAndFile, CharCode) VALUES (7, 'x.png', 66)"),
         {}}));
    EXPECT_EQ(characters.SaveBitmapFont({{65, QStringLiteral("/fonts/b.png")}, {66, QString()}}), 8);
    ASSERT_TRUE(characters.SetCharacter(8, 65, QStringLiteral("/fonts/c.png")));
    ASSERT_TRUE(characters.SetCharacter(8, 200, QStringLiteral("/fonts/d.png")));
    const BitmapFontFiles files = characters.ReadBitmapFont(8);
    EXPECT_EQ(files, (BitmapFontFiles{{65, QStringLiteral("/fonts/c.png")}, {200, QStringLiteral("/fonts/d.png")}}));
    ASSERT_TRUE(characters.DeleteCharacter(8, 200));
    EXPECT_EQ(characters.ReadBitmapFont(8).size(), 1u);
    ASSERT_TRUE(characters.DeleteBitmapFont(8));
    EXPECT_TRUE(characters.ReadBitmapFont(8).empty());
}

TEST_P(BrowserRecords, LinksResolveThroughTheirRows)
{
    CBrowserBitmapDatabase images;
    ASSERT_TRUE(images.Reconnect(m_source));
    BitmapRecord image;
    image.title = QStringLiteral("Logo");
    image.pathAndFile = QStringLiteral("/images/logo.png");
    ASSERT_TRUE(images.AddImage(&image));
    const QString bare = image.assetGuid.mid(1, 36).toLower();
    QString path;
    ASSERT_TRUE(ResolveAssetPath(QStringLiteral("guid://") + m_source + QStringLiteral("/images/") + bare +
                                     QStringLiteral(".png"),
                                 &path));
    EXPECT_EQ(path, "/images/logo.png");

    // A link row to a link row to the image.
    const QString linkGuid = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO Messages (AssetType, AssetGUID, PathAndFile) VALUES (5, ?, ?)"),
                               {linkGuid, image.assetGuid}}));
    path.clear();
    ASSERT_TRUE(ResolveGuidLink(QStringLiteral("GUID://") + m_source + QStringLiteral("/Messages/") + linkGuid, &path));
    EXPECT_EQ(path, "/images/logo.png");

    // A link row naming itself ends after 16 passes.
    const QString selfGuid = QStringLiteral("{00000000-0000-0000-0000-00000000000B}");
    const QString self = QStringLiteral("GUID://") + m_source + QStringLiteral("/Messages/") + selfGuid;
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO Messages (AssetType, AssetGUID, PathAndFile) VALUES (5, ?, ?)"),
                               {selfGuid, self}}));
    EXPECT_FALSE(ResolveGuidLink(self, &path));
    EXPECT_FALSE(ResolveGuidLink(QStringLiteral("GUID://") + m_source + QStringLiteral("/FontStyles/") + linkGuid, &path));
    EXPECT_FALSE(ResolveGuidLink(QStringLiteral("GUID://Nowhere/Messages/") + linkGuid, &path));
}

TEST_P(BrowserRecords, ConnectingLogsNoPassword)
{
    orvia::test::LogCapture log;
    CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(m_source));
    EXPECT_EQ(log.Count("SplashScreen", "Connected to database with"), 1u);
    EXPECT_EQ(log.Count("SplashScreen", CThrowawayPostgres::kPassword), 0u);
    EXPECT_EQ(log.Count("SplashScreen", "PWD"), 0u);
    EXPECT_FALSE(messages.ConnectStringForLog().contains(QLatin1String(CThrowawayPostgres::kPassword)));
}

INSTANTIATE_TEST_SUITE_P(Backends, BrowserRecords, ::testing::Values(Backend::Desktop, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Desktop ? std::string("Desktop") : std::string("Server");
                         });

TEST_P(BrowserRecords, TheOldestBitmapFontsBecomeCharacterRows)
{
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("DROP TABLE BitmapFontTable"), {}}));
    // BitmapFonts: ID, then characters 32 to 126 (KeySpace ... KeyTilda).
    QStringList columns{QStringLiteral("ID INTEGER")};
    for (int code = 32; code <= 126; ++code)
        columns.append(QStringLiteral("C%1 VARCHAR(255)").arg(code));
    ASSERT_TRUE(m_raw.Execute(
        {QStringLiteral("CREATE TABLE BitmapFonts (%1)").arg(columns.join(QStringLiteral(", "))), {}}));
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO BitmapFonts (ID, C32, C65, C126) VALUES (?, ?, ?, ?)"),
                               {3, QStringLiteral("space.bmp"), QStringLiteral("a.bmp"), QStringLiteral("tilde.bmp")}}));
    ASSERT_TRUE(m_raw.Execute({QStringLiteral("INSERT INTO BitmapFonts (ID, C66) VALUES (?, ?)"),
                               {4, QStringLiteral("b.bmp")}}));
    CBrowserFontDatabase fonts;
    ASSERT_TRUE(fonts.Reconnect(m_source));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(ID) From BitmapFontsLow")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(ID) From BitmapFontsHigh")).toInt(), 2);
    CBrowserBitmapFontDatabase characters;
    ASSERT_TRUE(characters.Reconnect(m_source));
    const BitmapFontFiles three = characters.ReadBitmapFont(3);
    EXPECT_EQ(three, (BitmapFontFiles{{32, QStringLiteral("space.bmp")},
                                      {65, QStringLiteral("a.bmp")},
                                      {126, QStringLiteral("tilde.bmp")}}));
    EXPECT_EQ(characters.ReadBitmapFont(4), (BitmapFontFiles{{66, QStringLiteral("b.bmp")}}));

    // A later connect converts nothing again.
    CBrowserFontDatabase again;
    ASSERT_TRUE(again.Reconnect(m_source));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(ID) From BitmapFontTable")).toInt(), 4);
}
