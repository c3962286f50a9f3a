#pragma once

// CBrowserBitmapFontDatabase: the characters of RGB bitmap fonts, one
// BitmapFontTable row (font, image file, character code) per character.

#include "assetdb/BrowserDatabaseBase.h"

#include <QString>

#include <cstdint>
#include <map>

namespace orvia::assetdb {

using BitmapFontFiles = std::map<uint8_t, QString>;

class CBrowserBitmapFontDatabase : public CBrowserDatabase
{
public:
    CBrowserBitmapFontDatabase();

    // Writes (adds or replaces) the image file of one character.
    bool SetCharacter(int32_t fontId, uint8_t code, const QString& path);
    // The same; with `ask`, a character the font has already is replaced
    // only when the operator answers OK to "Key exists, replace ?".
    bool SetCharacter(int32_t fontId, uint8_t code, const QString& path, bool ask);
    bool DeleteCharacter(int32_t fontId, uint8_t code);
    // Stores the files as a new font; its id (one above the largest
    // stored), or 0 when it could not be stored.
    int32_t SaveBitmapFont(const BitmapFontFiles& files);
    // The files of a font by character code.
    BitmapFontFiles ReadBitmapFont(int32_t fontId);
    bool DeleteBitmapFont(int32_t fontId);
};

} // namespace orvia::assetdb
