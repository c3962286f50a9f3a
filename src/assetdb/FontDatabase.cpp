// CBrowserFontDatabase: font-style rows and the FontStyles upgrade.

#include "assetdb/FontDatabase.h"

#include "assetdb/FontStyleRows.h"
#include "assetdb/OldBitmapFontTables.h"
#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "core/errors/ErrorBoxes.h"
#include "platform/log/Logger.h"

#include <QUuid>

#include <algorithm>
#include <cstring>

namespace orvia::assetdb {

namespace {

// The text the upgrade leaves in older rows' Texture: the mark and blanks.
constexpr int kUpgradeTextureCharacters = 699;

QByteArray UpgradeTextureValue()
{
    QByteArray value = UninitializedTextureMark();
    const int marked = static_cast<int>(value.size() / 2);
    for (int i = marked; i < kUpgradeTextureCharacters; ++i)
        value.append(' ').append('\0');
    return value;
}

bool HasGuid(const EFFPAR& effects)
{
    return std::any_of(std::begin(effects.guid), std::end(effects.guid), [](uint8_t b) { return b != 0; });
}

} // namespace

CBrowserFontDatabase::CBrowserFontDatabase() : CBrowserDatabase("Font") {}

bool CBrowserFontDatabase::CheckFormat(QString* error)
{
    LogCheckLine();
    const int c = ColumnCount(QStringLiteral("FontStyles"));
    if (c < 0) {
        *error = QStringLiteral("The FontStyles table cannot be read");
        return false;
    }
    std::vector<BoundStatement> steps;
    if (c < 60) {
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN TexturePath varchar(255)"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set TexturePath = ''"), {}});
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN UseTexture Integer1"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set UseTexture = 0"), {}});
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN FXUseTexture Integer1"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set FXUseTexture = 0"), {}});
    }
    if (c <= 60) {
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN HotKey Memo"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set HotKey = 'None'"), {}});
    }
    if (c <= 61) {
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN GUIDString Text"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set GUIDString = ''"), {}});
    }
    if (c <= 62) {
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD COLUMN Texture LONGBINARY"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set Texture = ?"), {UpgradeTextureValue()}});
    }
    if (c <= 63) {
        steps.push_back({QStringLiteral("ALTER TABLE FontStyles ADD VaranoxFontFile varchar(255)"), {}});
        steps.push_back({QStringLiteral("Update FontStyles Set VaranoxFontFile = ''"), {}});
    }
    for (const BoundStatement& step : steps) {
        if (!Execute(step, error))
            return false;
    }
    const OldBitmapFontTablesSeen seen = SeeOldBitmapFontTables(*this);
    if (!EnsureTable(QStringLiteral("BitmapFontTable"))) {
        *error = QStringLiteral("The BitmapFontTable table cannot be made");
        return false;
    }
    return ConvertOldBitmapFontTables(*this, seen, error);
}

bool CBrowserFontDatabase::AddFontStyle(FontStyleRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Adding font record \"%s\"", qPrintable(record->typeface));
    QString error;
    if (!Execute(InsertFontStyleRow(record), &error)) {
        ErrorBox("Exception adding FontStyles record: %s", qPrintable(error));
        return false;
    }
    record->id = LastInsertId(QStringLiteral("FontStyles"));
    return true;
}

bool CBrowserFontDatabase::UpdateFontStyle(FontStyleRecord* record)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Updating font record \"%s\"", qPrintable(record->typeface));
    QString error;
    if (!Execute(UpdateFontStyleRow(record), &error)) {
        ErrorBox("Exception updating FontStyles record: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool CBrowserFontDatabase::DeleteFontStyle(int32_t id)
{
    if (!Connect())
        return false;
    CLogger::Instance().Log(1, "Browser", "Deleting font record %d", id);
    return Execute({QStringLiteral("Delete From FontStyles Where ID = ?"), {id}});
}

bool CBrowserFontDatabase::LoadStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria,
                                      bool ranked, bool ascending)
{
    list->clear();
    if (!Connect())
        return false;
    if (ranked)
        RankRows(criteria, QStringLiteral("FontStyles"));
    QString error;
    auto rows = Select(FontStyleStatement(criteria, ranked, ascending), true, &error);
    if (!rows) {
        ErrorBox("Exception opening FontStyles recordset: %s", qPrintable(error));
        return true;
    }
    while (rows->next()) {
        FontStyleRecord record;
        record.availability = FontAvailabilityState::Available;
        ReadFontStyleRow(*rows, &record);
        list->push_back(std::move(record));
    }
    rows.reset();
    if (!ranked) {
        for (FontStyleRecord& record : *list) {
            if (HasGuid(record.effects))
                continue;
            const QByteArray guid = QUuid::createUuid().toRfc4122();
            std::memcpy(record.effects.guid, guid.constData(), sizeof(record.effects.guid));
            UpdateFontStyle(&record);
        }
    }
    SetRecordCount(static_cast<int32_t>(list->size()));
    return true;
}

bool CBrowserFontDatabase::LoadFontStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria,
                                          bool ascending)
{
    return LoadStyles(list, criteria, false, ascending);
}

bool CBrowserFontDatabase::LoadRankedFontStyles(std::vector<FontStyleRecord>* list, CBrowserSearchCriteria& criteria)
{
    return LoadStyles(list, criteria, true, true);
}

} // namespace orvia::assetdb
