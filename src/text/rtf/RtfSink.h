#pragma once

// IRtfSink: the callback interface of the RTF reader. Text objects (the 2D
// text windows and the 3D text templates) derive from it and hand their rich
// text to IRtfSink::ParseRtf, which runs a CRtfParser over it. The reader
// reports formatting, text, timed events and embedded objects in document
// order; it builds no document of its own.
//
// Ownership: an RtfEvent handed to QueueEvent belongs to the sink when the
// call succeeds (the sink frees it, for example with RtfEvent::DeleteChain);
// on failure the reader deletes it. An RtfEvent handed to DoEvent and the
// RtfObjectRecord handed to InsertObject stay the reader's: the sink must not
// keep the pointers.

#include "platform/dispatch/Variant.h"
#include "text/engine2d/EngineTypes.h"

#include <cstddef>
#include <cstdint>

namespace orvia {

// Paragraph alignment reported by OnParagraph.
enum RtfAlignment : int32_t
{
    kRtfAlignNone = 0,
    kRtfAlignLeft = 1,      // ql
    kRtfAlignCentre = 2,    // qc
    kRtfAlignRight = 3,     // qr
    kRtfAlignJustify = 4,   // qj
};

// Colour slots of GetColor and SetColor.
enum RtfColorSlot : int32_t
{
    kRtfColorText = 0,        // cf
    kRtfColorSecond = 1,      // ce
    kRtfColorUnused = 2,      // no control word addresses it
    kRtfColorBackground = 3,  // cb
    kRtfColorSlotCount = 4,
};

// Event kinds (RtfEvent::nKind).
enum RtfEventKind : int32_t
{
    kRtfEventNone = 0,
    kRtfEventEvent = 1,        // event
    kRtfEventTrans = 2,        // the text of a trans group
    kRtfEventPause = 3,        // pause, end, resume
    kRtfEventSpeed = 4,        // speed
    kRtfEventRate = 5,         // rate
    kRtfEventTemplate = 6,     // t (template field)
    kRtfEventFlush = 7,        // flush, clear
    kRtfEventX = 8,            // x
    kRtfEventY = 9,            // y
    kRtfEventLoop = 10,        // loop
    kRtfEventBackgroundX = 12, // bkgx
    kRtfEventBackgroundY = 13, // bkgy
    kRtfEventBackgroundZ = 14, // bkgz
};

// Anchors (RtfEvent::nAnchor): 0 to 11 from lon, loff, lmid, lat, ton, toff,
// tmid, tat, mon, moff, mmid, mat; -1 (now) for an immediate event.
constexpr int32_t kRtfAnchorNow = -1;
constexpr int32_t kRtfAnchorCount = 12;

// Object kinds (RtfObjectRecord::nKind).
enum RtfObjectKind : int32_t
{
    kRtfObjectImage = 0,    // img
    kRtfObjectFlipbook = 1, // flip
    kRtfObjectMovie = 2,    // mov
};

// A timed or immediate event found in the rich text. Created with its fields
// zero and nPosition -1.
struct RtfEvent
{
    int32_t nAnchor = 0;       // kRtfAnchorNow for an immediate event, else 0 to 11
    int32_t nFrameOffset = 0;  // from the offset control word
    int32_t nKind = kRtfEventNone;
    Variant value;             // VT_BSTR text for kRtfEventTrans, else VT_I4 number
    RtfEvent* pNext = nullptr; // chain link for the sink that owns the record; the reader leaves it null
    uint8_t bRightToLeft = 0;  // the language current at the event reads right to left
    int32_t nPosition = -1;    // not written by the reader

    // Deletes head and every record chained behind it through pNext.
    static void DeleteChain(RtfEvent* head);
};

// An embedded image, flipbook or movie.
struct RtfObjectRecord
{
    static constexpr size_t kNameSize = 256;

    // The bytes between the destination word and its semicolon (zero
    // terminated, at most 255 bytes; longer names are cut). The bytes are
    // passed on as the rich text holds them.
    char szName[kNameSize] = {};
    int32_t nInvalidate = 0;   // set only by the inva control word
    int32_t nKind = kRtfObjectImage;
};

// The largest rich text ParseRtf accepts (bytes before the terminating zero).
constexpr size_t kMaxRtfInputBytes = size_t(4) << 20;

class IRtfSink
{
public:
    // 1.
    virtual ~IRtfSink();

    // 2. Runs the reader over a zero-terminated text with this sink: BeginRtf,
    // the parse, EndRtf. A malformed text ends where the fault was found,
    // with everything before it delivered; that is not an error here. Gives
    // E_POINTER for a null text and E_INVALIDARG for a text longer than
    // kMaxRtfInputBytes (nothing is delivered then), S_OK otherwise.
    // Not virtual: sinks do not replace it.
    HRESULT ParseRtf(const char* text);
    // The same over at most `length` bytes (the text also ends at a zero byte).
    HRESULT ParseRtf(const char* text, size_t length);

    // 3. At each paragraph mark, group start and end, and at the end of the
    // input, with the current alignment (RtfAlignment). The result is ignored.
    virtual HRESULT OnParagraph(int32_t alignment) = 0;
    // 4. The character format of a font number the rich text does not define;
    // -1 asks for the current format. A failure means "not known".
    virtual HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) = 0;
    // 5. The character format of a named font the rich text does not define.
    virtual HRESULT GetFontByName(const char* faceName, LOGFONTA* format) = 0;
    // 6. The character format of the text that follows.
    virtual HRESULT SetCharFormat(const LOGFONTA* format) = 0;
    // 7. A colour the rich text does not define: slot 0 to 3 (RtfColorSlot),
    // colour index, or -1 for the slot's current colour. Colours are
    // 0xAABBGGRR (bytes red, green, blue, alpha in memory order).
    virtual HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) = 0;
    // 8. The colour of a slot for the text that follows.
    virtual HRESULT SetColor(int32_t slot, uint32_t colour) = 0;
    // 9. A run of text (zero terminated UTF-16).
    virtual HRESULT AddText(const char16_t* text) = 0;
    // 10. A timed event; on success the sink owns the record.
    virtual HRESULT QueueEvent(RtfEvent* event);
    // 11. An immediate event; the reader deletes the record afterwards.
    virtual HRESULT DoEvent(RtfEvent* event);
    // 12. An embedded image, flipbook or movie.
    virtual HRESULT InsertObject(const RtfObjectRecord* object);
    // 13. Before parsing.
    virtual HRESULT BeginRtf();
    // 14. After parsing.
    virtual HRESULT EndRtf();
};

} // namespace orvia
