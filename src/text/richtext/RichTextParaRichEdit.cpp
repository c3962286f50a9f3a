// CRichTextPara: the exchange of text and formats with a rich-edit field.

#include "text/ports/RichEditControl.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>

namespace {

// Characters [start, end) of one format and kind, as a field shows them.
struct Span
{
    int32_t start;
    int32_t end;
    uint16_t format;
};

std::vector<Span> SpansOf(const CRichTextPara& para, int32_t count)
{
    std::vector<Span> spans;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t format = para.GetChar(i)->GetFormatIndex();
        if (spans.empty() || spans.back().format != format)
            spans.push_back({i, i + 1, format});
        else
            spans.back().end = i + 1;
    }
    return spans;
}

} // namespace

bool CRichTextPara::FillRichEdit(orvia::IRichEditControl* control, uint32_t options) const
{
    if (!control)
        return false;
    if (options & kFillReplaceAll) {
        control->SetSelection(0, -1);
        control->ReplaceSelection(QString());
    }
    int32_t origin = 0;
    int32_t selectionEnd = 0;
    control->GetSelection(&origin, &selectionEnd);
    control->ReplaceSelection(QString());   // the text goes in place of the selection

    for (const Span& span : SpansOf(*this, GetCharCount())) {
        QString text;
        text.reserve(span.end - span.start);
        for (int32_t i = span.start; i < span.end; ++i) {
            const CRichTextChar* c = GetChar(i);
            text.append(QChar(c->IsEmbeddedObject() ? kObjectReplacement : c->GetCode()));
        }
        const int32_t at = origin + span.start;
        control->SetSelection(at, at);
        control->ReplaceSelection(text);
        control->SetSelection(at, origin + span.end);
        control->SetSelectionCharFormat(GetFormat(span.format));
    }
    if (options & kFillParagraphFormat)
        control->SetParagraphFormat(m_alignment, IsRightToLeft());

    const int32_t end = origin + GetCharCount();
    if (options & kFillReplaceAll) {
        const int32_t start = std::clamp(m_selStart, 0, GetCharCount());
        const int32_t stop = std::clamp(m_selEnd < 0 ? GetCharCount() : m_selEnd, start, GetCharCount());
        control->SetSelection(start, stop);
    } else {
        control->SetSelection(end, end);
    }
    return true;
}

bool CRichTextPara::ReadFromRichEdit(const orvia::IRichEditControl* control)
{
    if (!control)
        return false;
    const int32_t length = control->GetTextLength();
    if (length < 0 || static_cast<uint64_t>(length) > kMaxStoredChars)
        return false;
    const QString text = control->GetText(0, length).left(length);
    const int32_t count = static_cast<int32_t>(text.size());

    DiscardLayout();
    m_chars.clear();
    int32_t start = 0;
    while (start < count) {
        const orvia::CharFormat2A format = control->GetCharFormat(start);
        int32_t end = start + 1;
        while (end < count && control->GetCharFormat(end) == format)
            ++end;
        // A surrogate pair stays in one piece (its halves share a format).
        if (end < count && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
            ++end;
        int32_t piece = start;
        for (int32_t i = start; i <= end; ++i) {
            if (i < end && text.at(i).unicode() != kObjectReplacement)
                continue;
            const int32_t at = GetCharCount();
            InsertText(at, text.mid(piece, i - piece), format);
            if (i < end) {
                InsertUnits(GetCharCount(), QString(QChar(CRichTextChar::kSoftLineBreak)), FormatIndexOf(format),
                            CRichTextChar::kPicture);
            }
            piece = i + 1;
        }
        start = end;
    }

    uint16_t alignment = kAlignLeft;
    bool rightToLeft = false;
    control->GetParagraphFormat(&alignment, &rightToLeft);
    SetAlignment(alignment);
    SetRightToLeft(rightToLeft);
    int32_t selStart = 0;
    int32_t selEnd = 0;
    control->GetSelection(&selStart, &selEnd);
    SetSelection(std::clamp(selStart, 0, GetCharCount()),
                 std::clamp(selEnd < 0 ? GetCharCount() : selEnd, 0, GetCharCount()));
    return true;
}

bool CRichTextPara::WriteToRichEdit(orvia::IRichEditControl* control, uint32_t flags) const
{
    if (!control)
        return false;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    control->GetSelection(&selStart, &selEnd);
    if (flags & kWriteCharFormats) {
        const int32_t count = std::min(GetCharCount(), std::max(control->GetTextLength(), 0));
        for (const Span& span : SpansOf(*this, count)) {
            control->SetSelection(span.start, span.end);
            control->SetSelectionCharFormat(GetFormat(span.format));
        }
    }
    if (flags & kWriteParagraphFormat)
        control->SetParagraphFormat(m_alignment, IsRightToLeft());
    control->SetSelection(selStart, selEnd);
    return true;
}
