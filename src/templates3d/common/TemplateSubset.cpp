#include "templates3d/common/TemplateSubset.h"

#include "text/richtext/RichTextGlyph.h"

#include <algorithm>

bool C3DTemplateSubset::Add(CRichTextGlyph* glyph)
{
    if (!glyph)
        return false;
    push_back(glyph);
    return true;
}

bool C3DTemplateSubset::Clear()
{
    clear();
    return true;
}

bool C3DTemplateSubset::TruncateAt(const CRichTextGlyph* glyph)
{
    const auto found = std::find(begin(), end(), glyph);
    if (found == end())
        return false;
    erase(found, end());
    return true;
}

bool C3DTemplateSubset::TruncateAtRun(const CRichTextRun* run)
{
    const auto found = std::find_if(begin(), end(), [run](const CRichTextGlyph* glyph) {
        return glyph && glyph->GetRun() == run;
    });
    if (found == end())
        return false;
    erase(found, end());
    return true;
}
