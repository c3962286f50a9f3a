#pragma once

// IBrowserDatabase: the asset browser's databases as the browser automation
// objects read them: the user's browser data sources, and the image,
// message and font-style records of one of them that pass a search, in the
// browser's order. A search names a field of the kind's own field list (the
// objects check it) and carries the client's text as a value, which the
// database binds as a query parameter and never puts into the query's text.
//
// Implemented by: the browser database (src/assetbrowser/AssetBrowserDatabase.h),
// installed at start-up. Without it there are no data sources and every
// list is empty.

#include "core/types/FontRecords.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace orvia::automation {

enum class BrowserAssetKind
{
    Images,
    Messages,
    FontStyles,
};

// How a search's text must match its field.
enum class BrowserMatch
{
    None,
    CanContain,
    MustContain,
    MustNotContain,
};

// The field kinds a search switches on.
enum class BrowserFieldKind
{
    Text = 0,
    CommentWords = 2,
    KeywordWords = 3,
    Date = 4,
    Number = 5,
};

struct BrowserCriterion
{
    QString field;
    int32_t fieldIndex = -1;
    BrowserFieldKind fieldKind = BrowserFieldKind::Text;
    QString text;
    BrowserMatch match = BrowserMatch::None;
};

// One record of an asset list; the fields of its kind are filled.
struct BrowserAssetRecord
{
    int32_t id = 0;
    int32_t messageNumber = 0;
    QString author;
    QString title;
    QString comments;
    QString keywords;
    QString subject;
    QString pathAndFile;
    // Messages: the stored thumbnail, the bytes of a complete BMP file
    // (empty without one).
    QByteArray thumbnail;
    // Font styles.
    QString styleName;
    QString typeface;
    QString hotKey;
    int32_t bitmapFontId = 0; // 0: not a bitmap font
    // The style's font description and effect parameters as stored (a
    // description without a face name: the style has only its typeface).
    LogFontA font{};
    EFFPAR effects;
};

class IBrowserDatabase
{
public:
    virtual ~IBrowserDatabase() = default;
    // The user's data sources that hold a browser database.
    virtual QStringList DataSources() = 0;
    // The records of `kind` in `dataSource` that pass every criterion, in
    // the kind's order (images by title, messages by number and title, font
    // styles by name), at most `limit` of them (0: all); none when the data
    // source cannot be reached.
    virtual std::vector<BrowserAssetRecord> LoadAssets(const QString& dataSource, BrowserAssetKind kind,
                                                       const std::vector<BrowserCriterion>& criteria,
                                                       int32_t limit) = 0;
    // Stores a font style; false when it could not be stored.
    virtual bool AddFontStyle(const QString& dataSource, const BrowserAssetRecord& style) = 0;
    // Writes a stored font style's name and hot key back (by its id).
    virtual bool UpdateFontStyle(const QString& dataSource, const BrowserAssetRecord& style) = 0;
    // Deletes a stored font style (by its id).
    virtual bool DeleteFontStyle(const QString& dataSource, int32_t id) = 0;
    // Stores a bitmap font of `name` with the image file of each character
    // code that has one; its new identifier (above every stored one), or 0
    // when it could not be stored.
    virtual int32_t AddBitmapFont(const QString& dataSource, const QString& name,
                                  const std::map<uint8_t, QString>& files) = 0;
    // The image file of character `code` of a bitmap font (empty without one).
    virtual QString BitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code) = 0;
    // The image files of every character of a bitmap font that has one, by
    // code (empty when the data source cannot be reached).
    virtual std::map<uint8_t, QString> BitmapFontFiles(const QString& dataSource, int32_t fontId)
    {
        std::map<uint8_t, QString> files;
        for (int code = 0; code <= 0xFF; ++code) {
            const QString file = BitmapFontFile(dataSource, fontId, static_cast<uint8_t>(code));
            if (!file.isEmpty())
                files[static_cast<uint8_t>(code)] = file;
        }
        return files;
    }
    // Stores the image file of character `code` of a bitmap font.
    virtual bool SetBitmapFontFile(const QString& dataSource, int32_t fontId, uint8_t code, const QString& file) = 0;
    // The file an asset link ("GUID://" source/table/GUID) names; false
    // when it does not resolve.
    virtual bool ResolveAssetLink(const QString& /*link*/, QString* /*path*/) { return false; }
    // Asks the open browser window to read its database again.
    virtual void RefreshBrowser() {}
    // Whether the open browser window shows `dataSource` on a connected
    // database (the only place a style's bitmap font is loaded for a font
    // object); without a browser window, never.
    virtual bool IsOpenInBrowser(const QString& /*dataSource*/) { return false; }
};

inline IBrowserDatabase* BrowserDatabase()
{
    return Service<IBrowserDatabase>();
}

} // namespace orvia::automation
