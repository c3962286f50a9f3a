#pragma once

// The state of the RTF reader that a group saves and restores: Unicode,
// paragraph, section, document, character and colour state, the object
// record being built, the destination and the internal state. Event state,
// the held-back paragraph byte and the text not yet sent are not part of it.

#include "text/rtf/RtfColorTable.h"
#include "text/rtf/RtfFontTable.h"
#include "text/rtf/RtfKeywordTable.h"
#include "text/rtf/RtfSink.h"

#include <cstdint>

namespace orvia {

// How the reader takes the next byte.
enum RtfInternalState : uint8_t
{
    kRtfStateNormal = 0,
    kRtfStateBinary = 1,        // raw bytes of a bin word
    kRtfStateHex = 2,           // the digits of a \' escape
    kRtfStateSkipFallback = 3,  // the fallback text after a u word
};

struct RtfUnicodeState
{
    int32_t nSkipPerUnit = 0;   // uc
    int32_t nSkipLeft = 0;      // fallback units still to skip
    uint32_t lcid = 0;          // language
    uint8_t bRightToLeft = 0;   // the language reads right to left
};

struct RtfParagraphState
{
    int32_t nLeftIndent = 0;
    int32_t nRightIndent = 0;
    int32_t nFirstIndent = 0;
    uint8_t alignment = kRtfAlignNone;
};

struct RtfSectionState
{
    int32_t nColumns = 0;
    uint8_t breakKind = 0;
    int32_t nPageNumberX = 0;
    int32_t nPageNumberY = 0;
    uint8_t pageNumberFormat = 0;
};

struct RtfDocumentState
{
    uint8_t charSetKind = 0;     // ansi 0, mac 77, pc 254
    int32_t nCodePage = 0;       // code page of text bytes; 0: the ANSI code page
    int32_t nDefaultFont = 0;
    uint32_t defaultLanguage = 0;
    int32_t nPaperWidth = 0;
    int32_t nPaperHeight = 0;
    int32_t nMarginLeft = 0;
    int32_t nMarginTop = 0;
    int32_t nMarginRight = 0;
    int32_t nMarginBottom = 0;
    int32_t nPageNumberStart = 0;
    uint8_t bFacingPages = 0;
    uint8_t bLandscape = 0;
};

struct RtfColorState
{
    int32_t nCurrentSlot = kRtfColorText;
    RtfColorRecord slots[kRtfColorSlotCount];
};

struct RtfGroupState
{
    RtfUnicodeState unicode;
    RtfParagraphState paragraph;
    RtfSectionState section;
    RtfDocumentState document;
    RtfFontRecord character;
    RtfColorState colour;
    RtfObjectRecord object;
    RtfDestination destination = kRtfDestNormal;
    RtfInternalState internalState = kRtfStateNormal;
};

} // namespace orvia
