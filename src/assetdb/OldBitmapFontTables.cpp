#include "assetdb/OldBitmapFontTables.h"

#include "assetdb/BitmapFontKeyColumns.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "platform/log/Logger.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <array>

namespace orvia::assetdb {

namespace {

constexpr int kOldLowCodes = 128;
constexpr int kOldFirstCode = 32;
constexpr int kOldLastCode = 126;

QString OldTableStatement(const QString& table, bool high)
{
    QStringList columns{QStringLiteral("ID INTEGER")};
    for (int code = 0; code < kOldLowCodes; ++code) {
        columns.append(BitmapFontKeyColumn(high ? code + kOldLowCodes : code) + QStringLiteral(" VARCHAR(255)"));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
}

BoundStatement OldRowInsert(const QString& table, int32_t id, const std::array<QString, kOldLowCodes>& paths)
{
    BoundStatement insert;
    QStringList marks{QStringLiteral("?")};
    insert.values.append(id);
    for (const QString& path : paths) {
        marks.append(QStringLiteral("?"));
        insert.values.append(path);
    }
    insert.text = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(',')));
    return insert;
}

// The oldest table's rows as low rows with empty high rows.
bool ConvertOldestBitmapFonts(CBrowserDatabase& database, QString* error)
{
    if (!database.Execute({OldTableStatement(QStringLiteral("BitmapFontsLow"), false), {}}, error) ||
        !database.Execute({OldTableStatement(QStringLiteral("BitmapFontsHigh"), true), {}}, error))
        return false;
    auto rows = database.Select({QStringLiteral("Select * From BitmapFonts"), {}}, true, error);
    if (!rows)
        return false;
    std::vector<std::pair<int32_t, std::array<QString, kOldLowCodes>>> fonts;
    while (rows->next()) {
        std::array<QString, kOldLowCodes> paths;
        for (int code = kOldFirstCode; code <= kOldLastCode; ++code)
            paths[static_cast<size_t>(code)] = rows->value(code - kOldFirstCode + 1).toString().trimmed();
        fonts.emplace_back(rows->value(0).toInt(), paths);
    }
    rows.reset();
    for (const auto& [id, paths] : fonts) {
        if (!database.Execute(OldRowInsert(QStringLiteral("BitmapFontsLow"), id, paths), error) ||
            !database.Execute(OldRowInsert(QStringLiteral("BitmapFontsHigh"), id, {}), error))
            return false;
    }
    CLogger::Instance().Log(1, "Browser", "Converted %d fonts of BitmapFonts", static_cast<int>(fonts.size()));
    return true;
}

// One character row per image of the low and high rows.
bool FillCharacterTable(CBrowserDatabase& database, QString* error)
{
    struct OldFont
    {
        int32_t id = 0;
        std::array<QString, 2 * kOldLowCodes> paths;
    };
    std::vector<OldFont> fonts;
    auto low = database.Select({QStringLiteral("Select * From BitmapFontsLow Order By ID"), {}}, true, error);
    if (!low)
        return false;
    while (low->next()) {
        OldFont font;
        font.id = low->value(0).toInt();
        for (int code = 0; code < kOldLowCodes; ++code)
            font.paths[static_cast<size_t>(code)] = low->value(code + 1).toString().trimmed();
        fonts.push_back(font);
    }
    low.reset();
    for (OldFont& font : fonts) {
        auto high = database.Select({QStringLiteral("Select * From BitmapFontsHigh Where ID = ?"), {font.id}}, true,
                                    error);
        if (high && high->next()) {
            for (int code = 0; code < kOldLowCodes; ++code)
                font.paths[static_cast<size_t>(code + kOldLowCodes)] = high->value(code + 1).toString().trimmed();
        }
    }
    int32_t characters = 0;
    for (const OldFont& font : fonts) {
        for (size_t code = 0; code < font.paths.size(); ++code) {
            if (font.paths[code].isEmpty())
                continue;
            if (!database.Execute({QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, PathAndFile, CharCode) "
                                                  "VALUES (?, ?, ?)"),
                                   {font.id, font.paths[code], static_cast<int32_t>(code)}},
                                  error))
                return false;
            ++characters;
        }
    }
    CLogger::Instance().Log(1, "Browser", "Filled BitmapFontTable with %d characters of %d fonts", characters,
                            static_cast<int>(fonts.size()));
    return true;
}

} // namespace

OldBitmapFontTablesSeen SeeOldBitmapFontTables(CBrowserDatabase& database)
{
    OldBitmapFontTablesSeen seen;
    seen.lowTable = database.TableExists(QStringLiteral("BitmapFontsLow"));
    seen.characterTable = database.TableExists(QStringLiteral("BitmapFontTable"));
    return seen;
}

bool ConvertOldBitmapFontTables(CBrowserDatabase& database, const OldBitmapFontTablesSeen& seen, QString* error)
{
    if (!seen.lowTable && database.TableExists(QStringLiteral("BitmapFonts")) &&
        !ConvertOldestBitmapFonts(database, error))
        return false;
    if (!seen.characterTable && database.TableExists(QStringLiteral("BitmapFontsLow")) &&
        database.TableExists(QStringLiteral("BitmapFontsHigh")))
        return FillCharacterTable(database, error);
    return true;
}

} // namespace orvia::assetdb
