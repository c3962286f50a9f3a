#pragma once

// CBrowserAssetProxy: one list of a browser data source's images, messages
// or font styles, read when the object is made. Its record objects share
// the list with it, so a record stays readable after the asset object is
// gone or AddFont has read the list again (the record objects keep the
// list they were made from).

#include "automation/ports/BrowserDatabase.h"
#include "platform/dispatch/DispatchObject.h"

#include <memory>
#include <vector>

namespace orvia::automation {

using BrowserAssetList = std::vector<BrowserAssetRecord>;

class CBrowserAssetProxy : public CDispatchObject
{
public:
    // The character of a bitmap font whose file is the style's thumbnail,
    // and the file the font gets for it when the client names none.
    static constexpr uint8_t kThumbnailCharacter = 'A';
    static constexpr const char* kDefaultCharacterFile = "rgba.bmp";

    CBrowserAssetProxy(BrowserAssetKind kind, const QString& dataSource, std::vector<BrowserAssetRecord> records);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBrowserAssetProxy"; }

    int32_t Count();
    // By identifier when byId is TRUE or 1, by title (style name) when it
    // is a non-empty text, else by position; null when none matches.
    CDispatchObject* Record(int32_t index, const Variant& byId);
    // Adds a font style to the data source and reads the font list again:
    // a number gives the default style (1: a bitmap font with no images of
    // its own), texts a bitmap font whose texts are a character followed
    // by its image file. FALSE for another list, an object (font objects
    // are not read here) or data that gives no texts.
    bool AddFont(const Variant& data, const Variant& style, const Variant& hotKey);
    void Refresh();

private:
    CDispatchObject* RecordObject(size_t position);
    bool AddBitmapFont(const QStringList& texts, const QString& styleName, BrowserAssetRecord* style);

    BrowserAssetKind m_kind;
    QString m_dataSource;
    std::shared_ptr<BrowserAssetList> m_records;
};

} // namespace orvia::automation
