#pragma once

// The squeezeback records. A squeezeback set is 4 boards by 10 effect slots:
// each cell (SqueezeSettings) holds the geometry of both live videos of an SD
// board at the start and at the end of the slot's effect, its timing and its
// switches; each slot can carry one stored graphic (SqueezeGraphic) that is
// blitted to its board when the slot plays in. The records are kept byte for
// byte as they are in memory: in the working files "SqueezeBack.ini" and
// "SqueezeBackGraphics.ini" and in squeeze message files (SqueezeFiles.h).
//
// Units: X, widths and heights count pixels and picture lines of the
// 720-pixel SD raster; Y counts field lines (one unit is two picture lines);
// effect lengths count frames. All words are 32-bit little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace orvia {

static_assert(std::endian::native == std::endian::little, "the squeeze records are stored little-endian as they are in memory");

// Boards (tabs) and slots of a squeezeback set.
inline constexpr int32_t kSqueezeBoards = 4;
inline constexpr int32_t kSqueezeSlots = 10;
inline constexpr int32_t kSqueezeCells = kSqueezeBoards * kSqueezeSlots;
// The characters of a slot name and its terminator.
inline constexpr int32_t kSqueezeSlotNameSize = 21;
// The characters of a graphic's message name and its terminator.
inline constexpr int32_t kSqueezeMessageNameSize = 512;
// The stored picture: 720 pixels of 4 bytes per line, up to 600 lines.
inline constexpr int32_t kSqueezePixelsPerLine = 720;
inline constexpr int32_t kSqueezeMaxLines = 600;
inline constexpr int32_t kSqueezeLines525 = 486;
inline constexpr int32_t kSqueezeLines625 = 577;

#pragma pack(push, 1)

// One slot on one board (796 bytes).
struct SqueezeSettings
{
    uint32_t size;  // always kSqueezeSettingsSize
    int32_t aEndHeight, bEndHeight;
    int32_t aEndWidth, bEndWidth;
    int32_t aEndX, bEndX;
    int32_t aEndY, bEndY;
    int32_t aFrames, bFrames;  // effect length in frames
    int32_t aStartHeight, bStartHeight;
    int32_t aStartWidth, bStartWidth;
    int32_t aStartX, bStartX;
    int32_t aStartY, bStartY;
    int32_t spare[2];  // copied by the A/B copy and paste, zeroed by Clear Effect
    int32_t aEase, bEase;
    int32_t aFade, bFade;  // 0 none, 1 fade in, 2 fade out
    int32_t aClipTop, bClipTop;
    int32_t aClipBottom, bClipBottom;
    int32_t aClipLeft, bClipLeft;
    int32_t aClipRight, bClipRight;
    int32_t singleVideo;  // "Interpolate": Video B has no settings of its own
    int32_t graphicOnTop;
    int32_t layerOrder;  // 0 Video A over Video B, 1 Video B over Video A
    int32_t backgroundOn;
    int32_t graphicPlaneOn;
    int32_t aOn, bOn;
    int32_t word160;  // sent as field 21 of the S commands; no control edits it
    int32_t cleared;  // -1 when the slot is cleared; not read
    int32_t dissolve;
    int32_t gpiIn, gpiOut;  // GPI numbers that play the slot in and out (0 none); board-0 records only
    int32_t active;  // the slot is active on this board
    char slotNames[kSqueezeSlots][kSqueezeSlotNameSize];  // meaningful in board 0, slot 0 only
    uint8_t unused[2];
    uint8_t reserved[396];  // written as zero, cleared when read
    uint16_t startInitialised, endInitialised;
};

// The stored graphic of one slot (1,728,652 bytes).
struct SqueezeGraphic
{
    uint32_t size;  // always kSqueezeGraphicSize
    uint32_t stored;  // a graphic is stored
    uint32_t lines525;  // 1 when taken at 486 picture lines, 0 at 577
    int32_t messageNumber;  // -1 when the message is named by text
    char messageName[kSqueezeMessageNameSize];
    uint32_t board;  // the tab it was taken from; blitted back only to that board
    uint8_t reserved[120];  // zeroed whenever the record is written
    uint8_t picture[kSqueezePixelsPerLine * 4 * kSqueezeMaxLines];
};

#pragma pack(pop)

inline constexpr uint32_t kSqueezeSettingsSize = 796;
inline constexpr uint32_t kSqueezeGraphicSize = 1728652;
static_assert(sizeof(SqueezeSettings) == kSqueezeSettingsSize);
static_assert(sizeof(SqueezeGraphic) == kSqueezeGraphicSize);
static_assert(offsetof(SqueezeSettings, word160) == 160);
static_assert(offsetof(SqueezeSettings, active) == 180);
static_assert(offsetof(SqueezeSettings, slotNames) == 184);
static_assert(offsetof(SqueezeSettings, reserved) == 396);
static_assert(offsetof(SqueezeSettings, startInitialised) == 792);
static_assert(offsetof(SqueezeGraphic, board) == 528);
static_assert(offsetof(SqueezeGraphic, picture) == 652);

// The cell of a board and a slot: board × 10 + slot.
inline constexpr int32_t SqueezeCell(int32_t board, int32_t slot) { return board * kSqueezeSlots + slot; }

} // namespace orvia
