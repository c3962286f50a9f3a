// Fuzz target: the RTF reader, as text windows and 3D templates hand it the
// rich text of a message, a template field or a remote command.
//
// Input: the RTF bytes (the reader stops at a zero byte, as ParseRtf does).
//
// 1. IRtfSink::ParseRtf with a checking sink: BeginRtf first and EndRtf last,
//    once each; every text run non-empty; colour slots 0 to 3; events of the
//    known kinds, immediate ones anchored "now"; object names terminated
//    within their 256 bytes and kinds 0 to 2. The sink keeps every other
//    queued event (freed at the end) and refuses the rest, so both ownership
//    paths run under the leak checker.
// 2. A CRtfParser of its own without a sink: its result is one of the
//    documented codes, and a success leaves the group depth at 1.
// 3. ReadRtfTextRuns, as a paste of rich text into a text field reads it:
//    every run non-empty, never more characters than the input has bytes.
// 4. The calling thread's keyboard language is the same after all three.

#include "FuzzSupport.h"

#include "text/rtf/KeyboardLanguage.h"
#include "text/rtf/RtfParser.h"
#include "text/rtf/RtfSink.h"
#include "text/rtf/RtfTextRuns.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;

namespace {

class CheckingSink : public orvia::IRtfSink
{
public:
    ~CheckingSink() override { orvia::RtfEvent::DeleteChain(m_kept); }

    orvia::HRESULT OnParagraph(int32_t alignment) override
    {
        Calls();
        (void)alignment;
        return orvia::S_OK;
    }
    orvia::HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override
    {
        Calls();
        if (format == nullptr)
            Fail("GetCharFormat without a format");
        if (fontNumber % 3 != 0)
            return orvia::E_INVALIDARG;
        *format = LOGFONTA{};
        std::strcpy(format->lfFaceName, "Sink");
        format->lfHeight = fontNumber;
        return orvia::S_OK;
    }
    orvia::HRESULT GetFontByName(const char* faceName, LOGFONTA* format) override
    {
        Calls();
        if (faceName == nullptr || format == nullptr)
            Fail("GetFontByName without a name or format");
        if (std::strlen(faceName) > 31)
            Fail("GetFontByName with a name of %zu bytes", std::strlen(faceName));
        return faceName[0] == 'S' ? orvia::S_OK : orvia::E_INVALIDARG;
    }
    orvia::HRESULT SetCharFormat(const LOGFONTA* format) override
    {
        Calls();
        if (format == nullptr || strnlen(format->lfFaceName, sizeof format->lfFaceName) == sizeof format->lfFaceName)
            Fail("SetCharFormat with a face name that is not terminated");
        return orvia::S_OK;
    }
    orvia::HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override
    {
        Calls();
        CheckSlot(slot);
        if (colour == nullptr)
            Fail("GetColor without a colour");
        if (index % 2 != 0)
            return orvia::E_INVALIDARG;
        *colour = 0xFF000000u | static_cast<uint32_t>(index);
        return orvia::S_OK;
    }
    orvia::HRESULT SetColor(int32_t slot, uint32_t) override
    {
        Calls();
        CheckSlot(slot);
        return orvia::S_OK;
    }
    orvia::HRESULT AddText(const char16_t* text) override
    {
        Calls();
        if (text == nullptr || text[0] == 0)
            Fail("AddText with an empty run");
        return orvia::S_OK;
    }
    orvia::HRESULT QueueEvent(orvia::RtfEvent* event) override
    {
        Calls();
        CheckEvent(event);
        if (event->nAnchor == orvia::kRtfAnchorNow)
            Fail("QueueEvent with an immediate event");
        if (++m_queued % 2 == 0)
            return orvia::E_FAIL;  // the reader deletes it
        event->pNext = m_kept;
        m_kept = event;
        return orvia::S_OK;
    }
    orvia::HRESULT DoEvent(orvia::RtfEvent* event) override
    {
        Calls();
        CheckEvent(event);
        if (event->nAnchor != orvia::kRtfAnchorNow)
            Fail("DoEvent with anchor %d", event->nAnchor);
        return orvia::S_OK;
    }
    orvia::HRESULT InsertObject(const orvia::RtfObjectRecord* object) override
    {
        Calls();
        if (object == nullptr || strnlen(object->szName, sizeof object->szName) == sizeof object->szName)
            Fail("InsertObject with a name that is not terminated");
        if (object->nKind < 0 || object->nKind > 2 || (object->nInvalidate != 0 && object->nInvalidate != 1))
            Fail("InsertObject with kind %d, invalidate %d", object->nKind, object->nInvalidate);
        return orvia::S_OK;
    }
    orvia::HRESULT BeginRtf() override
    {
        if (m_begun || m_ended)
            Fail("BeginRtf out of order");
        m_begun = true;
        return orvia::S_OK;
    }
    orvia::HRESULT EndRtf() override
    {
        if (!m_begun || m_ended)
            Fail("EndRtf out of order");
        m_ended = true;
        return orvia::S_OK;
    }

