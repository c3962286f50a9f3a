// ReadRtfTextRuns: an RTF sink that collects the formatted text runs.

#include "text/rtf/RtfTextRuns.h"

#include "text/rtf/RtfSink.h"

#include <string>

namespace {

using orvia::HRESULT;

class RtfRunsSink final : public orvia::IRtfSink
{
public:
    explicit RtfRunsSink(std::vector<orvia::RtfTextRun>* runs) : m_runs(runs)
    {
        m_font = orvia::engine2d::DefaultLogFont();
        // The reader's default size: 12 points at 96 pixels per inch.
        m_font.lfHeight = -16;
    }

    HRESULT OnParagraph(int32_t alignment) override
    {
        if (!m_runs->empty() && m_runs->back().alignment == orvia::kRtfAlignNone)
            m_runs->back().alignment = alignment;
        return orvia::S_OK;
    }
    HRESULT GetCharFormat(int32_t fontNumber, LOGFONTA* format) override
    {
        if (!format || fontNumber != -1)
            return orvia::E_FAIL;
        *format = m_font;
        return orvia::S_OK;
    }
    HRESULT GetFontByName(const char* /*faceName*/, LOGFONTA* /*format*/) override { return orvia::E_FAIL; }
    HRESULT SetCharFormat(const LOGFONTA* format) override
    {
        if (format)
            m_font = *format;
        return orvia::S_OK;
    }
    HRESULT GetColor(int32_t slot, int32_t index, uint32_t* colour) override
    {
        if (!colour || index != -1 || slot < 0 || slot >= orvia::kRtfColorSlotCount)
            return orvia::E_FAIL;
        *colour = m_colours[slot];
        return orvia::S_OK;
    }
    HRESULT SetColor(int32_t slot, uint32_t colour) override
    {
        if (slot < 0 || slot >= orvia::kRtfColorSlotCount)
            return orvia::E_INVALIDARG;
        m_colours[slot] = colour;
        return orvia::S_OK;
    }
    HRESULT AddText(const char16_t* text) override
    {
        if (!text || !*text)
            return orvia::S_OK;
        const orvia::CharFormat2A format = CurrentFormat();
        // Taken unit for unit: a decoder would read a leading U+FEFF or
        // U+FFFE (a Unicode control word may give either) as a byte-order mark, dropping
        // it or swapping the bytes of all that follows.
        const QString piece(reinterpret_cast<const QChar*>(text),
                            static_cast<qsizetype>(std::char_traits<char16_t>::length(text)));
        if (!m_runs->empty() && m_runs->back().format == format && m_runs->back().alignment == orvia::kRtfAlignNone) {
            m_runs->back().text += piece;
        } else {
            orvia::RtfTextRun run;
            run.text = piece;
            run.format = format;
            m_runs->push_back(std::move(run));
        }
        return orvia::S_OK;
    }
    // Timed and immediate events and embedded objects are refused: the
    // reader frees them.
    HRESULT QueueEvent(orvia::RtfEvent* /*event*/) override { return orvia::E_NOTIMPL; }
    HRESULT DoEvent(orvia::RtfEvent* /*event*/) override { return orvia::S_OK; }
    HRESULT InsertObject(const orvia::RtfObjectRecord* /*object*/) override { return orvia::S_OK; }

private:
    orvia::CharFormat2A CurrentFormat() const
    {
        orvia::CharFormat2A format;
        LogFontToCharFormat(m_font, &format);
        // Colours are 0xAABBGGRR; the format keeps 0x00BBGGRR.
        format.crTextColor = m_colours[orvia::kRtfColorText] & 0x00FFFFFFu;
        format.dwMask |= orvia::kCfmColor;
        return format;
    }

    std::vector<orvia::RtfTextRun>* m_runs;
    LOGFONTA m_font{};
    uint32_t m_colours[orvia::kRtfColorSlotCount] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu};
};

} // namespace

namespace orvia {

bool ReadRtfTextRuns(std::string_view rtf, std::vector<RtfTextRun>* runs)
{
    if (!runs)
        return false;
    runs->clear();
    if (rtf.empty())
        return true;
    RtfRunsSink sink(runs);
    if (sink.ParseRtf(rtf.data(), rtf.size()) != S_OK) {
        runs->clear();
        return false;
    }
    return true;
}

} // namespace orvia
