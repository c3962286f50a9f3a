// C3DTemplate: the search of its text, character by character. The soft
// line breaks of the wrap are not part of the text the operator typed: they
// are passed over, inside a match as well. An embedded object stands for
// the character 2, so no typed text matches it.

#include "templates3d/template/Template3D.h"

#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <QChar>

#include <algorithm>

namespace {

// The character an embedded object stands for in a search.
constexpr char16_t kObjectCharacter = 2;

bool IsWrapBreak(const CRichTextChar& c)
{
    return c.GetCode() == CRichTextChar::kSoftLineBreak && !c.IsEmbeddedObject();
}

bool IsWordCharacter(const CRichTextChar& c)
{
    return !c.IsEmbeddedObject() && QChar(c.GetCode()).isLetterOrNumber();
}

bool BoundaryAt(const CRichTextPara& para, int32_t index)
{
    const CRichTextChar* at = para.GetChar(index);
    const CRichTextChar* before = index > 0 ? para.GetChar(index - 1) : nullptr;
    if (!at || !before)
        return true;
    if (at->IsEmbeddedObject())
        return true;
    if (at->GetCode() == CRichTextChar::kParagraphEnd)
        return !before->IsEmbeddedObject();
    if (!IsWordCharacter(*at))
        return true;
    return !IsWordCharacter(*before);
}

int32_t NextBoundary(const CRichTextPara& para, int32_t index)
{
    const int32_t count = para.GetCharCount();
    for (int32_t at = std::max(0, index + 1); at < count; ++at) {
        if (BoundaryAt(para, at))
            return at;
    }
    return count;
}

// The next position at or after `index` that is not a wrap break.
int32_t SkipWrapBreaks(const CRichTextPara& para, int32_t index, int32_t end)
{
    while (index < end && IsWrapBreak(*para.GetChar(index)))
        ++index;
    return index;
}

bool SameCharacter(char16_t a, char16_t b, bool matchCase)
{
    if (a == b)
        return true;
    return !matchCase && QChar(a).toCaseFolded() == QChar(b).toCaseFolded();
}

// The end of a match of `text` from `at` (exclusive), or -1.
int32_t MatchAt(const CRichTextPara& para, int32_t at, int32_t end, const QString& text, bool matchCase)
{
    int32_t position = at;
    for (const QChar wanted : text) {
        position = SkipWrapBreaks(para, position, end);
        if (position >= end)
            return -1;
        const CRichTextChar& c = *para.GetChar(position);
        const char16_t have = c.IsEmbeddedObject() ? kObjectCharacter : c.GetCode();
        if (!SameCharacter(have, wanted.unicode(), matchCase))
            return -1;
        ++position;
    }
    return position;
}

} // namespace

int32_t C3DTemplate::FindText(uint32_t flags, FindRecord& record) const
{
    record.matchStart = -1;
    record.matchEnd = -1;
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara || record.text.isEmpty())
        return -1;
    const CRichTextPara& para = *m_pPara;
    const int32_t count = para.GetCharCount();
    const int32_t end = record.end < 0 || record.end > count ? count : record.end;
    const bool wholeWords = (flags & kFindWholeWord) != 0;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    int32_t at = std::clamp(record.start, 0, end);
    if (wholeWords && !BoundaryAt(para, at))
        at = NextBoundary(para, at);
    while (true) {
        at = SkipWrapBreaks(para, at, end);
        if (at >= end)
            return -1;
        const int32_t stop = MatchAt(para, at, end, record.text, matchCase);
        // A whole word also ends at a boundary: "cat" is not found in "catalog".
        if (stop >= 0 && (!wholeWords || BoundaryAt(para, stop))) {
            record.matchStart = at;
            record.matchEnd = stop;
            return at;
        }
        at = wholeWords ? NextBoundary(para, at) : at + 1;
    }
}
