#include "text/rtf/RtfParser.h"

#include "text/animation/SpeedScale.h"

#include "text/engine2d/EngineGlobals.h"
#include "text/rtf/KeyboardLanguage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace orvia {

namespace {

bool IsLetter(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

int HexValue(uint8_t c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t SaturateToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

CRtfParser::CRtfParser(IRtfSink* sink)
    : m_sink(sink)
{
    if (m_sink != nullptr) {
        LOGFONTA format{};
        if (Succeeded(m_sink->GetCharFormat(-1, &format))) {
            m_state.character.format = format;
            m_state.character.bChanged = 1;
            m_formatKnown = true;
        }
        FetchSinkColors();
    }
    m_initialKeyboardLanguage = CurrentKeyboardLanguage();
    m_state.unicode.lcid = m_initialKeyboardLanguage;
    m_state.unicode.bRightToLeft = LanguageLTR(m_initialKeyboardLanguage) ? 0 : 1;
    m_state.document.defaultLanguage = m_initialKeyboardLanguage;
    PushState();
}

CRtfParser::~CRtfParser()
{
    // The groups' states and the tables go with their containers; the
    // thread's keyboard language goes back to what it was.
    ActivateLanguageKeyboard(m_initialKeyboardLanguage);
}

double CRtfParser::SpeedRate(int64_t speed)
{
    return SpeedNumberToRate(static_cast<double>(std::clamp<int64_t>(speed, kLeastSpeedNumber, kGreatestSpeedNumber)));
}

bool CRtfParser::IsImmediateEvent(int32_t kind, int32_t value, int32_t anchor)
{
    if (kind >= kRtfEventTemplate && kind <= kRtfEventBackgroundZ)
        return true;
    if (kind == kRtfEventPause && value == 0)
        return true;
    return anchor == kRtfAnchorNow;
}

int32_t CRtfParser::Parse(std::string_view text)
{
    const size_t zero = text.find('\0');
    m_input = zero == std::string_view::npos ? text : text.substr(0, zero);
    m_pos = 0;

    int32_t result = kOk;
    bool endOfInput = false;
    while (result == kOk && !endOfInput && m_pos < m_input.size()) {
        if (m_depth < 1) {
            result = kErrUnmatchedClose;
            break;
        }
        const auto byte = static_cast<uint8_t>(m_input[m_pos]);
        if (m_state.internalState == kRtfStateBinary) {
            ++m_pos;
            result = ParseChar(byte);
            continue;
        }
        if (m_state.internalState == kRtfStateSkipFallback) {
            SkipFallbackUnit();
            continue;
        }
        ++m_pos;
        switch (byte) {
        case '{':
            FlushText();
            if (m_sink != nullptr)
                m_sink->OnParagraph(m_state.paragraph.alignment);
            result = PushState();
            break;
        case '}':
            FlushText();
            if (m_sink != nullptr)
                m_sink->OnParagraph(m_state.paragraph.alignment);
            result = PopState();
            break;
        case '\\':
            result = ParseKeyword(&endOfInput);
            break;
        case '\n':
        case '\r':
            break;
        default:
            if (m_state.internalState == kRtfStateNormal)
                result = ParseChar(byte);
            else if (m_state.internalState == kRtfStateHex)
                result = ParseHexDigit(byte);
            else
                result = kErrBadState;
            break;
        }
    }

    if (result != kOk) {
        // Everything read before the fault reaches the sink.
        FlushText();
        return result;
    }
    FlushText();
    if (m_sink != nullptr)
        m_sink->OnParagraph(m_state.paragraph.alignment);
    if (m_depth < 1)
        return kErrUnmatchedClose;
    return m_depth > 1 ? kErrGroupOpen : kOk;
}

int32_t CRtfParser::ParseHexDigit(uint8_t byte)
{
    const int digit = HexValue(byte);
    if (digit < 0)
        return kErrBadHex;
    m_hexValue = static_cast<uint8_t>((m_hexValue << 4) | digit);
    if (++m_hexDigits < 2)
        return kOk;
    const uint8_t value = m_hexValue;
    m_hexDigits = 0;
    m_hexValue = 0;
    m_state.internalState = kRtfStateNormal;
    return ParseChar(value);
}

// One fallback unit after a u word: a run of bytes that ends before a space,
// a brace or a backslash that does not start a \' escape, or that ends with
// (and includes) a semicolon. A \' escape and its two digits belong to the
// run. The delimiter is read again. An empty run (the fallback is shorter
// than uc says) ends the skipping.
void CRtfParser::SkipFallbackUnit()
{
    const size_t start = m_pos;
    size_t p = m_pos;
    while (p < m_input.size()) {
        const char c = m_input[p];
        if (c == ' ' || c == '{' || c == '}')
            break;
        if (c == '\\') {
            if (p + 1 < m_input.size() && m_input[p + 1] == '\'') {
                p = std::min(p + 4, m_input.size());
                continue;
            }
            break;
        }
        ++p;
        if (c == ';')
            break;
    }
    m_pos = p;
    if (p == start)
        m_state.unicode.nSkipLeft = 0;
    else
        --m_state.unicode.nSkipLeft;
    if (m_state.unicode.nSkipLeft <= 0) {
        m_state.unicode.nSkipLeft = 0;
        m_state.internalState = kRtfStateNormal;
    }
}

int32_t CRtfParser::ParseKeyword(bool* endOfInput)
{
    if (m_pos >= m_input.size()) {
        *endOfInput = true;
        return kOk;
    }
    const auto first = static_cast<uint8_t>(m_input[m_pos]);
    if (!IsLetter(first)) {
        // A control symbol: one character, no number.
        const std::string_view symbol = m_input.substr(m_pos, 1);
        ++m_pos;
        return TranslateKeyword(symbol, false, 0, 0);
    }

    const size_t start = m_pos;
    while (m_pos < m_input.size() && IsLetter(static_cast<uint8_t>(m_input[m_pos])))
        ++m_pos;
    const std::string_view word = m_input.substr(start, m_pos - start);

    bool negative = false;
    if (m_pos + 1 < m_input.size() && m_input[m_pos] == '-' && IsDigit(static_cast<uint8_t>(m_input[m_pos + 1]))) {
        negative = true;
        ++m_pos;
    }
    bool hasNumber = false;
    int64_t magnitude = 0;
    constexpr int64_t kMagnitudeCap = std::numeric_limits<int64_t>::max() / 10 - 10;
    while (m_pos < m_input.size() && IsDigit(static_cast<uint8_t>(m_input[m_pos]))) {
        hasNumber = true;
        if (magnitude < kMagnitudeCap)
            magnitude = magnitude * 10 + (m_input[m_pos] - '0');
        ++m_pos;
    }
    if (m_pos < m_input.size() && m_input[m_pos] == ' ')
        ++m_pos;

    const int64_t longNumber = negative ? -magnitude : magnitude;
    return TranslateKeyword(word, hasNumber, SaturateToInt32(longNumber), longNumber);
}

int32_t CRtfParser::TranslateKeyword(std::string_view word, bool hasNumber, int32_t number, int64_t longNumber)
{
    const RtfKeyword* row = FindRtfKeyword(word);

    // Formatting applies from the right character on: the text so far goes
    // out first. Hexadecimal bytes stay together for the code-page
    // conversion; a u word may complete a surrogate pair waiting to go out.
    const bool hexEscape = row != nullptr && row->kind == RtfKeywordKind::Special && row->index == kRtfSpecialHex;
    const bool unicodeUnit = row != nullptr && row->kind == RtfKeywordKind::Property
                          && row->index == static_cast<int32_t>(RtfProperty::UnicodeChar);
    if (!hexEscape)
        FlushText(unicodeUnit);

    const bool skipUnknown = m_skipUnknown;
    m_skipUnknown = false;
    if (row == nullptr) {
        if (skipUnknown)
            m_state.destination = kRtfDestSkip;
        return kOk;
    }

    m_lastNumber = number;
    switch (row->kind) {
    case RtfKeywordKind::Character:
        return ParseChar(static_cast<uint8_t>(row->index));
    case RtfKeywordKind::Destination:
        return ChangeDestination(static_cast<RtfDestination>(row->index));
    case RtfKeywordKind::Property:
        return ApplyPropertyChange(static_cast<RtfProperty>(row->index),
                                   (row->useDefault || !hasNumber) ? row->defaultValue : number);
    case RtfKeywordKind::Special:
        return ParseSpecialKeyword(row->index, hasNumber ? longNumber : 0);
    case RtfKeywordKind::ParagraphMark:
        return ParseChar(13, true);
    }
    return kOk;
}

int32_t CRtfParser::ParseSpecialKeyword(int32_t special, int64_t longNumber)
{
    if (m_state.destination == kRtfDestSkip && special != kRtfSpecialBinary)
        return kOk;
    switch (special) {
    case kRtfSpecialBinary: {
        // The count never reaches past the input.
        const auto remaining = static_cast<int64_t>(m_input.size() - m_pos);
        m_binaryLeft = std::clamp<int64_t>(longNumber, 0, remaining);
        m_state.internalState = kRtfStateBinary;
        break;
    }
    case kRtfSpecialHex:
        m_hexDigits = 0;
        m_hexValue = 0;
        m_state.internalState = kRtfStateHex;
        break;
    case kRtfSpecialSkipUnknown:
        m_skipUnknown = true;
        break;
    default:
        break;
    }
    return kOk;
}

int32_t CRtfParser::ChangeDestination(RtfDestination destination)
{
    if (m_state.destination == kRtfDestSkip)
        return kOk;
    switch (destination) {
    case kRtfDestNormal:
    case kRtfDestFontTable:
    case kRtfDestColorTable:
        m_state.destination = destination;
        return kOk;
    case kRtfDestTrans: {
        const int32_t result = PushState();
        if (result != kOk)
            return result;
        m_state.destination = destination;
        m_event.nKind = kRtfEventTrans;
        m_event.text.clear();
        return kOk;
    }
    case kRtfDestFontName: {
        const int32_t result = PushState();
        if (result != kOk)
            return result;
        m_state.destination = destination;
        std::fill(std::begin(m_state.character.format.lfFaceName), std::end(m_state.character.format.lfFaceName), '\0');
        return kOk;
    }
    case kRtfDestImage:
    case kRtfDestFlipbook:
    case kRtfDestMovie: {
        const int32_t result = PushState();
        if (result != kOk)
            return result;
        m_state.destination = destination;
        m_state.object = RtfObjectRecord{};
        m_state.object.nKind = destination == kRtfDestImage      ? kRtfObjectImage
                               : destination == kRtfDestFlipbook ? kRtfObjectFlipbook
                                                                 : kRtfObjectMovie;
        return kOk;
    }
    default:
        m_state.destination = kRtfDestSkip;
        return kOk;
    }
}

int32_t CRtfParser::ParseChar(uint8_t byte, bool heldBack)
{
    if (m_state.internalState == kRtfStateBinary) {
        if (--m_binaryLeft < 1)
            m_state.internalState = kRtfStateNormal;
    }

    switch (m_state.destination) {
    case kRtfDestNormal:
        if (byte == 13 && m_sink != nullptr)
            m_sink->OnParagraph(m_state.paragraph.alignment);
        ReleaseSurrogate();
        if (m_heldByte != 0) {
            m_text.push_back(static_cast<char>(m_heldByte));
            m_heldByte = 0;
        }
        if (heldBack)
            m_heldByte = byte;
        else
            m_text.push_back(static_cast<char>(byte));
        return kOk;
    case kRtfDestSkip:
        return kOk;
    case kRtfDestFontTable:
        if (byte == ';')
            return StoreFontEntry();
        AppendFaceName(byte);
        return kOk;
    case kRtfDestColorTable:
        return byte == ';' ? StoreColorEntry() : kOk;
    case kRtfDestTrans:
        if (byte == ';') {
            m_event.nKind = kRtfEventTrans;
            EmitEvent();
            return PopState();
        }
        if (m_event.text.size() < kMaxEventText)
            m_event.text.push_back(static_cast<char>(byte));
        return kOk;
    case kRtfDestFontName:
        if (byte == ';') {
            const LOGFONTA& format = m_state.character.format;
            const std::string name(format.lfFaceName, strnlen(format.lfFaceName, sizeof format.lfFaceName));
            const int32_t result = PopState();
            if (result != kOk)
                return result;
            SelectFontByName(name);
            return kOk;
        }
        AppendFaceName(byte);
        return kOk;
    case kRtfDestImage:
    case kRtfDestFlipbook:
    case kRtfDestMovie:
        if (byte == ';') {
            EmitObject();
            return PopState();
        } else {
            char* name = m_state.object.szName;
            const size_t length = strnlen(name, RtfObjectRecord::kNameSize);
            if (length + 1 < RtfObjectRecord::kNameSize && byte != 0)
                name[length] = static_cast<char>(byte);
        }
        return kOk;
    }
    return kOk;
}

int32_t CRtfParser::PushState()
{
    if (m_depth >= kMaxDepth)
        return kErrOutOfMemory;
    m_stack.push_back(m_state);
    ++m_depth;
    m_state.internalState = kRtfStateNormal;
    return kOk;
}

int32_t CRtfParser::PopState()
{
    if (m_stack.empty())
        return kErrUnmatchedClose;
    const RtfGroupState& saved = m_stack.back();
    if (saved.unicode.lcid != m_state.unicode.lcid)
        ActivateLanguageKeyboard(saved.unicode.lcid);
    m_state = saved;
    m_stack.pop_back();
    --m_depth;

    // The restored formatting goes out again before the next text, for
    // what the sink has been told before (a slot the sink never had stays
    // the sink's own).
    if (m_formatKnown)
        m_state.character.bChanged = 1;
    for (int slot = 0; slot < kRtfColorSlotCount; ++slot) {
        if (m_slotKnown[slot])
            m_state.colour.slots[slot].bChanged = 1;
    }
    return kOk;
}

} // namespace orvia
