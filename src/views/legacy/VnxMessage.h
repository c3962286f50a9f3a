#pragma once

// A message of the legacy character generator Varanox! as its message file
// holds it (docs/formats/legacy-message.md): one page of at most 24 rows of
// at most 63 character cells, the 8-colour palette with its ramps, up to
// 200 tabs (data fields) and, for a text and graphics message, a picture.
//
// WriteVnxMessage gives the file's bytes; ReadVnxMessage reads them back and
// refuses, with the reason, a file that is cut, carries counts past the
// format's limits or holds bytes after its end.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvia::legacy {

constexpr int32_t kVnxRowSlots = 24;
constexpr int32_t kVnxCellsPerRow = 63;
constexpr int32_t kVnxMaxTabs = 200;
constexpr uint8_t kVnxNoNextCell = 0x3F;
constexpr uint16_t kVnxPageFlags = 0x0027;
constexpr uint16_t kVnxTallPageFlag = 0x8000;
constexpr int32_t kVnxPaletteBlocks = 8;
constexpr int32_t kVnxPaletteBlockWords = 32;
constexpr int32_t kVnxTextBlockWords = 26;
constexpr int32_t kVnxFirstFontWord = 10;
constexpr uint16_t kVnxNoFontNumber = 0xFFFF;
// The largest picture a message is read with.
constexpr int32_t kVnxMaxPictureSide = 2048;

struct VnxCell
{
    uint16_t x = 0;       // 10 bits, relative to the page X origin
    uint8_t colour = 0;   // 0..7
    uint16_t y = 0;       // 10 bits, within the row
    uint8_t font = 0;     // 0..63, the legacy font slot
    uint16_t code = 0;    // 10 bits
};

struct VnxRow
{
    bool empty = true;    // no character was laid into the row
    uint16_t y = 0;       // 10 bits
    uint16_t upper = 0;   // 10 bits
    uint16_t lower = 0;   // 10 bits
    // In the row's order: each cell links to the next, the last to none.
    std::vector<VnxCell> cells;
};

struct VnxTab
{
    int16_t startX = 0;
    int16_t endX = 0;
    uint8_t field = 0;              // the template's field number + 1
    QByteArray name;                // at most 16 bytes
    uint8_t rowSlot = kVnxRowSlots; // 24: not on a row slot
    uint8_t justification = 0;      // 2 bits
    uint8_t size = 0;               // 5 bits
    uint8_t style = 0;              // 4 bits
    uint8_t options = 0;            // 5 bits
};

struct VnxPicture
{
    int32_t width = 0;
    int32_t height = 0;
    // Rows from the top, each pixel as the bytes green, red, alpha, blue.
    std::vector<uint8_t> pixels;
};

struct VnxMessage
{
    // The header's 60-byte description as written (the kind text, then the title).
    QByteArray description;
    uint16_t pageFlags = kVnxPageFlags;
    // Text block words 0..25; word 2 is written as the row count less 1.
    std::array<uint16_t, kVnxTextBlockWords> textBlock{};
    std::vector<VnxRow> rows;
    // 8 blocks of 32 native colour words (0xGGRRAABB); word 1 of a block is
    // its face colour, word 2 its second colour, words 3..31 its ramp.
    std::array<uint32_t, kVnxPaletteBlocks * kVnxPaletteBlockWords> palette{};
    std::vector<VnxTab> tabs;
    std::optional<VnxPicture> picture;

    bool IsTallPage() const { return (pageFlags & kVnxTallPageFlag) != 0; }
};

// The header's description: the kind text ("Orvia Text & Graphics Message"
// with a picture, else "Orvia Message"), a blank and the title when there
// is one, cut at 60 bytes.
QByteArray VnxDescription(bool withPicture, const QString& title);

// A system colour 0xAARRGGBB as the legacy machine's native word 0xGGRRAABB, and back.
uint32_t VnxNativeColour(uint32_t argb);
uint32_t VnxSystemColour(uint32_t native);

QByteArray WriteVnxMessage(const VnxMessage& message);
std::optional<VnxMessage> ReadVnxMessage(const uint8_t* data, size_t size, QString* error);

} // namespace orvia::legacy