    bool Finished() const { return m_begun && m_ended; }

private:
    void Calls() const
    {
        if (!m_begun || m_ended)
            Fail("a sink call outside BeginRtf and EndRtf");
    }
    static void CheckSlot(int32_t slot)
    {
        if (slot < 0 || slot > 3)
            Fail("colour slot %d", slot);
    }
    static void CheckEvent(const orvia::RtfEvent* event)
    {
        if (event == nullptr)
            Fail("an event call without an event");
        const int32_t kind = event->nKind;
        if (kind < orvia::kRtfEventEvent || kind > orvia::kRtfEventBackgroundZ || kind == 11)
            Fail("event kind %d", kind);
        if (event->nAnchor < -1 || event->nAnchor > 11)
            Fail("event anchor %d", event->nAnchor);
        if ((kind == orvia::kRtfEventTrans) != (event->value.Type() == orvia::VT_BSTR))
            Fail("event kind %d with value type %d", kind, event->value.Type());
        if (event->pNext != nullptr || event->nPosition != -1)
            Fail("event with a chain link or position");
    }

    bool m_begun = false;
    bool m_ended = false;
    int m_queued = 0;
    orvia::RtfEvent* m_kept = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint16_t language = orvia::CurrentKeyboardLanguage();

    {
        CheckingSink sink;
        const orvia::HRESULT hr = sink.ParseRtf(text.data(), text.size());
        if (hr != orvia::S_OK)
            Fail("ParseRtf answered 0x%08x for %zu bytes", static_cast<unsigned>(hr), size);
        if (!sink.Finished())
            Fail("ParseRtf did not call BeginRtf and EndRtf");
    }

    {
        orvia::CRtfParser parser(nullptr);
        const int32_t result = parser.Parse(text);
        orvia::fuzz::Note("result %d at byte %zu, depth %d", result, parser.Position(), parser.Depth());
        if (result < orvia::CRtfParser::kOk || result > orvia::CRtfParser::kErrBadState)
            Fail("Parse result %d", result);
        if (result == orvia::CRtfParser::kOk && parser.Depth() != 1)
            Fail("Parse succeeded with depth %d", parser.Depth());
    }

    {
        std::vector<orvia::RtfTextRun> runs;
        orvia::ReadRtfTextRuns(text, &runs);
        size_t characters = 0;
        for (const orvia::RtfTextRun& run : runs) {
            if (run.text.isEmpty())
                Fail("an empty pasted run");
            characters += static_cast<size_t>(run.text.size());
        }
        if (characters > size)
            Fail("%zu pasted characters from %zu bytes", characters, size);
    }

    if (orvia::CurrentKeyboardLanguage() != language)
        Fail("keyboard language 0x%04x after reading, was 0x%04x", orvia::CurrentKeyboardLanguage(), language);
    return 0;
}
