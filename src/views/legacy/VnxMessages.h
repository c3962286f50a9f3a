#pragma once

// The payloads of the legacy exchange's window messages (the numbers are in
// platform/messaging/WindowMessages.def):
//
//   UWM_VIEW_LEGACY_PREPARE   to the canvas view: a fresh text window for
//                             the message, its fonts and palette, its rows
//                             (VnxPrepareRequest); 1 when a window was made.
//   UWM_VIEW_LEGACY_FIELDS    the message's data fields (VnxFieldRecords):
//                             templates of the window; 1.
//   UWM_VIEW_LEGACY_CARET     where the caret goes (VnxCaretRequest); 1.
//   UWM_VIEW_LEGACY_PALETTE   the legacy palette into the font bar's eight
//                             slots (VnxPaletteRequest); 1.
//   UWM_VIEW_EXPORT_LEGACY_MESSAGE  wParam a message number, the folder as
//                             a QString payload: the canvas exported as
//                             "<folder>/.<number, 4 digits>"; 1 when written.
//   UWM_LEGACY_SEND_EXPORTED, UWM_LEGACY_RGB_EXPORT  to the export dialog,
//                             the same arguments: upload one exported
//                             message, or write its RGB still; 1 when done.

#include "views/legacy/VnxMessage.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::legacy {

// The legacy palette as text windows carry it: word 0 reserved, block i in
// words 32i + 1 to 32i + 32.
using VnxLegacyPalette = std::array<uint32_t, 257>;

struct VnxPrepareRequest
{
    // The raster box: left, top, right, bottom.
    std::array<int16_t, 4> rasterBox{};
    VnxLegacyPalette palette{};
    // The message's rows, their cells in order.
    std::vector<VnxRow> rows;
    // The page's y offset: a row's Y less it is the row's top in the window.
    int32_t yOffset = 0;
    // The page's X origin in the window: a cell's X plus it is its X there.
    int32_t pageLeft = 0;
};

// The page's X origin in the text window, from the text block's horizontal
// scroll origin (the window's left edge less the page X origin; 0xFFF9,
// -7, for a window whose text starts at X 7).
int32_t VnxPageLeftOf(const VnxMessage& message);

// A data field of the message: its rectangle (the text window's pixels,
// right and bottom included), number (from 1), name and flag word (bits 0-5 the
// number of its characters less one, 6-9 the justification code, 10-14 the
// font index, 15-18 the colour index, 19-23 the tab's five option bits,
// size to fit in bit 19 up to word wrap in bit 23).
constexpr uint32_t kVnxFieldOptionShift = 19;

struct VnxFieldRecord
{
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
    uint8_t number = 0;
    QByteArray name;
    uint32_t flags = 0;
};
using VnxFieldRecords = std::vector<VnxFieldRecord>;

struct VnxCaretRequest
{
    int16_t column = 0;
    int16_t row = 0;   // from 0
};

struct VnxPaletteRequest
{
    VnxLegacyPalette palette{};
};

// The justification of a template for a field's justification code: 1
// gives 2, 2 gives 4, 3 gives 1, any other 0.
int32_t VnxFieldJustification(uint32_t code);

// The legacy palette of a message's palette section.
VnxLegacyPalette VnxPaletteOf(const VnxMessage& message);

} // namespace orvia::legacy
