#pragma once

// CBrowserFontProxy: one font style of a browser list: its name and hot key
// (written back to the data source when set), its typeface and font file,
// whether it is a bitmap font, that font (CBitmapFontProxy) and the image
// files of its characters, a font object of the style, and its deletion. It shares the list with the asset object that made it.

#include "automation/appproxies/browser/BrowserAssetProxy.h"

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
    // The file of the style's font as the font service finds it for its
    // typeface; empty when it finds none.
    QString GetFontFile();
    bool IsBitmapFont();
    // A snapshot of the style's own bitmap font (whatever record is named);
    // null for a style that is not a bitmap font.
    CDispatchObject* BitmapFont(int32_t recordId);
    // A font object over copies of the style's font and effects; for a
    // bitmap font style whose data source the browser window has open, the
    // effects hold the style's bitmap font.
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
