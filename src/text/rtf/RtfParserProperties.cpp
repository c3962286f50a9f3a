// CRtfParser: properties (character, paragraph, section, document, colour,
// Unicode, event and object state).

#include "text/rtf/RtfParser.h"

#include "text/engine2d/EngineGlobals.h"
#include "text/rtf/KeyboardLanguage.h"
#include "text/rtf/RtfCodePage.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

int32_t BoldWeight(int32_t value)
{
    switch (value) {
    case 1: return 700;
    case 0: return 400;
    case 2: return 800;
    case -1: return 300;
    case -2: return 200;
    default: return 400;
    }
}

uint8_t ToByte(int32_t value)
{
    return static_cast<uint8_t>(value);
}

} // namespace

int32_t CRtfParser::ApplyPropertyChange(RtfProperty property, int32_t value)
{
    if (m_state.destination == kRtfDestSkip)
        return kOk;

    RtfFontRecord& character = m_state.character;
    LOGFONTA& format = character.format;
    RtfDocumentState& document = m_state.document;
    RtfParagraphState& paragraph = m_state.paragraph;
    RtfSectionState& section = m_state.section;

    switch (property) {
    // Document.
    case RtfProperty::CharSetKind: document.charSetKind = ToByte(value); break;
    case RtfProperty::AnsiCodePage: document.nCodePage = value; break;
    case RtfProperty::DefaultFont: document.nDefaultFont = value; break;
    case RtfProperty::DefaultLanguage:
        document.defaultLanguage = (static_cast<uint32_t>(value) & 0xFFFFu) | (m_state.unicode.lcid & 0xF0000u);
        break;
    case RtfProperty::PaperWidth: document.nPaperWidth = value; break;
    case RtfProperty::PaperHeight: document.nPaperHeight = value; break;
    case RtfProperty::MarginLeft: document.nMarginLeft = value; break;
    case RtfProperty::MarginRight: document.nMarginRight = value; break;
    case RtfProperty::MarginTop: document.nMarginTop = value; break;
    case RtfProperty::MarginBottom: document.nMarginBottom = value; break;
    case RtfProperty::PageNumberStart: document.nPageNumberStart = value; break;
    case RtfProperty::FacingPages: document.bFacingPages = ToByte(value); break;
    case RtfProperty::Landscape: document.bLandscape = ToByte(value); break;

    // Character.
    case RtfProperty::Language: SetLanguage(static_cast<uint32_t>(value)); break;
    case RtfProperty::Bold: format.lfWeight = BoldWeight(value); character.bChanged = 1; break;
    case RtfProperty::Italic: format.lfItalic = value > 0 ? 1 : 0; character.bChanged = 1; break;
    case RtfProperty::Underline: format.lfUnderline = value > 0 ? 1 : 0; character.bChanged = 1; break;
    case RtfProperty::FontFamily:
        format.lfPitchAndFamily = static_cast<uint8_t>((format.lfPitchAndFamily & 0x0F) | (value & 0xF0));
        character.bChanged = 1;
        break;
    case RtfProperty::FontPitch:
        format.lfPitchAndFamily = static_cast<uint8_t>((format.lfPitchAndFamily & ~0x03) | (value & 0x03));
        character.bChanged = 1;
        break;
    case RtfProperty::FontCharSet: format.lfCharSet = ToByte(value); character.bChanged = 1; break;
    case RtfProperty::FontCodePage: character.nCodePage = value; break;
    case RtfProperty::FontNumber: SelectFont(value); break;
    case RtfProperty::FontSize: format.lfHeight = value; character.bChanged = 1; break;
    case RtfProperty::Plain:
        format.lfWeight = 400;
        format.lfItalic = 0;
        format.lfUnderline = 0;
        character.bChanged = 1;
        SetLanguage(document.defaultLanguage);
        break;

    // Colours.
    case RtfProperty::Red: SetColorComponent(0, value); break;
    case RtfProperty::Green: SetColorComponent(8, value); break;
    case RtfProperty::Blue: SetColorComponent(16, value); break;
    case RtfProperty::Alpha: SetColorComponent(24, value); break;
    case RtfProperty::ColorText: SelectColor(kRtfColorText, value); break;
    case RtfProperty::ColorSecond: SelectColor(kRtfColorSecond, value); break;
    case RtfProperty::ColorBackground: SelectColor(kRtfColorBackground, value); break;

    // Paragraph and section.
    case RtfProperty::LeftIndent: paragraph.nLeftIndent = value; break;
    case RtfProperty::RightIndent: paragraph.nRightIndent = value; break;
    case RtfProperty::FirstIndent: paragraph.nFirstIndent = value; break;
    case RtfProperty::Alignment: paragraph.alignment = ToByte(value); break;
    case RtfProperty::Columns: section.nColumns = value; break;
    case RtfProperty::BreakKind: section.breakKind = ToByte(value); break;
    case RtfProperty::PageNumberX: section.nPageNumberX = value; break;
    case RtfProperty::PageNumberY: section.nPageNumberY = value; break;
    case RtfProperty::PageNumberFormat: section.pageNumberFormat = ToByte(value); break;

    // Unicode.
    case RtfProperty::UnicodeChar:
    {
        const int32_t result = AddUnicodeUnit(static_cast<char16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
        if (m_state.unicode.nSkipPerUnit >= 1) {
            m_state.unicode.nSkipLeft = m_state.unicode.nSkipPerUnit;
            m_state.internalState = kRtfStateSkipFallback;
        }
        return result;
    }
    case RtfProperty::UnicodeSkip: m_state.unicode.nSkipPerUnit = std::max(value, 0); break;

    // Objects.
    case RtfProperty::Invalidate:
        m_state.object.nInvalidate = value != 0 ? 1 : 0;
        SendObjectRecord();
        break;

    // Events.
    default:
        ApplyEventProperty(property, value);
        break;
    }
    return kOk;
}

void CRtfParser::ApplyEventProperty(RtfProperty property, int32_t value)
{
    int32_t kind = kRtfEventNone;
    switch (property) {
    case RtfProperty::Anchor:
        m_event.nAnchor = value;
        m_event.nFrameOffset = 0;
        return;
    case RtfProperty::FrameOffset:
        m_event.nFrameOffset = value;
        return;
    case RtfProperty::EventPause: kind = kRtfEventPause; break;
    case RtfProperty::EventSpeed: kind = kRtfEventSpeed; break;
    case RtfProperty::EventRate: kind = kRtfEventRate; break;
    case RtfProperty::EventEvent: kind = kRtfEventEvent; break;
    case RtfProperty::TemplateField:
        kind = kRtfEventTemplate;
        m_state.character.bChanged = 1;
        break;
    case RtfProperty::EventFlush: kind = kRtfEventFlush; break;
    case RtfProperty::EventX: kind = kRtfEventX; break;
    case RtfProperty::EventY: kind = kRtfEventY; break;
    case RtfProperty::EventLoop: kind = kRtfEventLoop; break;
    case RtfProperty::BackgroundX: kind = kRtfEventBackgroundX; break;
    case RtfProperty::BackgroundY: kind = kRtfEventBackgroundY; break;
    case RtfProperty::BackgroundZ: kind = kRtfEventBackgroundZ; break;
    default: return;
    }
    m_event.nKind = kind;
    m_event.nValue = value;
    EmitEvent();
}

void CRtfParser::SetLanguage(uint32_t lcid)
{
    if (lcid == m_state.unicode.lcid)
        return;
    ActivateLanguageKeyboard(lcid);
    m_state.unicode.lcid = lcid;
    m_state.document.nCodePage = LanguageCodePage(lcid);
    m_state.unicode.bRightToLeft = LanguageLTR(static_cast<uint16_t>(lcid & 0xFFFFu)) ? 0 : 1;
}

void CRtfParser::SelectFont(int32_t fontNumber)
{
    if (m_state.destination == kRtfDestFontTable) {
        // A new font-table entry.
        m_state.character = RtfFontRecord{};
        m_state.character.nFontNumber = fontNumber;
        return;
    }
    m_state.character.nFontNumber = fontNumber;
    if (const RtfFontRecord* font = m_fonts.Find(fontNumber)) {
        UseFontRecord(*font);
        return;
    }
    if (m_sink == nullptr)
        return;
    LOGFONTA format = m_state.character.format;
    AskSinkFont(m_sink->GetCharFormat(fontNumber, &format), format);
}

void CRtfParser::SelectFontByName(const std::string& faceName)
{
    if (const RtfFontRecord* font = m_fonts.FindByName(faceName)) {
        UseFontRecord(*font);
        return;
    }
    LOGFONTA format = m_state.character.format;
    if (m_sink != nullptr && Succeeded(m_sink->GetFontByName(faceName.c_str(), &format))) {
        AskSinkFont(S_OK, format);
        return;
    }
    // Nobody knows the font: the name alone becomes the face of the format.
    char* face = m_state.character.format.lfFaceName;
    std::fill(face, face + sizeof m_state.character.format.lfFaceName, '\0');
    std::memcpy(face, faceName.data(), std::min(faceName.size(), kMaxFaceName));
    m_state.character.bChanged = 1;
}

// A font-table entry replaces the character state; the size, weight, italic
// and underline of the current format stay.
void CRtfParser::UseFontRecord(const RtfFontRecord& font)
{
    const LOGFONTA current = m_state.character.format;
    m_state.character = font;
    LOGFONTA& format = m_state.character.format;
    format.lfHeight = current.lfHeight;
    format.lfWeight = current.lfWeight;
    format.lfItalic = current.lfItalic;
    format.lfUnderline = current.lfUnderline;
    m_state.character.bChanged = 1;
}

// The sink's answer for a font the rich text does not define replaces the
// whole format, and the sink's colours for it are fetched again. A sink that
// does not know the font leaves the reader's format as it is.
void CRtfParser::AskSinkFont(HRESULT hr, const LOGFONTA& format)
{
    if (!Succeeded(hr))
        return;
    m_state.character.format = format;
    m_state.character.bChanged = 1;
    FetchSinkColors();
}

void CRtfParser::FetchSinkColors()
{
    if (m_sink == nullptr)
        return;
    for (int slot = 0; slot < kRtfColorSlotCount; ++slot) {
        uint32_t colour = 0;
        if (Succeeded(m_sink->GetColor(slot, -1, &colour))) {
            m_state.colour.slots[slot].colour = colour;
            m_state.colour.slots[slot].bChanged = 1;
            m_slotKnown[slot] = true;
        }
    }
}

void CRtfParser::SelectColor(int32_t slot, int32_t index)
{
    RtfColorRecord& entry = m_state.colour.slots[slot];
    m_state.colour.nCurrentSlot = slot;
    entry.nIndex = index;
    if (m_state.destination != kRtfDestColorTable) {
        if (const RtfColorRecord* stored = m_colours.Find(index)) {
            entry.colour = stored->colour;
        } else if (m_sink != nullptr) {
            uint32_t colour = entry.colour;
            if (Succeeded(m_sink->GetColor(slot, index, &colour)))
                entry.colour = colour;
        }
    }
    entry.bChanged = 1;
    m_slotKnown[slot] = true;
}

void CRtfParser::SetColorComponent(int shift, int32_t value)
{
    const int32_t slot = m_state.colour.nCurrentSlot;
    RtfColorRecord& entry = m_state.colour.slots[slot];
    const auto component = static_cast<uint32_t>(std::clamp(value, 0, 255));
    entry.colour = (entry.colour & ~(0xFFu << shift)) | (component << shift);
    entry.bChanged = 1;
    m_slotKnown[slot] = true;
}

// A u word: in the text, the unit goes out at once (a high surrogate waits
// for its low half); in a table, a name or a trans text it becomes the
// unit's byte in the current code page, '?' when the page has none.
int32_t CRtfParser::AddUnicodeUnit(char16_t unit)
{
    if (m_state.destination != kRtfDestNormal) {
        const int byte = RtfUnicodeToCodePageByte(EffectiveCodePage(), unit);
        return ParseChar(byte < 0 ? static_cast<uint8_t>('?') : static_cast<uint8_t>(byte));
    }
    if (m_heldByte != 0) {
        // A held-back paragraph mark comes before the unit.
        m_text.push_back(static_cast<char>(m_heldByte));
        m_heldByte = 0;
        FlushText(true);
    }
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low && m_pendingHighSurrogate != 0) {
        const std::u16string pair{m_pendingHighSurrogate, unit};
        m_pendingHighSurrogate = 0;
        Deliver(pair);
        return kOk;
    }
    ReleaseSurrogate();
    if (high) {
        m_pendingHighSurrogate = unit;
        return kOk;
    }
    if (unit != 0)
        Deliver(std::u16string(1, unit));
    return kOk;
}

} // namespace orvia
