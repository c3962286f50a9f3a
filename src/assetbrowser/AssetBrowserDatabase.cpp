// CAssetBrowserDatabase over the browser database classes of assetdb.

#include "assetbrowser/AssetBrowserDatabase.h"

#include "assetdb/AssetLinks.h"
#include "assetdb/BitmapFontDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/FontDatabase.h"
#include "assetdb/ImageDatabase.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/Thumbnails.h"

#include <QDateTime>
#include <QMutexLocker>

#include <algorithm>
#include <limits>

namespace orvia::assetbrowser {

namespace {

using automation::BrowserAssetKind;
using automation::BrowserAssetRecord;
using automation::BrowserCriterion;
using automation::BrowserMatch;

assetdb::CBrowserSearchCriteria CriteriaOf(const std::vector<BrowserCriterion>& criteria, int32_t limit)
{
    assetdb::CBrowserSearchCriteria search;
    search.SetPageSize(limit > 0 ? limit : std::numeric_limits<int32_t>::max());
    for (const BrowserCriterion& criterion : criteria) {
        if (criterion.match == BrowserMatch::None)
            continue;
        assetdb::CriteriaItem item;
        item.column = criterion.field;
        item.value = criterion.text;
        item.rowIndex = criterion.fieldIndex;
        item.fieldType = static_cast<assetdb::CriteriaFieldType>(criterion.fieldKind);
        item.can = criterion.match == BrowserMatch::CanContain;
        item.must = criterion.match == BrowserMatch::MustContain;
        item.mustNot = criterion.match == BrowserMatch::MustNotContain;
        search.items.push_back(item);
    }
    return search;
}

bool HasCanRow(const assetdb::CBrowserSearchCriteria& criteria)
{
    return std::any_of(criteria.items.begin(), criteria.items.end(), [](const assetdb::CriteriaItem& item) {
        return item.can && !item.value.trimmed().isEmpty();
    });
}

BrowserAssetRecord AssetOfMessage(const assetdb::MessageRecord& record)
{
    BrowserAssetRecord asset;
    asset.id = record.id;
    asset.messageNumber = record.messageNumber;
    asset.author = record.author;
    asset.title = record.title;
    asset.comments = record.comments;
    asset.keywords = record.keywords;
    asset.subject = record.subject;
    asset.pathAndFile = record.pathAndFile;
    asset.thumbnail = record.thumbnail;
    return asset;
}

BrowserAssetRecord AssetOfFontStyle(const assetdb::FontStyleRecord& record)
{
    BrowserAssetRecord asset;
    asset.id = record.id;
    asset.styleName = record.styleName;
    asset.typeface = record.typeface;
    asset.comments = record.comments;
    asset.keywords = record.keywords;
    asset.hotKey = record.hotKey;
    asset.bitmapFontId = record.bitmapFontId;
    asset.font = record.font;
    asset.effects = record.effects;
    asset.thumbnail = record.thumbnail;
    return asset;
}

assetdb::FontStyleRecord FontStyleOfAsset(const BrowserAssetRecord& asset)
{
    assetdb::FontStyleRecord record;
    record.id = asset.id;
    record.styleName = asset.styleName;
    record.typeface = asset.typeface;
    record.comments = asset.comments;
    record.keywords = asset.keywords;
    record.hotKey = asset.hotKey.isEmpty() ? QStringLiteral("None") : asset.hotKey;
    record.bitmapFontId = asset.bitmapFontId;
    record.font = asset.font;
    record.effects = asset.effects;
    record.thumbnail = asset.thumbnail;
    record.lastModified = QDateTime::currentSecsSinceEpoch();
    return record;
}

} // namespace

QStringList CAssetBrowserDatabase::DataSources()
{
    QStringList names;
    for (const auto& [name, location] : assetdb::ListBrowserDataSources())
        names.append(name);
    return names;
}

std::vector<BrowserAssetRecord> CAssetBrowserDatabase::LoadAssets(const QString& dataSource, BrowserAssetKind kind,
                                                                    const std::vector<BrowserCriterion>& criteria,
                                                                    int32_t limit)
{
    std::vector<BrowserAssetRecord> assets;
    assetdb::CBrowserSearchCriteria search = CriteriaOf(criteria, limit);
    switch (kind) {
    case BrowserAssetKind::Images: {
        assetdb::CBrowserBitmapDatabase database;
        std::vector<assetdb::BitmapRecord> images;
        if (database.Reconnect(dataSource) && database.LoadImagePage(&images, search, true))
            for (const auto& image : images)
                assets.push_back(AssetOfMessage(image));
        break;
    }
    case BrowserAssetKind::Messages: {
        assetdb::CBrowserMessageDatabase database;
        std::vector<assetdb::MessageRecord> messages;
        if (database.Reconnect(dataSource) && database.LoadMessagePage(&messages, search, true, HasCanRow(search)))
            for (const auto& message : messages)
                assets.push_back(AssetOfMessage(message));
        break;
    }
    case BrowserAssetKind::FontStyles: {
        QMutexLocker lock(&m_browserLock);
        assetdb::CBrowserFontDatabase database;
        std::vector<assetdb::FontStyleRecord> styles;
        const bool ranked = HasCanRow(search);
        if (database.Reconnect(dataSource) &&
            (ranked ? database.LoadRankedFontStyles(&styles, search) : database.LoadFontStyles(&styles, search, true)))
            for (const auto& style : styles) {
                if (limit > 0 && static_cast<int32_t>(assets.size()) >= limit)
                    break;
                assets.push_back(AssetOfFontStyle(style));
            }
        break;
    }
    }
    return assets;
}

bool CAssetBrowserDatabase::AddFontStyle(const QString& dataSource, const BrowserAssetRecord& style)
{
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserFontDatabase database;
    assetdb::FontStyleRecord record = FontStyleOfAsset(style);
    // A new style's sample picture is made as it is stored.
    if (record.thumbnail.isEmpty())
        assetdb::ThumbnailBytesFromImage(assetdb::MakeFontSampleBitmap(record), &record.thumbnail);
    return database.Reconnect(dataSource) && database.AddFontStyle(&record);
}

bool CAssetBrowserDatabase::UpdateFontStyle(const QString& dataSource, const BrowserAssetRecord& style)
{
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserFontDatabase database;
    if (!database.Reconnect(dataSource))
        return false;
    // Only the name and hot key change: the rest is kept as stored.
    std::vector<assetdb::FontStyleRecord> styles;
    assetdb::CBrowserSearchCriteria all;
    database.LoadFontStyles(&styles, all, true);
    for (assetdb::FontStyleRecord& record : styles) {
        if (record.id != style.id)
            continue;
        record.styleName = style.styleName;
        record.hotKey = style.hotKey;
        return database.UpdateFontStyle(&record);
    }
    return false;
}

bool CAssetBrowserDatabase::DeleteFontStyle(const QString& dataSource, int32_t id)
{
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserFontDatabase database;
    return database.Reconnect(dataSource) && database.DeleteFontStyle(id);
}

int32_t CAssetBrowserDatabase::AddBitmapFont(const QString& dataSource, const QString& /*name*/,
                                               const std::map<uint8_t, QString>& files)
{
    // The font's name is its style's: the character table keeps none.
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserBitmapFontDatabase database;
    return database.Reconnect(dataSource) ? database.SaveBitmapFont(files) : 0;
}

QString CAssetBrowserDatabase::BitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code)
{
    const std::map<uint8_t, QString> files = BitmapFontFiles(dataSource, fontId);
    const auto it = files.find(code);
    return it == files.end() ? QString() : it->second;
}

std::map<uint8_t, QString> CAssetBrowserDatabase::BitmapFontFiles(const QString& dataSource, int32_t fontId)
{
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserBitmapFontDatabase database;
    if (!database.Reconnect(dataSource))
        return {};
    return database.ReadBitmapFont(fontId);
}

bool CAssetBrowserDatabase::SetBitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code,
                                                const QString& file)
{
    QMutexLocker lock(&m_browserLock);
    assetdb::CBrowserBitmapFontDatabase database;
    return database.Reconnect(dataSource) && database.SetCharacter(fontId, code, file);
}

bool CAssetBrowserDatabase::ResolveAssetLink(const QString& link, QString* path)
{
    return assetdb::IsGuidLink(link) && assetdb::ResolveGuidLink(link, path);
}

} // namespace orvia::assetbrowser
