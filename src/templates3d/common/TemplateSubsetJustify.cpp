// C3DTemplateSubset filled from its owner's text, and justified: the offset
// that the owner's horizontal justification asks of a line, applied to the
// layout alone (deferred) or to the glyphs and their nodes.

#include "templates3d/common/TemplateSubset.h"

#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "text/richtext/RichTextRun.h"

#include <limits>

namespace {

constexpr double kJustifyNoExtent = std::numeric_limits<double>::max();

// An extent bound that nothing reached counts as 0.
double Bound(double value)
{
    return (value == kJustifyNoExtent || value == -kJustifyNoExtent) ? 0.0 : value;
}

} // namespace

bool C3DTemplateSubset::AddLine(int32_t lineIndex)
{
    CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    CRichTextLine* line = text ? text->GetLine(lineIndex) : nullptr;
    if (!line)
        return false;
    bool whole = true;
    for (CRichTextRun& run : line->Runs()) {
        for (int32_t g = 0; g < run.GetGlyphCount(); ++g)
            whole = Add(run.GetGlyph(g)) && whole;
    }
    return whole;
}

bool C3DTemplateSubset::AddLines(int32_t first, int32_t last)
{
    CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    if (!text)
        return false;
    if (last < 0)
        last = text->GetLineCount() - 1;
    bool whole = true;
    for (int32_t line = first; line <= last; ++line)
        whole = AddLine(line) && whole;
    return whole;
}

bool C3DTemplateSubset::AddAllLines()
{
    CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    if (!text)
        return false;
    bool whole = true;
    for (int32_t line = 0; line < text->GetLineCount(); ++line) {
        if (text->GetLine(line)->GetCharCount() > 0)
            whole = AddLine(line) && whole;
    }
    return whole;
}

bool C3DTemplateSubset::GetJustifyOffset(bool deferred, double* offsetX, double* offsetY) const
{
    double minX = kJustifyNoExtent, maxX = -kJustifyNoExtent, minY = kJustifyNoExtent, maxY = -kJustifyNoExtent;
    if (!CalculateExtents(&minX, &maxX, &minY, &maxY, deferred, true, true))
        return false;
    const bool vertical = m_owner->IsVerticalText();
    // Along the line: X, or Y read downward for vertical text.
    const double low = vertical ? Bound(maxY) : Bound(minX);
    const double high = vertical ? Bound(minY) : Bound(maxX);
    double along = 0.0;
    switch (orvia::justify::Horizontal(m_owner->GetJustification())) {
    case orvia::justify::kLeft: along = -low; break;
    case orvia::justify::kCentre: along = -(low + high) / 2.0; break;
    case orvia::justify::kRight: along = -high; break;
    default: return false;
    }
    *offsetX = vertical ? 0.0 : along;
    *offsetY = vertical ? along : 0.0;
    return true;
}

bool C3DTemplateSubset::Justify(bool deferred, double* offsetX, double* offsetY)
{
    double x = 0.0, y = 0.0;
    if (!GetJustifyOffset(deferred, &x, &y))
        return false;
    if (offsetX)
        *offsetX = x;
    if (offsetY)
        *offsetY = y;
    // A line already in place (offset 0) reports that nothing moved.
    if (deferred)
        return OffsetPositions(x, y, 0.0);
    return MoveBy(x, y, 0.0, false);
}
