#pragma once

// The squeezeback working files, read and written one record at a time:
// "SqueezeBack.ini" (a version word, then the 40 SqueezeSettings records,
// board 0 slot 0 first) and "SqueezeBackGraphics.ini" (a version word, then
// the 10 SqueezeGraphic records). Records are written in place; a file need
// not hold all of them, and what it does not hold reads as zeros.
//
// A reader accepts any version word whose upper half is 0x0715. A foreign
// version, a record whose size word is wrong or a record the file does not
// wholly hold reads as an all-zero record and still counts as read; only a
// file that cannot be opened fails, with the text the caller shows.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <cstdint>
#include <string>

namespace orvia {

class CSqueezeFiles
{
public:
    static constexpr const char* kSettingsFileName = "SqueezeBack.ini";
    static constexpr const char* kGraphicsFileName = "SqueezeBackGraphics.ini";
    // The version word written, and the upper half a reader accepts.
    static constexpr uint32_t kVersionWord = 0x07150001;
    static constexpr uint32_t kVersionFamily = 0x07150000;
    static constexpr uint32_t kVersionFamilyMask = 0xFFFF0000;

    // A working file's path in the message folder.
    static std::string PathIn(const std::string& messageFolder, const char* fileName);

    // Reads the record of a board and a slot. False, with the open error in
    // `error` (when given), when the file cannot be opened or the cell is
    // outside the set; the record is then left as it was.
    static bool ReadSettings(const std::string& path, int32_t board, int32_t slot, SqueezeSettings& record,
                             std::string* error);
    static bool ReadGraphic(const std::string& path, int32_t slot, SqueezeGraphic& record, std::string* error);

    // Writes the version word and the record into its place, creating the
    // file when missing and never truncating it. The record's size word is
    // set and its reserved bytes zeroed first (in the caller's record too).
    static bool WriteSettings(const std::string& path, int32_t board, int32_t slot, SqueezeSettings& record,
                              std::string* error);
    static bool WriteGraphic(const std::string& path, int32_t slot, SqueezeGraphic& record, std::string* error);

    // The record's place in its file.
    static int64_t SettingsOffset(int32_t board, int32_t slot);
    static int64_t GraphicOffset(int32_t slot);

    // Zeroes the bytes a record keeps reserved.
    static void ClearReserved(SqueezeSettings& record);
    static void ClearReserved(SqueezeGraphic& record);
};

} // namespace orvia
