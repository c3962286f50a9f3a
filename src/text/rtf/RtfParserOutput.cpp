// CRtfParser: what goes to the sink (text runs, events, objects) and the
// font and colour table entries.

#include "text/rtf/RtfParser.h"

#include "text/rtf/RtfCodePage.h"

#include <cstring>
#include <memory>

namespace orvia {

void CRtfParser::AppendFaceName(uint8_t byte)
{
    char* face = m_state.character.format.lfFaceName;
    const size_t length = strnlen(face, sizeof m_state.character.format.lfFaceName);
    if (byte != 0 && length < kMaxFaceName)
        face[length] = static_cast<char>(byte);
}

// The end of a font-table entry: the first entry of a number is kept. An
// entry without a code page of its own takes the code page of its character
// set, so that text in a Greek, Cyrillic, Hebrew or Arabic font converts in
// that font's code page.
int32_t CRtfParser::StoreFontEntry()
{
    RtfFontRecord font = m_state.character;
    if (font.nCodePage == 0)
        font.nCodePage = RtfCharsetCodePage(font.format.lfCharSet);
    if (!m_fonts.Store(font))
        return kErrBadTable;
    m_state.character = RtfFontRecord{};
    return kOk;
}

int32_t CRtfParser::StoreColorEntry()
{
    RtfColorRecord& entry = m_state.colour.slots[m_state.colour.nCurrentSlot];
    return m_colours.Append(entry) < 0 ? kErrBadTable : kOk;
}

// Text bytes convert in the font's code page, or without one in the
// document's (ansicpg or the language's); 0 is the ANSI code page.
int32_t CRtfParser::EffectiveCodePage() const
{
    return m_state.character.nCodePage != 0 ? m_state.character.nCodePage : m_state.document.nCodePage;
}

void CRtfParser::FlushText(bool keepSurrogate)
{
    if (!keepSurrogate)
        ReleaseSurrogate();
    if (m_text.empty())
        return;
    const QString text = RtfCodePageToUtf16(EffectiveCodePage(), m_text);
    m_text.clear();
    if (!text.isEmpty())
        Deliver(text.toStdU16String());
}

// A high surrogate whose low half did not follow goes out on its own.
void CRtfParser::ReleaseSurrogate()
{
    if (m_pendingHighSurrogate == 0)
        return;
    const std::u16string unit(1, m_pendingHighSurrogate);
    m_pendingHighSurrogate = 0;
    Deliver(unit);
}

// One run of text: the changed character format and colour slots first.
void CRtfParser::Deliver(const std::u16string& text)
{
    if (m_sink == nullptr || text.empty())
        return;
    RtfFontRecord& character = m_state.character;
    if (character.bChanged != 0) {
        m_sink->SetCharFormat(&character.format);
        character.bChanged = 0;
        m_formatKnown = true;
    }
    for (int slot = 0; slot < kRtfColorSlotCount; ++slot) {
        RtfColorRecord& entry = m_state.colour.slots[slot];
        if (entry.bChanged != 0) {
            m_sink->SetColor(slot, entry.colour);
            entry.bChanged = 0;
            m_slotKnown[slot] = true;
        }
    }
    m_sink->AddText(text.c_str());
}

void CRtfParser::EmitEvent()
{
    if (m_sink != nullptr) {
        auto event = std::make_unique<RtfEvent>();
        event->nAnchor = m_event.nAnchor;
        event->nFrameOffset = m_event.nFrameOffset;
        event->nKind = m_event.nKind;
        if (m_event.nKind == kRtfEventTrans)
            event->value = Variant::FromString(RtfCodePageToUtf16(EffectiveCodePage(), m_event.text));
        else
            event->value = Variant::FromI4(m_event.nValue);
        event->bRightToLeft = m_state.unicode.bRightToLeft;
        if (IsImmediateEvent(m_event.nKind, m_event.nValue, m_event.nAnchor)) {
            event->nAnchor = kRtfAnchorNow;
            m_sink->DoEvent(event.get());
        } else if (Succeeded(m_sink->QueueEvent(event.get()))) {
            event.release();  // the sink owns it now
        }
    }
    m_event.nKind = kRtfEventNone;
    m_event.nValue = 0;
    m_event.text.clear();
}

// The end of an img, flip or mov destination.
void CRtfParser::EmitObject()
{
    if (m_sink != nullptr) {
        RtfFontRecord& character = m_state.character;
        if (character.bChanged != 0) {
            m_sink->SetCharFormat(&character.format);
            character.bChanged = 0;
            m_formatKnown = true;
        }
        const RtfObjectRecord record = m_state.object;
        m_sink->InsertObject(&record);
    }
    m_state.object = RtfObjectRecord{};
}

// inva: the record as it stands, at once, without the character format.
void CRtfParser::SendObjectRecord()
{
    if (m_sink == nullptr)
        return;
    const RtfObjectRecord record = m_state.object;
    m_sink->InsertObject(&record);
}

} // namespace orvia
