#pragma once

// CFileSaveSettings: what an animation export may be: the formats the
// program writes (the rows of the export table the automation file-save
// object offers, document/export/ExportFileTypes.h) with their codec lists, the quality names of the QuickTime movie, and the
// export switches stored as the defaults of every new file-save object
// (the key "FileSave": one-byte binary values, 1 = set).
//
// Format types: 2 the QuickTime movie ("mov", drawn with the key by the
// Animation codec), 3 AVI, 22 the other movies; every other type is a
// still-image format. A row whose flag word has kHiddenFlag is not offered.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvia::automation {

struct SaveFormat
{
    int32_t type = 0;
    const char* name = "";
    const char* description = "";
    uint32_t flags = 0;
};

struct SaveCodec
{
    uint32_t fourCC = 0;
    const char* name = "";
};

class CFileSaveSettings
{
public:
    static constexpr int32_t kQuickTimeMovie = 2;
    static constexpr int32_t kAviMovie = 3;
    static constexpr int32_t kOtherMovie = 22;
    static constexpr uint32_t kHiddenFlag = 0x8;
    // The Animation codec's four-character code ('rle ').
    static constexpr uint32_t kRleFourCC = 0x726C6520;
    // The quality a QuickTime movie starts with ("Normal Quality").
    static constexpr int32_t kNormalQuality = 2;

    // Bits of the first option word.
    static constexpr uint32_t kMatte = 0x1;
    static constexpr uint32_t kSaveAlpha = 0x2;
    static constexpr uint32_t kInvertAlpha = 0x4;
    static constexpr uint32_t kFieldRender = 0x8;
    static constexpr uint32_t kInvertFields = 0x10;
    static constexpr uint32_t kClipToSafeTitle = 0x20;
    static constexpr uint32_t kShapeVideo = 0x40;
    // Bits of the second option word, and its start value.
    static constexpr uint32_t kFbo = 0x4;
    static constexpr uint32_t kFollowActivation = 0x8;
    static constexpr uint32_t kDefaultMoreOptions = 0x6;

    static const std::vector<SaveFormat>& Formats();
    // The index of the format named `name` (case-insensitive); -1 for none.
    static int32_t FindFormat(const QString& name);
    static bool IsMovie(int32_t type);
    // The codec list of a format type: the QuickTime movie's and AVI's;
    // empty for the others.
    static const std::vector<SaveCodec>& Codecs(int32_t type);
    // The six quality names of the QuickTime movie, lowest first.
    static const QStringList& QualityNames();

    // The stored switches folded into a first option word.
    static uint32_t ReadDefaults();
    // Stores one switch of the first option word (a single bit), or the
    // activation-event switch (`kFollowActivation` with `more`), as its
    // default; the other stored switches stay.
    static void StoreDefault(uint32_t bit, bool more, bool on);
};

} // namespace orvia::automation
