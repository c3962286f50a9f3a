// CBrowserBitmapFontDatabase: BitmapFontTable rows.

#include "assetdb/BitmapFontDatabase.h"

#include "assetdb/MessageRows.h"
#include "core/errors/ErrorBoxes.h"

namespace orvia::assetdb {

namespace {

constexpr int kCharacterCodes = 256;

} // namespace

CBrowserBitmapFontDatabase::CBrowserBitmapFontDatabase() : CBrowserDatabase("BitmapFont") {}

bool CBrowserBitmapFontDatabase::SetCharacter(int32_t fontId, uint8_t code, const QString& path)
{
    if (!Connect())
        return false;
    QString error;
    auto rows = Select({QStringLiteral("Select * From BitmapFontTable Where FontRecordID = ?"), {fontId}}, true, &error);
    if (!rows) {
        ErrorBox("Exception opening BitmapFontTable recordset: %s", qPrintable(error));
        return false;
    }
    int32_t match = 0;
    while (rows->next()) {
        if (static_cast<uint8_t>(rows->value(3).toInt()) == code) {
            match = rows->value(0).toInt();
            break;
        }
    }
    rows.reset();
    if (match != 0)
        return Execute({QStringLiteral("Update BitmapFontTable Set FontRecordID = ?, PathAndFile = ?, CharCode = ? "
                                       "Where ID = ?"),
                        {fontId, CutText(path), static_cast<int>(code), match}});
    return Execute({QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, PathAndFile, CharCode) VALUES (?, ?, ?)"),
                    {fontId, CutText(path), static_cast<int>(code)}});
}

bool CBrowserBitmapFontDatabase::DeleteCharacter(int32_t fontId, uint8_t code)
{
    if (!Connect())
        return false;
    return Execute({QStringLiteral("Delete From BitmapFontTable Where FontRecordID = ? And CharCode = ?"),
                    {fontId, static_cast<int>(code)}});
}

int32_t CBrowserBitmapFontDatabase::SaveBitmapFont(const BitmapFontFiles& files)
{
    if (!Connect())
        return 0;
    QString error;
    auto last = Select({QStringLiteral("Select Max(FontRecordID) From BitmapFontTable"), {}}, true, &error);
    if (!last) {
        ErrorBox("Exception opening BitmapFontTable recordset: %s", qPrintable(error));
        return 0;
    }
    const int32_t fontId = last->next() ? last->value(0).toInt() + 1 : 1;
    last.reset();
    for (const auto& [code, path] : files) {
        if (path.isEmpty())
            continue;
        if (!Execute({QStringLiteral("INSERT INTO BitmapFontTable (FontRecordID, PathAndFile, CharCode) VALUES (?, ?, ?)"),
                      {fontId, CutText(path), static_cast<int>(code)}},
                     &error)) {
            ErrorBox("Exception adding BitmapFontTable record: %s", qPrintable(error));
            return 0;
        }
    }
    return fontId;
}

BitmapFontFiles CBrowserBitmapFontDatabase::ReadBitmapFont(int32_t fontId)
{
    BitmapFontFiles files;
    if (!Connect())
        return files;
    auto rows = Select({QStringLiteral("Select * From BitmapFontTable Where FontRecordID = ?"), {fontId}}, true);
    if (!rows)
        return files;
    while (rows->next()) {
        const int code = rows->value(3).toInt();
        if (code >= 0 && code < kCharacterCodes)
            files[static_cast<uint8_t>(code)] = rows->value(2).toString();
    }
    return files;
}

bool CBrowserBitmapFontDatabase::DeleteBitmapFont(int32_t fontId)
{
    if (!Connect())
        return false;
    return Execute({QStringLiteral("Delete From BitmapFontTable Where FontRecordID = ?"), {fontId}});
}

} // namespace orvia::assetdb
