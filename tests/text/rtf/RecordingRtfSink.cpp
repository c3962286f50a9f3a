#include "RecordingRtfSink.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace orvia::test {

namespace {

std::string EventLine(char tag, const RtfEvent& event)
{
    std::string value;
    if (event.value.Type() == VT_BSTR)
        value = "'" + event.value.String().toStdString() + "'";
    else
        value = std::to_string(event.value.Int64());
    return tag + std::to_string(event.nAnchor) + "," + std::to_string(event.nFrameOffset) + ",k"
         + std::to_string(event.nKind) + "," + value + ",r" + std::to_string(event.bRightToLeft);
}

void DeleteOne(RtfEvent* event)
{
    delete event;
}

} // namespace

LOGFONTA MakeFont(const char* face, int32_t height, int32_t weight, uint8_t charset)
{
    LOGFONTA font{};
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = charset;
    return font;
}

RecordingRtfSink::~RecordingRtfSink() = default;

HRESULT RecordingRtfSink::OnParagraph(int32_t alignment)
{
    log.push_back("P" + std::to_string(alignment));
    return S_OK;
}

HRESULT RecordingRtfSink::GetCharFormat(int32_t fontNumber, LOGFONTA* format)
{
    if (recordQueries)
        log.push_back("gf" + std::to_string(fontNumber));
    const auto it = fonts.find(fontNumber);
    if (it == fonts.end())
        return E_INVALIDARG;
    *format = it->second;
    return S_OK;
}

HRESULT RecordingRtfSink::GetFontByName(const char* faceName, LOGFONTA* format)
{
    if (recordQueries)
        log.push_back(std::string("gn") + faceName);
    const auto it = fontsByName.find(faceName);
    if (it == fontsByName.end())
        return E_INVALIDARG;
    *format = it->second;
    return S_OK;
}

HRESULT RecordingRtfSink::SetCharFormat(const LOGFONTA* format)
{
    const std::string face(format->lfFaceName, strnlen(format->lfFaceName, sizeof format->lfFaceName));
    log.push_back("F" + face + ",h" + std::to_string(format->lfHeight) + ",w" + std::to_string(format->lfWeight)
                  + ",i" + std::to_string(format->lfItalic) + ",u" + std::to_string(format->lfUnderline) + ",c"
                  + std::to_string(format->lfCharSet) + ",p" + std::to_string(format->lfPitchAndFamily));
    return S_OK;
}

HRESULT RecordingRtfSink::GetColor(int32_t slot, int32_t index, uint32_t* colour)
{
    if (recordQueries)
        log.push_back("gc" + std::to_string(slot) + "," + std::to_string(index));
    const auto it = colours.find({slot, index});
    if (it == colours.end())
        return E_INVALIDARG;
    *colour = it->second;
    return S_OK;
}

HRESULT RecordingRtfSink::SetColor(int32_t slot, uint32_t colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "C%d=%08x", slot, colour);
    log.push_back(text);
    return S_OK;
}

HRESULT RecordingRtfSink::AddText(const char16_t* text)
{
    const std::u16string run(text);
    texts.push_back(run);
    log.push_back("T" + QString::fromStdU16String(run).toStdString());
    return S_OK;
}

HRESULT RecordingRtfSink::QueueEvent(RtfEvent* event)
{
    log.push_back(EventLine('Q', *event));
    if (Succeeded(queueResult))
        queued.emplace_back(event, &DeleteOne);
    return queueResult;
}

HRESULT RecordingRtfSink::DoEvent(RtfEvent* event)
{
    log.push_back(EventLine('D', *event));
    return S_OK;
}

HRESULT RecordingRtfSink::InsertObject(const RtfObjectRecord* object)
{
    log.push_back("O" + std::to_string(object->nKind) + "," + object->szName + ",i"
                  + std::to_string(object->nInvalidate));
    return S_OK;
}

HRESULT RecordingRtfSink::BeginRtf()
{
    ++beginCount;
    log.push_back("B");
    return S_OK;
}

HRESULT RecordingRtfSink::EndRtf()
{
    ++endCount;
    log.push_back("E");
    return S_OK;
}

std::vector<std::string> RecordingRtfSink::Lines(const std::string& kinds) const
{
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (!line.empty() && kinds.find(line[0]) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

std::u16string RecordingRtfSink::Text() const
{
    std::u16string all;
    for (const std::u16string& run : texts)
        all += run;
    return all;
}

} // namespace orvia::test
