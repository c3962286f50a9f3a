#pragma once

// CRtfParser: the event-driven RTF reader behind IRtfSink::ParseRtf. A byte
// tokenizer, the keyword table, a property switch, a stack of group states,
// a font table and a colour table. It reads character and paragraph
// formatting, fonts, colours, code pages and Unicode, and this program's own
// control words and destinations for type-on events (trans, pause, speed,
// the anchors, ...) and embedded objects (img, flip, mov, inva), and reports
// them to the sink in document order.
//
// One parser reads one text on the calling thread. It may change the calling
// thread's keyboard language while it reads (the text's lang words) and puts
// it back when it is destroyed.
//
// Limits (malformed input stops with an error, never with a crash): at most
// kMaxDepth open groups (error 2), kMaxEntries font and colour entries per
// table (error 5); bin counts are bounded by the remaining input; numbers
// saturate at the 32-bit range (bin at the 64-bit range); control words of
// any length are read and, when longer than any known word, are unknown;
// face names and trans texts keep their first 31 bytes, object names their
// first 255.

#include "text/rtf/RtfGroupState.h"
#include "text/rtf/RtfSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

class CRtfParser
{
public:
    // Results of Parse.
    enum Result : int32_t
    {
        kOk = 0,
        kErrUnmatchedClose = 1,  // more closing braces than opening ones
        kErrOutOfMemory = 2,     // group nesting beyond kMaxDepth
        kErrGroupOpen = 3,       // a group left open at the end
        kErrBadHex = 4,          // a \' escape with a byte that is no hexadecimal digit
        kErrBadTable = 5,        // a font or colour table beyond its limit
        kErrBadState = 6,        // an internal state the reader does not know
    };

    static constexpr size_t kMaxDepth = 4096;
    static constexpr size_t kMaxFaceName = 31;
    static constexpr size_t kMaxEventText = 31;

    // Clears all state; asks the sink (when there is one) for its current
    // character format and slot colours; takes the calling thread's keyboard
    // language as the language and the default language; opens the first
    // group (depth 1).
    explicit CRtfParser(IRtfSink* sink);
    ~CRtfParser();
    CRtfParser(const CRtfParser&) = delete;
    CRtfParser& operator=(const CRtfParser&) = delete;

    // Reads `text` up to its end or its first zero byte. Stops at the first
    // error; what was read before it has been delivered.
    int32_t Parse(std::string_view text);

    // The group depth: 1 at the start and after a balanced text.
    int32_t Depth() const { return static_cast<int32_t>(m_depth); }
    // The byte offset at which Parse stopped.
    size_t Position() const { return m_pos; }

    // The rate of the speed command for an integer speed 0 to 10 (values
    // outside are clamped): 0, 0.25, 0.5, 1, 2, 4, 8, 12, 16, 20, 24.
    static double SpeedRate(int64_t speed);

    // Whether an event of this kind and value runs at once rather than being
    // queued: kinds 6 to 14, kind 3 with the value 0, and any event anchored
    // "now" (-1).
    static bool IsImmediateEvent(int32_t kind, int32_t value, int32_t anchor);

private:
    struct EventState
    {
        int32_t nAnchor = 0;
        int32_t nFrameOffset = 0;
        int32_t nKind = kRtfEventNone;
        std::string text;  // trans text, at most kMaxEventText bytes
        int32_t nValue = 0;
    };

    // Tokenizer (RtfParser.cpp).
    int32_t ParseKeyword(bool* endOfInput);
    int32_t TranslateKeyword(std::string_view word, bool hasNumber, int32_t number, int64_t longNumber);
    int32_t ParseHexDigit(uint8_t byte);
    void SkipFallbackUnit();
    int32_t ParseSpecialKeyword(int32_t special, int64_t longNumber);
    int32_t ChangeDestination(RtfDestination destination);
    int32_t ParseChar(uint8_t byte, bool heldBack = false);
    int32_t PushState();
    int32_t PopState();

    // Properties (RtfParserProperties.cpp).
    int32_t ApplyPropertyChange(RtfProperty property, int32_t value);
    void ApplyEventProperty(RtfProperty property, int32_t value);
    void SetLanguage(uint32_t lcid);
    void SelectFont(int32_t fontNumber);
    void SelectFontByName(const std::string& faceName);
    void UseFontRecord(const RtfFontRecord& font);
    void AskSinkFont(HRESULT hr, const LOGFONTA& format);
    void SelectColor(int32_t slot, int32_t index);
    void SetColorComponent(int shift, int32_t value);
    void FetchSinkColors();
    int32_t AddUnicodeUnit(char16_t unit);

    // Text, tables, events and objects (RtfParserOutput.cpp).
    void AppendFaceName(uint8_t byte);
    int32_t StoreFontEntry();
    int32_t StoreColorEntry();
    int32_t EffectiveCodePage() const;
    void FlushText(bool keepSurrogate = false);
    void ReleaseSurrogate();
    void Deliver(const std::u16string& text);
    void EmitEvent();
    void EmitObject();
    void SendObjectRecord();

    IRtfSink* m_sink = nullptr;

    // Input.
    std::string_view m_input;
    size_t m_pos = 0;

    // Groups: the saved states, newest last.
    std::vector<RtfGroupState> m_stack;
    size_t m_depth = 0;

    // Text not yet sent, the held-back paragraph byte, and a high surrogate
    // from a u word waiting for its low half.
    std::string m_text;
    uint8_t m_heldByte = 0;
    char16_t m_pendingHighSurrogate = 0;

    bool m_skipUnknown = false;
    int64_t m_binaryLeft = 0;
    int32_t m_lastNumber = 0;
    uint8_t m_hexDigits = 0;
    uint8_t m_hexValue = 0;

    // The state a group saves.
    RtfGroupState m_state;

    // Whether the character format and each colour slot were ever sent to
    // the sink (or came from it): only those are sent again after a group
    // restores older values.
    bool m_formatKnown = false;
    bool m_slotKnown[kRtfColorSlotCount] = {};

    EventState m_event;

    CRtfFontTable m_fonts;
    CRtfColorTable m_colours;

    uint16_t m_initialKeyboardLanguage = 0;
};

} // namespace orvia
