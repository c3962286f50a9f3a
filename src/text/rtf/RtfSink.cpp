#include "text/rtf/RtfSink.h"

#include "platform/log/Logger.h"
#include "text/rtf/RtfParser.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvia {

void RtfEvent::DeleteChain(RtfEvent* head)
{
    while (head != nullptr) {
        std::unique_ptr<RtfEvent> record(head);
        head = record->pNext;
    }
}

IRtfSink::~IRtfSink() = default;

HRESULT IRtfSink::ParseRtf(const char* text)
{
    return ParseRtf(text, kMaxRtfInputBytes + 1);
}

HRESULT IRtfSink::ParseRtf(const char* text, size_t length)
{
    if (text == nullptr)
        return E_POINTER;
    const size_t size = strnlen(text, std::min(length, kMaxRtfInputBytes + 1));
    if (size > kMaxRtfInputBytes) {
        CLogger::Instance().Log(3, "Main", "RTF text refused: longer than %zu bytes", kMaxRtfInputBytes);
        return E_INVALIDARG;
    }

    BeginRtf();
    {
        CRtfParser parser(this);
        const int32_t result = parser.Parse(std::string_view(text, size));
        if (result != CRtfParser::kOk)
            CLogger::Instance().Log(3, "Main", "RTF text ends early: error %d at byte %zu", result, parser.Position());
    }
    EndRtf();
    return S_OK;
}

HRESULT IRtfSink::QueueEvent(RtfEvent*)
{
    return E_NOTIMPL;
}

HRESULT IRtfSink::DoEvent(RtfEvent*)
{
    return E_NOTIMPL;
}

HRESULT IRtfSink::InsertObject(const RtfObjectRecord*)
{
    return E_NOTIMPL;
}

HRESULT IRtfSink::BeginRtf()
{
    return E_NOTIMPL;
}

HRESULT IRtfSink::EndRtf()
{
    return E_NOTIMPL;
}

} // namespace orvia
