#include "TextTestSupport.h"

#include "text/fonts/FontFace.h"

#include <algorithm>

namespace orvia::test {

CharFormat2A FormatOf(const char* face, int points)
{
    CharFormat2A format = DefaultCharFormat();
    format.SetFaceName(face);
    format.yHeight = points * 20;
    return format;
}

CGlyphFontCache& LayoutCache()
{
    static CGlyphFontCache* cache = new CGlyphFontCache(CGlyphFontCache::kDefaultByteBudget, [](const std::string&) {});
    return *cache;
}

bool HaveFontFor(char32_t codepoint)
{
    return LayoutCache().GetFallbackFont(FontRequest{kDefaultFontFamily, 400, false}, codepoint) != nullptr;
}

QString VisualText(const CRichTextPara& para, int32_t lineIndex)
{
    const CRichTextLine* line = para.GetLine(lineIndex);
    QString text;
    if (!line)
        return text;
    for (const int32_t r : line->GetVisualOrder()) {
        const CRichTextRun* run = line->GetRun(r);
        QString part;
        for (int32_t i = 0; i < run->GetCharCount(); ++i)
            part.append(QChar(run->GetCharAt(i)->GetCode()));
        if (run->IsRightToLeft())
            std::reverse(part.begin(), part.end());
        text.append(part);
    }
    return text;
}

std::vector<QString> LineTexts(const CRichTextPara& para)
{
    std::vector<QString> lines;
    const QString text = para.GetText();
    for (int32_t i = 0; i < para.GetLineCount(); ++i) {
        const CRichTextLine* line = para.GetLine(i);
        lines.push_back(text.mid(line->GetFirstCharIndex(), line->GetCharCount()));
    }
    return lines;
}

} // namespace orvia::test
