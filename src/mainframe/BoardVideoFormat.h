#pragma once

// The video format of one output board as the profile keeps it, under
// "Board Configs\Board%d": raster size ("VIDEOREZ X", "VIDEOREZ Y"), frame
// rate ("FPS", text), pixel aspect ("ASPECT X", "ASPECT Y"), minimum size
// ("MIN X", "MIN Y"), the import pixel-aspect setting ("PIXEL ASPECT FOR
// GRAPHICS IMPORT") and the automatic standards conversion ("AUTO STDS
// CONV"); written with "PIX ASPECT" and "DESCRIP" for people reading the
// profile. A value of the wrong type or outside its limits keeps the
// default it is read over; a size of 0 too, since it would give no raster.
// Numbers are read and written in the C locale.
//
// And the built-in standard a board without a record takes.

#include "gl/CS.h"

#include <QString>

#include <cstdint>
#include <optional>

class CRegistryStore;

namespace orvia {

struct BoardVideoFormat
{
    CS standard;
    // Absent from the record: the preferences of the same names hold.
    std::optional<int32_t> importPixelAspect;
    std::optional<int32_t> autoConversion;
};

// The limits "VIDEOREZ X" and "Y" must keep (the renderer's largest viewport).
struct BoardRasterLimits
{
    int32_t width = 4096;
    int32_t height = 4096;
};

QString BoardRecordKey(int32_t board);

// The record of `board` read over `start`; none when the board has no record.
std::optional<BoardVideoFormat> ReadBoardVideoFormat(const CRegistryStore& store, int32_t board, const CS& start,
                                                     const BoardRasterLimits& limits);
// Writes the record (made when missing); false when it cannot be made.
bool WriteBoardVideoFormat(CRegistryStore& store, int32_t board, const CS& standard, int32_t importPixelAspect,
                           int32_t autoConversion, const QString& description);

// What a board without a record takes: an older SD board by its line count
// (625: PAL), another SD board by its rate (below 29: PAL), each in its
// 16:9 form on a wide canvas; an HD board 1080i up to 59 frames per
// second, else 720p.
enum class BoardFamily
{
    OlderSd,
    Sd,
    Hd,
};
CS BuiltInBoardStandard(BoardFamily family, int32_t lineCount, float frameRate, bool wideCanvas);

} // namespace orvia
