#pragma once

// The effects boards' vocabulary: the properties of each board standard
// code, the mapping between the frame buffer's standard word and the board
// code, the bytes per pixel of the board's pixel formats, and the names of
// board models and board objects.

#include <QString>

#include <cstdint>

namespace orvia {

struct VexoStandardInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t totalLines = 0;     // 0: no value
    int32_t samplesPerLine = 0; // 0: no value
    double frameRate = 0.0;
    bool interlaced = false;
    bool hd = false;
    int32_t linesPerField = 1;  // 2 for the SD codes
};

// The code's properties; false for an unknown code.
bool GetVexoStandardInfo(int32_t code, VexoStandardInfo* info);
// The frame buffer's standard word to a board code, -1 when it has none.
int32_t BoardCodeFromStandardWord(int32_t word);
// A board code to the frame buffer's standard word, -1 when it has none.
int32_t StandardWordFromBoardCode(int32_t code);
// Bytes per pixel of a board pixel format code (0: unknown).
int32_t VexoBytesPerPixel(int32_t pixelFormat);
// True for the formats the board takes as they are (no transcode).
bool IsVexoNativeFormat(int32_t pixelFormat);

constexpr uint32_t kVexoBoardId = 0x965610B5u;
constexpr uint32_t kVexo2BoardId = 0x777711E8u;
// "Vexo", "Vexo2" or "Unknown".
QString GetVexoModelName(uint32_t boardId);
// The board object's name by its type ("Vexo Clip", "Vexo Stream", ...).
QString GetVexoObjectName(int32_t type);
// The system's genlock source numbers to the board's (0, 1, 3, 4 to 0, 2,
// 3, 1) and back; -1 for any other.
int32_t BoardGenlockFromSystem(int32_t source);
int32_t SystemGenlockFromBoard(int32_t source);
// The board family's plug-in title.
inline constexpr const char* kVexoFamilyTitle = "Rondel Vexo";

} // namespace orvia
