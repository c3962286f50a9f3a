#pragma once

// CVaranoxRecord: one entry of the legacy character translation library
// (its keyboard and message translation hands characters to the canvas view,
// which passes them on with CPelmar2dCGDLObject::AddVaranox). It carries the
// character format to type with, a position, a new-line request and row
// layout values. The engine copies it; the format block is read during the
// call only.
//
// Format block (kFormatWords words; null keeps the current format):
//   0 legacy font index (kept in the character's font variant word; the
//     bitmap-font path takes its low byte), 1 em height in pixels (0 keeps
//     the current height), 2 average character width (0 normal), 3 weight
//     (0 keeps), 4 italic, 5 underline, 6 face colour (RGB, red in the low
//     byte), 7 face transparency 0-100, 8 edge type (-1 no edge, 0 border,
//     1 drop shadow, 2 offset, 3 glow), 9 edge size, 10 edge colour,
//     11 edge transparency, 12 edge angle (degrees clockwise from up),
//     13 kerning (pixels), 14 face softness.
// Values out of range are brought into range (EFFPAR::Validate; heights to
// 1 .. 4096 pixels).

#include <cstdint>

struct CVaranoxRecord
{
    static constexpr int kFormatWords = 15;

    const int32_t* format = nullptr;
    int32_t positionX = 0;        // pixels from the text rectangle's left
    int32_t positionY = 0;        // with newLine: the new row's start indent
    uint8_t takeX = 0;            // non-zero: the caret first goes to positionX on its row
    uint8_t newLine = 0;          // non-zero: a new row is opened at the caret first (as Enter)
    int32_t lineWords[3] = {0, 0, -1};   // with newLine: end indent, justification (0 keeps), priority (-1 keeps)
    int32_t lineSpacing = 0;      // layout values, used when `layout` is not negative: leading in pixels,
    float size = 0.0f;            // em height in pixels (0 keeps),
    int32_t justification = 0;    // the caret row's justification (1 left, 2 centre, 3 right; 4 full),
    int32_t layoutWords[3] = {0, -1, -1};   // tab spacing (0 keeps), start and end indent of the row (-1 keeps)
    int32_t layout = -1;
    uint8_t marker = 0;           // set by the engine when the entry opened a new row
};
