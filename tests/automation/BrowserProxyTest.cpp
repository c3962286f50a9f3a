// The browser objects as a client reaches them: the root object's Browsers,
// a Browser by data source name, its asset lists whole or searched, their
// records and AddFont. The browser database is played by a small SQLite
// database reached through unixODBC's SQLite driver, which binds the
// search texts as query parameters.

#include "automation/ports/BrowserDatabase.h"
#include "automation/root/OrviaObject.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <Magick++.h>

#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orvia_browser_proxy_test {

using namespace orvia;
using namespace orvia::automation;

constexpr const char* kConnection = "browserproxytest";
const QString kSource = QStringLiteral("Assets");

class OdbcBrowserDatabase : public IBrowserDatabase
{
public:
    explicit OdbcBrowserDatabase(const QString& file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QString::fromLatin1(kConnection));
        db.setDatabaseName(QStringLiteral("DRIVER={SQLite3};Database=") + file);
        opened = db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Messages (ID INTEGER, AssetType INTEGER, MessageNumber INTEGER, "
                              "Title TEXT, Author TEXT, Comments TEXT, Keywords TEXT, Subject TEXT, "
                              "LastModified TEXT, PathAndFile TEXT, LargeThumbnailBitmap BLOB)"));
        q.exec(QStringLiteral("CREATE TABLE FontStyles (ID INTEGER PRIMARY KEY, StyleName TEXT, Typeface TEXT, "
                              "Comments TEXT, Keywords TEXT, Height INTEGER, Edge TEXT, LastModified TEXT, "
                              "HotKey TEXT, Reserved1 INTEGER, FontHeight INTEGER, FontWidth INTEGER, FontWeight INTEGER, "
                              "FontItalic INTEGER, FontFaceName TEXT, PackedEffectData BLOB)"));
        q.exec(QStringLiteral("CREATE TABLE BitmapFontTable (FontRecordID INTEGER, Code INTEGER, File TEXT)"));
    }
    ~OdbcBrowserDatabase() override { QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection)); }

    QSqlDatabase Db() const { return QSqlDatabase::database(QString::fromLatin1(kConnection)); }

    QStringList DataSources() override { return {kSource}; }

    std::vector<BrowserAssetRecord> LoadAssets(const QString& dataSource, BrowserAssetKind kind,
                                               const std::vector<BrowserCriterion>& criteria,
                                               int32_t limit) override
    {
        std::vector<BrowserAssetRecord> records;
        if (dataSource != kSource)
            return records;
        const bool fonts = kind == BrowserAssetKind::FontStyles;
        QString sql = fonts ? QStringLiteral("SELECT ID, StyleName, Typeface, HotKey, Reserved1, FontHeight, FontWidth, "
                                             "FontWeight, FontItalic, FontFaceName, PackedEffectData FROM FontStyles WHERE 1=1")
                            : QStringLiteral("SELECT ID, MessageNumber, Title, Author, PathAndFile, LargeThumbnailBitmap FROM Messages "
                                             "WHERE AssetType = %1")
                                  .arg(kind == BrowserAssetKind::Images ? 1 : 0);
        std::vector<QString> values;
        for (const BrowserCriterion& c : criteria) {
            if (c.match != BrowserMatch::MustContain && c.match != BrowserMatch::MustNotContain)
                continue;
            const bool whole = c.text.size() >= 3 && c.text.startsWith('"') && c.text.endsWith('"');
            const QString op = whole ? QStringLiteral("=") : QStringLiteral("LIKE");
            // The field name comes from the objects' own field table.
            sql += QStringLiteral(" AND ") + (c.match == BrowserMatch::MustNotContain ? QStringLiteral("NOT ") : QString()) +
                   c.field + ' ' + op + QStringLiteral(" ?");
            values.push_back(whole ? c.text.mid(1, c.text.size() - 2) : '%' + c.text + '%');
        }
        sql += fonts ? QStringLiteral(" ORDER BY StyleName") : kind == BrowserAssetKind::Images
                                                                ? QStringLiteral(" ORDER BY Title")
                                                                : QStringLiteral(" ORDER BY MessageNumber, Title");
        if (limit > 0)
            sql += QStringLiteral(" LIMIT %1").arg(limit);
        QSqlQuery q(Db());
        q.prepare(sql);
        for (const QString& v : values)
            q.addBindValue(v);
        lastSql = sql;
        if (!q.exec())
            return records;
        while (q.next()) {
            BrowserAssetRecord r;
            r.id = q.value(0).toInt();
            if (fonts) {
                r.styleName = q.value(1).toString();
                r.typeface = q.value(2).toString();
                r.hotKey = q.value(3).toString();
                r.bitmapFontId = q.value(4).toInt();
                r.font.lfHeight = q.value(5).toInt();
                r.font.lfWidth = q.value(6).toInt();
                r.font.lfWeight = q.value(7).toInt();
                r.font.lfItalic = static_cast<uint8_t>(q.value(8).toInt());
                const QByteArray face = q.value(9).toString().toLatin1().left(sizeof r.font.lfFaceName - 1);
                std::copy(face.begin(), face.end(), r.font.lfFaceName);
                const QByteArray packed = q.value(10).toByteArray();
                if (static_cast<size_t>(packed.size()) == EFFPAR::kRecordSize)
                    r.effects.ReadRecord(reinterpret_cast<const uint8_t*>(packed.constData()));
            } else {
                r.messageNumber = q.value(1).toInt();
                r.title = q.value(2).toString();
                r.author = q.value(3).toString();
                r.pathAndFile = q.value(4).toString();
                r.thumbnail = q.value(5).toByteArray();
            }
            records.push_back(r);
        }
        return records;
    }
    bool AddFontStyle(const QString&, const BrowserAssetRecord& style) override
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("INSERT INTO FontStyles (StyleName, Typeface, HotKey, Reserved1, FontHeight, "
                                 "FontWidth, FontWeight, FontItalic, FontFaceName, PackedEffectData) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(style.styleName);
        q.addBindValue(style.typeface);
        q.addBindValue(style.hotKey);
        q.addBindValue(style.bitmapFontId);
        q.addBindValue(style.font.lfHeight);
        q.addBindValue(style.font.lfWidth);
        q.addBindValue(style.font.lfWeight);
        q.addBindValue(static_cast<int>(style.font.lfItalic));
        q.addBindValue(QString::fromLatin1(style.font.lfFaceName));
        QByteArray packed(static_cast<qsizetype>(EFFPAR::kRecordSize), '\0');
        style.effects.WriteRecord(reinterpret_cast<uint8_t*>(packed.data()));
        q.addBindValue(packed);
        return q.exec();
    }
    bool UpdateFontStyle(const QString&, const BrowserAssetRecord& style) override
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("UPDATE FontStyles SET StyleName = ?, HotKey = ? WHERE ID = ?"));
        q.addBindValue(style.styleName);
        q.addBindValue(style.hotKey);
        q.addBindValue(style.id);
        return q.exec();
    }
    bool DeleteFontStyle(const QString&, int32_t id) override
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("DELETE FROM FontStyles WHERE ID = ?"));
        q.addBindValue(id);
        return q.exec() && q.numRowsAffected() == 1;
    }
    int32_t AddBitmapFont(const QString&, const QString&, const std::map<uint8_t, QString>& files) override
    {
        QSqlQuery q(Db());
        q.exec(QStringLiteral("SELECT COALESCE(MAX(FontRecordID), 0) + 1 FROM BitmapFontTable"));
        const int32_t id = q.next() ? q.value(0).toInt() : 1;
        for (const auto& [code, file] : files)
            SetBitmapFontFile(kSource, id, code, file);
        return id;
    }
    QString BitmapFontFile(const QString&, int32_t fontId, uint8_t code) override
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("SELECT File FROM BitmapFontTable WHERE FontRecordID = ? AND Code = ?"));
        q.addBindValue(fontId);
        q.addBindValue(static_cast<int>(code));
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    bool SetBitmapFontFile(const QString&, int32_t fontId, uint8_t code, const QString& file) override
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("DELETE FROM BitmapFontTable WHERE FontRecordID = ? AND Code = ?"));
        q.addBindValue(fontId);
        q.addBindValue(static_cast<int>(code));
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, Code, File) VALUES (?, ?, ?)"));
        q.addBindValue(fontId);
        q.addBindValue(static_cast<int>(code));
        q.addBindValue(file);
        return q.exec();
    }
    void RefreshBrowser() override { ++refreshes; }
    bool IsOpenInBrowser(const QString& dataSource) override { return browserOpen && dataSource == kSource; }

    void AddMessage(int32_t id, int32_t number, const QString& title, int32_t assetType = 0)
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("INSERT INTO Messages (ID, AssetType, MessageNumber, Title, PathAndFile) "
                                 "VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(assetType);
        q.addBindValue(number);
        q.addBindValue(title);
        q.addBindValue(QStringLiteral("/media/") + title + QStringLiteral(".png"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    void SetThumbnail(int32_t id, const QByteArray& bytes)
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("UPDATE Messages SET LargeThumbnailBitmap = ? WHERE ID = ?"));
        q.addBindValue(bytes);
        q.addBindValue(id);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    void AddStyle(const QString& name)
    {
        BrowserAssetRecord style;
        style.styleName = name;
        style.typeface = QStringLiteral("Arial");
        ASSERT_TRUE(AddFontStyle(kSource, style));
    }

    bool opened = false;
    bool browserOpen = false;
    int refreshes = 0;
    QString lastSql;
};

class BrowserProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(database.opened);
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("Browsers"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        browsers = Own(result);
        ASSERT_NE(browsers, nullptr);
    }
    void TearDown() override
    {
        for (CDispatchObject* object : owned)
            object->Release();
        root->Release();
    }
    CDispatchObject* Own(const Variant& value)
    {
        auto* object = static_cast<CDispatchObject*>(value.Dispatch());
        if (object)
            owned.push_back(object);
        return object;
    }
    Variant Call(CDispatchObject* object, const char* name, std::vector<Variant> arguments,
                 uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    CDispatchObject* Browser(const QString& name = kSource)
    {
        return Own(Call(browsers, "Browser", {Variant::FromString(name)}));
    }
    CDispatchObject* Asset(const char* kind, CDispatchObject* browser = nullptr)
    {
        return Own(Call(browser ? browser : Browser(), "Asset", {Variant::FromString(QString::fromLatin1(kind))}));
    }
    CDispatchObject* Search(const char* kind, const char* field, const QString& text, int32_t flag)
    {
        return Own(Call(Browser(), "AssetSearch",
                        {Variant::FromString(QString::fromLatin1(kind)), Variant::FromString(QString::fromLatin1(field)),
                         Variant::FromString(text), Variant::FromI4(flag)}));
    }
    int64_t Count(CDispatchObject* assets) { return Call(assets, "Count", {}).Int64(); }
    QString Text(CDispatchObject* object, const char* name, uint16_t flags = DISPATCH_METHOD)
    {
        return Call(object, name, {}, flags).String();
    }

    QTemporaryDir folder;
    OdbcBrowserDatabase database{folder.filePath(QStringLiteral("browser.db"))};
    ScopedService<IBrowserDatabase> installed{&database};
    COrviaObject* root = new COrviaObject;
    CDispatchObject* browsers = nullptr;
    std::vector<CDispatchObject*> owned;
};

TEST(BrowserNoDatabaseTest, WithoutADatabaseThereAreNoSourcesAndEmptyLists)
{
    COrviaObject* root = new COrviaObject;
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("Browsers"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    auto* browsers = static_cast<CDispatchObject*>(result.Dispatch());
    ASSERT_NE(browsers, nullptr);
    Variant count, name, browser, assets;
    browsers->InvokeByName(QStringLiteral("Count"), DISPATCH_METHOD, {}, &count);
    browsers->InvokeByName(QStringLiteral("DataSource"), DISPATCH_METHOD, {Variant::FromI4(0)}, &name);
    EXPECT_EQ(count, Variant::FromI4(0));
    EXPECT_EQ(name.String(), QString());
    browsers->InvokeByName(QStringLiteral("Browser"), DISPATCH_METHOD, {Variant::FromString(QStringLiteral("x"))},
                           &browser);
    auto* b = static_cast<CDispatchObject*>(browser.Dispatch());
    ASSERT_NE(b, nullptr);
    b->InvokeByName(QStringLiteral("Asset"), DISPATCH_METHOD, {Variant::FromString(QStringLiteral("IMAGES"))}, &assets);
    auto* a = static_cast<CDispatchObject*>(assets.Dispatch());
    ASSERT_NE(a, nullptr);
    a->InvokeByName(QStringLiteral("Count"), DISPATCH_METHOD, {}, &count);
    EXPECT_EQ(count, Variant::FromI4(0));
    a->Release();
    b->Release();
    browsers->Release();
    root->Release();
}

TEST_F(BrowserProxyTest, AssetNamesInAnyCaseAndAPageOfTheLowestNumbers)
{
    for (int32_t i = 0; i < 250; ++i)
        database.AddMessage(i + 1, 1000 - i, QStringLiteral("Message %1").arg(i));
    database.AddMessage(500, 5, QStringLiteral("Logo"), 1);
    EXPECT_EQ(Call(browsers, "DataSource", {Variant::FromI4(0)}).String(), kSource);
    CDispatchObject* messages = Asset("MESSAGES");
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(Count(messages), 100);
    // The 100 lowest numbers, ascending: 751 to 850.
    CDispatchObject* first = Own(Call(messages, "Record", {Variant::FromI4(0), Variant()}));
    CDispatchObject* last = Own(Call(messages, "Record", {Variant::FromI4(99), Variant()}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Call(first, "MessageNumber", {}), Variant::FromI4(751));
    EXPECT_EQ(Call(last, "MessageNumber", {}), Variant::FromI4(850));
    EXPECT_EQ(Call(messages, "Record", {Variant::FromI4(100), Variant()}).Dispatch(), nullptr);
    EXPECT_EQ(Count(Asset("images")), 1);
    EXPECT_NE(Asset("fonts"), nullptr);
    EXPECT_EQ(Asset("Clips"), nullptr);
    EXPECT_EQ(Count(Asset("IMAGES", Browser(QStringLiteral("Nowhere")))), 0);
}

TEST_F(BrowserProxyTest, RecordsByIdentifierTitleOrPosition)
{
    database.AddMessage(7, 1, QStringLiteral("Weather"));
    database.AddMessage(3, 2, QStringLiteral("Sport"));
    database.AddMessage(9, 3, QStringLiteral("Weather"));
    CDispatchObject* messages = Asset("Messages");
    struct Case
    {
        int32_t index;
        Variant byId;
        int32_t id; // 0: null
    } cases[] = {
        {7, Variant::FromBool(true), 7},
        {7, Variant::FromI4(1), 7},
        {8, Variant::FromI4(1), 0},
        {0, Variant::FromString(QStringLiteral("Weather")), 7},
        {2, Variant::FromString(QStringLiteral("weather")), 0},
        {1, Variant::FromString(QString()), 3},
        {1, Variant::FromI4(2), 3},
    };
    for (const Case& c : cases) {
        CDispatchObject* record = Own(Call(messages, "Record", {Variant::FromI4(c.index), c.byId}));
        if (c.id == 0) {
            EXPECT_EQ(record, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.index;
        EXPECT_EQ(Call(record, "RecordID", {}), Variant::FromI4(c.id)) << c.index;
    }
    // A record outlives its list's object.
    CDispatchObject* sport = Own(Call(messages, "Record", {Variant::FromI4(3), Variant::FromBool(true)}));
    ASSERT_NE(sport, nullptr);
    owned.erase(std::find(owned.begin(), owned.end(), messages));
    messages->Release();
    EXPECT_EQ(Text(sport, "Title"), QStringLiteral("Sport"));
    EXPECT_EQ(Text(sport, "URL"), QStringLiteral("/media/Sport.png"));
}

TEST_F(BrowserProxyTest, SearchesBindTheTextAndKnowOnlyTheListsFields)
{
    database.AddStyle(QStringLiteral("Bold Title"));
    database.AddStyle(QStringLiteral("Plain"));
    database.AddMessage(1, 1, QStringLiteral("Main Title"));
    database.AddMessage(2, 2, QStringLiteral("Main Title Two"));
    database.AddMessage(3, 3, QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(Count(Search("Fonts", "stylename", QStringLiteral("Bold"), 1)), 1);
    EXPECT_EQ(Count(Search("Fonts", "stylename", QStringLiteral("Bold"), 2)), 1);
    EXPECT_EQ(Count(Search("Fonts", "stylename", QStringLiteral("Bold"), 0)), 2);
    CDispatchObject* bold = Own(Call(Search("Fonts", "StyleName", QStringLiteral("Bold"), 1), "Record",
                                     {Variant::FromI4(0), Variant()}));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Text(bold, "StyleName", DISPATCH_PROPERTYGET), QStringLiteral("Bold Title"));
    EXPECT_EQ(Count(Search("Messages", "Title", QStringLiteral("\"Main Title\""), 1)), 1);
    EXPECT_EQ(Count(Search("Messages", "Title", QStringLiteral("Main Title"), 1)), 2);
    // A text that would change the query is only a value to match.
    EXPECT_EQ(Count(Search("Messages", "Title", QStringLiteral("' OR '1'='1"), 1)), 1);
    EXPECT_EQ(Search("Messages", "Height", QStringLiteral("5"), 1), nullptr);
    EXPECT_EQ(Search("Messages", "Title; DROP TABLE Messages", QStringLiteral("x"), 1), nullptr);
    EXPECT_EQ(Count(Search("Messages", "", QStringLiteral("x"), 1)), 3);
}

TEST_F(BrowserProxyTest, AddFontAndBitmapFontCharacters)
{
    database.AddStyle(QStringLiteral("Plain"));
    CDispatchObject* fonts = Asset("FONTS");
    CDispatchObject* plain = Own(Call(fonts, "Record", {Variant::FromI4(0), Variant()}));
    ASSERT_NE(plain, nullptr);
    // Only a font list takes fonts; no object is read as a font.
    EXPECT_EQ(Call(Asset("Messages"), "AddFont", {Variant::FromI4(0), Variant(), Variant()}).Int64(), 0);
    EXPECT_EQ(Call(fonts, "AddFont", {Variant::FromDispatch(browsers), Variant(), Variant()}).Int64(), 0);
    EXPECT_EQ(Call(fonts, "AddFont", {Variant(), Variant(), Variant()}).Int64(), 0);
    EXPECT_EQ(Count(fonts), 1);
    std::vector<Variant> texts{Variant::FromString(QStringLiteral("Aa.bmp")),
                               Variant::FromString(QStringLiteral("Bb.bmp"))};
    ASSERT_NE(Call(fonts, "AddFont", {Variant::FromArray(texts), Variant::FromString(QStringLiteral("Lower Third")),
                                      Variant::FromString(QStringLiteral("F5"))})
                  .Int64(),
              0);
    EXPECT_EQ(Count(fonts), 2);
    // The record made before the list was read again still reads its style.
    EXPECT_EQ(Text(plain, "StyleName", DISPATCH_PROPERTYGET), QStringLiteral("Plain"));
    CDispatchObject* third = Own(Call(fonts, "Record", {Variant::FromI4(0), Variant::FromString(QStringLiteral("Lower Third"))}));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Text(third, "FontKey", DISPATCH_PROPERTYGET), QStringLiteral("F5"));
    EXPECT_NE(Call(third, "IsBitmapFont", {}, DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_EQ(Call(third, "RGBChar", {Variant::FromI4('A')}, DISPATCH_PROPERTYGET).String(), QStringLiteral("a.bmp"));
    EXPECT_EQ(Call(third, "RGBChar", {Variant::FromI4('B')}, DISPATCH_PROPERTYGET).String(), QStringLiteral("b.bmp"));
    // 321 is character code 65, "A".
    Variant ignored;
    ASSERT_EQ(third->InvokeByName(QStringLiteral("RGBChar"), DISPATCH_PROPERTYPUT,
                                  {Variant::FromI4(321), Variant::FromString(QStringLiteral("new.bmp"))}, &ignored),
              S_OK);
    EXPECT_EQ(database.BitmapFontFile(kSource, 1, 65), QStringLiteral("new.bmp"));
    EXPECT_EQ(Call(plain, "RGBChar", {Variant::FromI4('A')}, DISPATCH_PROPERTYGET).String(), QString());
    // Name and hot key are written back; Delete removes the row.
    ASSERT_EQ(plain->InvokeByName(QStringLiteral("StyleName"), DISPATCH_PROPERTYPUT,
                                  {Variant::FromString(QStringLiteral("Renamed"))}, &ignored),
              S_OK);
    EXPECT_EQ(Count(Search("Fonts", "StyleName", QStringLiteral("\"Renamed\""), 1)), 1);
    EXPECT_NE(Call(plain, "Delete", {}).Int64(), 0);
    EXPECT_EQ(Count(Asset("Fonts")), 1);
    Call(fonts, "Refresh", {});
    EXPECT_EQ(database.refreshes, 1);
}

TEST_F(BrowserProxyTest, FontStylesGiveTheirFontFileFontObjectAndBitmapFont)
{
    BrowserAssetRecord sans;
    sans.styleName = QStringLiteral("Sans");
    sans.typeface = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(database.AddFontStyle(kSource, sans));
    BrowserAssetRecord faceless;
    faceless.styleName = QStringLiteral("Faceless");
    ASSERT_TRUE(database.AddFontStyle(kSource, faceless));
    CDispatchObject* fonts = Asset("FONTS");
    std::vector<Variant> texts{Variant::FromString(QStringLiteral("aLower.bmp")),
                               Variant::FromString(QStringLiteral("BUpper.bmp"))};
    ASSERT_NE(Call(fonts, "AddFont", {Variant::FromArray(texts), Variant::FromString(QStringLiteral("Bitmap")),
                                      Variant()})
                  .Int64(),
              0);
    const auto style = [&](const char* name) {
        return Own(Call(fonts, "Record", {Variant::FromI4(0), Variant::FromString(QString::fromLatin1(name))}));
    };
    CDispatchObject* withFace = style("Sans");
    CDispatchObject* withoutFace = style("Faceless");
    CDispatchObject* bitmap = style("Bitmap");
    ASSERT_NE(withFace, nullptr);
    ASSERT_NE(withoutFace, nullptr);
    ASSERT_NE(bitmap, nullptr);

    // The font file the font service finds for the typeface; none without one.
    EXPECT_TRUE(Text(withFace, "FontFile", DISPATCH_PROPERTYGET).endsWith(QStringLiteral("/DejaVuSans.ttf")));
    EXPECT_EQ(Text(withoutFace, "FontFile", DISPATCH_PROPERTYGET), QString());
    // A font object of the style's typeface.
    CDispatchObject* font = Own(Call(withFace, "Font", {}));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Text(font, "Name", DISPATCH_PROPERTYGET), QStringLiteral("DejaVu Sans"));

    // Only a bitmap font style has a bitmap font, the same whatever record is named.
    EXPECT_EQ(Call(withFace, "BitmapFont", {Variant::FromI4(1)}).Dispatch(), nullptr);
    CDispatchObject* characters = Own(Call(bitmap, "BitmapFont", {Variant::FromI4(999)}));
    ASSERT_NE(characters, nullptr);
    // 'A' (the default thumbnail character), 'B' and 'a', lowest code first.
    EXPECT_EQ(Call(characters, "RecordCount", {}, DISPATCH_PROPERTYGET).Int64(), 3);
    EXPECT_EQ(Call(characters, "PathAndFile", {Variant::FromI4(1)}).String(), QStringLiteral("Upper.bmp"));
    EXPECT_EQ(Call(characters, "PathAndFile", {Variant::FromI4(2)}).String(), QStringLiteral("Lower.bmp"));
    EXPECT_EQ(Call(characters, "PathAndFile", {Variant::FromI4(3)}).String(), QString());
    EXPECT_EQ(Call(characters, "PathAndFile", {Variant::FromI4(-1)}).String(), QString());
    // The object is a snapshot: a character set later is not in it.
    Variant ignored;
    ASSERT_EQ(bitmap->InvokeByName(QStringLiteral("RGBChar"), DISPATCH_PROPERTYPUT,
                                   {Variant::FromI4('z'), Variant::FromString(QStringLiteral("z.bmp"))}, &ignored),
              S_OK);
    EXPECT_EQ(Call(characters, "RecordCount", {}, DISPATCH_PROPERTYGET).Int64(), 3);
    CDispatchObject* again = Own(Call(bitmap, "BitmapFont", {Variant::FromI4(0)}));
    EXPECT_EQ(Call(again, "RecordCount", {}, DISPATCH_PROPERTYGET).Int64(), 4);
}

TEST_F(BrowserProxyTest, AStylesFontObjectCarriesItsWholeFontAndABitmapFontTheBrowserHasOpen)
{
    BrowserAssetRecord title;
    title.styleName = QStringLiteral("Title");
    title.typeface = QStringLiteral("Ignored Face");
    title.font.lfHeight = -40;
    title.font.lfWeight = 700;
    title.font.lfItalic = 1;
    std::strcpy(title.font.lfFaceName, "DejaVu Serif");
    title.effects.leading = 12;
    title.effects.kerning = -3;
    ASSERT_TRUE(database.AddFontStyle(kSource, title));
    // A bitmap font whose 'A' is a picture 24 wide and 36 high.
    const QString picture = folder.filePath(QStringLiteral("A.png"));
    ASSERT_TRUE(QImage(24, 36, QImage::Format_ARGB32).save(picture));
    BrowserAssetRecord bitmapStyle;
    bitmapStyle.styleName = QStringLiteral("Score Digits");
    bitmapStyle.font.lfHeight = 20;
    std::strcpy(bitmapStyle.font.lfFaceName, "DejaVu Sans");
    bitmapStyle.bitmapFontId = database.AddBitmapFont(kSource, bitmapStyle.styleName, {{'A', picture}});
    ASSERT_NE(bitmapStyle.bitmapFontId, 0);
    ASSERT_TRUE(database.AddFontStyle(kSource, bitmapStyle));
    CDispatchObject* fonts = Asset("Fonts");
    const auto style = [&](const char* name) {
        return Own(Call(fonts, "Record", {Variant::FromI4(0), Variant::FromString(QString::fromLatin1(name))}));
    };
    const auto bitmapOf = [](CDispatchObject* font) {
        BitmapFontRecord* bitmap = nullptr;
        CFontProxy::RecordsOf(font)->Reach([&](LogFontA&, EFFPAR& effects, C3DFontEffects*) {
            bitmap = effects.GetBitmapFontPointer();
        });
        return bitmap;
    };

    // The stored font description and effects, not only the typeface.
    CDispatchObject* font = Own(Call(style("Title"), "Font", {}));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Text(font, "Name", DISPATCH_PROPERTYGET), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Call(font, "Height", {}, DISPATCH_PROPERTYGET).Int64(), -40);
    EXPECT_NE(Call(font, "Bold", {}, DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_NE(Call(font, "Italic", {}, DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_EQ(Call(font, "Leading", {}, DISPATCH_PROPERTYGET).Int64(), 12);
    EXPECT_EQ(Call(font, "Kerning", {}, DISPATCH_PROPERTYGET).Int64(), -3);
    EXPECT_EQ(bitmapOf(font), nullptr);

    CDispatchObject* digits = style("Score Digits");
    ASSERT_NE(digits, nullptr);
    // No browser window shows the data source: no bitmap font.
    CDispatchObject* closed = Own(Call(digits, "Font", {}));
    EXPECT_EQ(bitmapOf(closed), nullptr);
    EXPECT_EQ(Text(closed, "Name", DISPATCH_PROPERTYGET), QStringLiteral("DejaVu Sans"));

    database.browserOpen = true;
    CDispatchObject* first = Own(Call(digits, "Font", {}));
    const BitmapFontRecord* loaded = bitmapOf(first);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FontName(), QStringLiteral("Score Digits"));
    EXPECT_EQ(loaded->CharCount(), 1);
    EXPECT_STREQ(loaded->PathAndFile('A'), picture.toLocal8Bit().constData());
    // The load renames the style's font and sizes it to the picture of 'A'
    // after the copies were taken: the first object keeps the stored font,
    // the next one has the changed one.
    EXPECT_EQ(Text(first, "Name", DISPATCH_PROPERTYGET), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Call(first, "Height", {}, DISPATCH_PROPERTYGET).Int64(), 20);
    CDispatchObject* second = Own(Call(digits, "Font", {}));
    EXPECT_EQ(Text(second, "Name", DISPATCH_PROPERTYGET), QStringLiteral("Score Digits"));
    EXPECT_EQ(Call(second, "Height", {}, DISPATCH_PROPERTYGET).Int64(), 36);
    EXPECT_EQ(Call(second, "Width", {}, DISPATCH_PROPERTYGET).Int64(), 24);
    EXPECT_NE(bitmapOf(second), nullptr);
}

TEST_F(BrowserProxyTest, AMessagesThumbnailIsItsStoredBitmap)
{
    database.AddMessage(1, 10, QStringLiteral("With"));
    database.AddMessage(2, 20, QStringLiteral("Without"));
    database.AddMessage(3, 30, QStringLiteral("Broken"));
    // A 4 x 3 BMP file, as the browser stores it.
    Magick::Image picture(Magick::Geometry(4, 3), Magick::ColorRGB(1.0, 0.0, 0.0));
    picture.magick("BMP");
    Magick::Blob blob;
    picture.write(&blob);
    database.SetThumbnail(1, QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length())));
    database.SetThumbnail(3, QByteArrayLiteral("BM not a bitmap"));
    CDispatchObject* messages = Asset("Messages");
    const auto thumbnail = [&](int32_t position) {
        CDispatchObject* record = Own(Call(messages, "Record", {Variant::FromI4(position), Variant()}));
        return record ? Own(Call(record, "Thumbnail", {})) : nullptr;
    };
    CDispatchObject* image = thumbnail(0);
    ASSERT_NE(image, nullptr);
    Variant width, height;
    EXPECT_NE(Call(image, "Dimensions", {Variant::FromByRef(&width), Variant::FromByRef(&height)}).Int64(), 0);
    EXPECT_EQ(width.Int64(), 4);
    EXPECT_EQ(height.Int64(), 3);
    // Pixel 0, R, G, B, A.
    Variant data, w, h;
    Call(image, "GetImageData", {Variant::FromByRef(&data), Variant::FromByRef(&w), Variant::FromByRef(&h)});
    ASSERT_EQ(data.Array().size(), 48u);
    EXPECT_EQ(data.Array()[0].Int64(), 255);
    EXPECT_EQ(data.Array()[12].Int64(), 0);
    // No stored thumbnail, or bytes that are no picture: no image object.
    EXPECT_EQ(thumbnail(1), nullptr);
    EXPECT_EQ(thumbnail(2), nullptr);
}

} // namespace orvia_browser_proxy_test
