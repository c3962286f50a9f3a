#pragma once

// A sink for the RTF reader tests: it writes every call it receives as one
// line of a log, and answers font and colour requests from tables the test
// fills.
//
// Log lines:
//   "P<n>"                              OnParagraph(n)
//   "F<face>,h<height>,w<weight>,i<italic>,u<underline>,c<charset>,p<pitch and family>"
//                                       SetCharFormat
//   "C<slot>=<colour as 8 hex digits>"  SetColor
//   "T<text as UTF-8>"                  AddText
//   "Q<anchor>,<offset>,k<kind>,<value>,r<rtl>"   QueueEvent
//   "D<anchor>,<offset>,k<kind>,<value>,r<rtl>"   DoEvent
//   "O<kind>,<name>,i<invalidate>"      InsertObject
//   "gf<n>" / "gn<name>" / "gc<slot>,<index>"     GetCharFormat / GetFontByName / GetColor
// The get-lines are recorded only when recordQueries is set.

#include "text/rtf/RtfSink.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvia::test {

class RecordingRtfSink : public IRtfSink
{
public:
    ~RecordingRtfSink() override;

    HRESULT OnParagraph(int32_t alignment) override;
    HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override;
    HRESULT GetFontByName(const char* faceName, LOGFONTA* format) override;
    HRESULT SetCharFormat(const LOGFONTA* format) override;
    HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override;
    HRESULT SetColor(int32_t slot, uint32_t colour) override;
    HRESULT AddText(const char16_t* text) override;
    HRESULT QueueEvent(RtfEvent* event) override;
    HRESULT DoEvent(RtfEvent* event) override;
    HRESULT InsertObject(const RtfObjectRecord* object) override;
    HRESULT BeginRtf() override;
    HRESULT EndRtf() override;

    // Only the lines that start with one of `kinds` (e.g. "TF").
    std::vector<std::string> Lines(const std::string& kinds) const;
    // Every AddText joined.
    std::u16string Text() const;

    // Answers. Font -1 and colour index -1 are the current ones; a missing
    // entry fails with E_INVALIDARG.
    std::map<int32_t, LOGFONTA> fonts;
    std::map<std::string, LOGFONTA> fontsByName;
    std::map<std::pair<int32_t, int32_t>, uint32_t> colours;  // (slot, index)
    HRESULT queueResult = S_OK;
    bool recordQueries = false;

    std::vector<std::string> log;
    std::vector<std::unique_ptr<RtfEvent, void (*)(RtfEvent*)>> queued;  // events the sink took
    std::vector<std::u16string> texts;
    int beginCount = 0;
    int endCount = 0;
};

// A logical font with a face name and height.
LOGFONTA MakeFont(const char* face, int32_t height, int32_t weight = 400, uint8_t charset = 0);

} // namespace orvia::test
