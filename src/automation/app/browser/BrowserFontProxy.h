#pragma once

// CBrowserFontProxy: one font style of a browser list: its name and hot key
// (written back to the data source when set), its typeface, whether it is
// a bitmap font and the image files of that font's characters, and its
// deletion. It shares the list with the asset object that made it.

#include "automation/app/browser/BrowserAssetProxy.h"

namespace orvia::automation {

class CBrowserFontProxy : public CDispatchObject
{
public:
    CBrowserFontProxy(std::shared_ptr<BrowserAssetList> records, size_t position, const QString& dataSource)
        : m_records(std::move(records)), m_position(position), m_dataSource(dataSource)
    {
    }

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBrowserFontProxy"; }

    QString GetStyleName();
    void SetStyleName(const QString& name);
    QString GetTypeFace();
    // Empty: the font files of styles are not looked up here.
    QString GetFontFile();
    bool IsBitmapFont();
    // Null: bitmap font objects and font objects are not made here.
    CDispatchObject* BitmapFont(int32_t recordId);
    CDispatchObject* Font();
    QString GetFontKey();
    void SetFontKey(const QString& hotKey);
    bool Delete();
    // Character `character` (its low byte is the code) of the bitmap font.
    QString GetRGBChar(int32_t character);
    void SetRGBChar(int32_t character, const QString& file);

private:
    BrowserAssetRecord& Record() const { return m_records->at(m_position); }
    void WriteBack();

    std::shared_ptr<BrowserAssetList> m_records;
    size_t m_position;
    QString m_dataSource;
};

} // namespace orvia::automation
