#pragma once

// CBrowserFontStyles: a browser document's work on its font styles and the
// RGB bitmap fonts some of them carry: the lookups text windows, templates
// and the font keys use (by hot key, name, GUID), adding, saving, editing
// and deleting styles, creating an RGB font, importing its characters from
// a folder of images, setting and deleting single characters, and the
// repair pass of "Refresh Database". Every database call runs under the
// browser lock, never while a dialog is up.

#include "assetdb/BitmapFontDatabase.h"
#include "assetdb/BrowserRecords.h"

#include <QString>

#include <functional>
#include <memory>

class BitmapFontRecord;
class QWidget;

namespace orvia::assetbrowser {

class CBrowserDoc;

class CBrowserFontStyles
{
public:
    // The height a new RGB font style starts with.
    static constexpr int32_t kRgbFontHeight = 50;
    // The character whose image stands for an RGB font.
    static constexpr uint8_t kSampleCharacter = 65;

    explicit CBrowserFontStyles(CBrowserDoc& document);

    // The frame redraws its font view after a character changed.
    void SetRedrawHook(std::function<void()> hook) { m_redraw = std::move(hook); }
    // The folder "rgba.bmp" of a new RGB font lies in (the program's).
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString DefaultCharacterImage() const;

    const assetdb::FontStyleRecord* GetFontStyle(int32_t index) const;
    int32_t FontStyleIndexFromId(int32_t id) const;
    // Case-insensitive ("alt + 3" finds "Alt + 3"); null for an empty text.
    const assetdb::FontStyleRecord* FindFontStyleByHotKey(const QString& hotKey) const;
    const assetdb::FontStyleRecord* FindFontStyleByName(const QString& name) const;
    const assetdb::FontStyleRecord* FindFontStyleByGuid(const uint8_t* guid) const;

    // The display texts of a record: typeface, date, edge and height.
    static void PrepareFontRecord(assetdb::FontStyleRecord* record);
    // Adds a style (with the dialog first when asked) and, when given, its
    // RGB font as a new bitmap font; false when the dialog was cancelled
    // or nothing was stored.
    bool AddFontRecord(assetdb::FontStyleRecord record, bool showDialog,
                       const assetdb::BitmapFontFiles* bitmapFont = nullptr);
    // Saves a style (and, when given, its RGB font as a new bitmap font).
    bool UpdateFontRecord(assetdb::FontStyleRecord record, const assetdb::BitmapFontFiles* bitmapFont = nullptr);
    // The record dialog for a style; true when the caller should save it.
    // An RGB font style (unless `detailsOnly`) opens the font browser.
    bool EditFontRecord(assetdb::FontStyleRecord* record, bool detailsOnly, QWidget* parent);
    void DeleteFontRecord(const assetdb::FontStyleRecord& record, bool reload, bool confirm);
    // "Create RGB Font": asks for a name and hot key, then creates.
    bool CreateRGBFont(QWidget* parent);
    // A new RGB font with only character 65 ("rgba.bmp") as one style.
    bool CreateRGBFont(const QString& name, const QString& hotKey);
    // "Import RGB Font": asks for the folder, then imports.
    bool ImportRGBFontFolder(int32_t styleId, QWidget* parent);
    // The folder's images replace every character of the style's font:
    // files whose title is a whole number below 256 and whose extension is
    // an image's.
    bool ImportRGBFontFolder(int32_t styleId, const QString& folder);
    // `replace` clear: a character the font has already is replaced only
    // after the operator's OK.
    bool SetRGBCharacter(uint8_t code, const QString& path, int32_t fontId, bool replace);
    void DeleteRGBCharacter(uint8_t code, int32_t fontId);
    // The font of a bitmap-font id from the database (null: none stored).
    std::shared_ptr<BitmapFontRecord> LoadBitmapFont(int32_t fontId);
    // Gives every later style of a GUID another GUID and rebuilds the RGB
    // fonts' samples from their 'A' images.
    void RepairFontStyles();

private:
    bool StoreBitmapFont(const assetdb::BitmapFontFiles& files, int32_t* fontId);
    void Redraw();

    CBrowserDoc& m_document;
    std::function<void()> m_redraw;
    QString m_programFolder;
};

// Whether a file is one of the images an RGB font takes, by its last four
// characters (".BMP", ".TGA", ".PNG", ...).
bool IsRgbFontImageFile(const QString& fileName);

} // namespace orvia::assetbrowser
