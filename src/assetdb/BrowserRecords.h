#pragma once

// The in-memory copies of browser database rows.

#include "core/types/FontRecords.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace orvia::assetdb {

// Text columns are written cut to this many characters.
inline constexpr int kBrowserTextLimit = 254;
// The texture block of a font style.
inline constexpr int kTextureBlockSize = 1400;

enum class BrowserFileState : int32_t
{
    Unknown = 0,
    Present = 1,
    Missing = 2,
};

// One Messages row: a message (AssetType 0) or an image (1).
struct MessageRecord
{
    int32_t id = 0;
    int32_t messageNumber = 0; // messages only
    QByteArray thumbnail;      // a complete BMP file, empty without one
    QString author;
    QString title;
    QString comments;
    QString keywords;
    QString subject;
    QString pathAndFile;
    int64_t lastModified = 0; // seconds since 1970, UTC
    BrowserFileState fileState = BrowserFileState::Unknown;
    QString assetGuid;
};
using BitmapRecord = MessageRecord;

enum class FontAvailabilityState : int32_t
{
    NotKnown = 0,
    Available = 1,
    Missing = 2,
};

// One FontStyles row.
struct FontStyleRecord
{
    int32_t id = 0;
    QByteArray thumbnail;
    QString styleName;
    QString typeface;
    QString comments;
    QString keywords;
    QString heightText;
    QString edgeText;
    int64_t lastModified = 0;
    EFFPAR effects;
    LogFontA font{};
    QString faceTexturePath;
    bool useTexture = false;
    QString hotKey;
    QString varanoxFontFile;
    int32_t bitmapFontId = 0; // 0: not an RGB bitmap font
    FontAvailabilityState availability = FontAvailabilityState::NotKnown;
    bool sampleToMake = true;
    std::array<uint8_t, kTextureBlockSize> texture{};
};

// One BitmapFontTable row.
struct BitmapFontCharRow
{
    int32_t fontId = 0;
    QString path;
    int32_t code = 0;
};

} // namespace orvia::assetdb
