// C3DTemplate's justification passes: each line moved sideways by its
// horizontal justification, then the block moved by its vertical one; in
// deferred runs the layout moves first and the positions reach the nodes
// once per line (along) and once per block (across).

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextPara.h"

#include <limits>

namespace {

constexpr double kRejustifyNoExtent = std::numeric_limits<double>::max();

double Reached(double value)
{
    return (value == kRejustifyNoExtent || value == -kRejustifyNoExtent) ? 0.0 : value;
}

struct BlockExtent
{
    double minX = kRejustifyNoExtent, maxX = -kRejustifyNoExtent;
    double minY = kRejustifyNoExtent, maxY = -kRejustifyNoExtent;
};

BlockExtent Measure(const C3DTemplateSubset& subset, bool deferred)
{
    BlockExtent e;
    subset.CalculateExtents(&e.minX, &e.maxX, &e.minY, &e.maxY, deferred, true, true);
    return e;
}

void CommitAcross(C3DTemplateSubset& subset, bool vertical)
{
    if (vertical)
        subset.CommitX();
    else
        subset.CommitY();
}

} // namespace

double C3DTemplate::RejustifyX(int32_t firstLine, int32_t lastLine, bool deferred, C3DTemplateSubset* lastLineGlyphs)
{
    if (!m_pPara)
        return 0.0;
    if (lastLine < 0)
        lastLine = m_pPara->GetLineCount() - 1;
    const bool vertical = IsVerticalText();
    double lastOffset = 0.0;
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        C3DTemplateSubset own(this);
        C3DTemplateSubset* glyphs = &own;
        if (line == lastLine && lastLineGlyphs)
            glyphs = lastLineGlyphs;
        else
            own.AddLine(line);
        double offsetX = 0.0, offsetY = 0.0;
        if (!glyphs->Justify(deferred, &offsetX, &offsetY)) {
            CLogger::Instance().Log(3, "TextOps", "RejustifyX nooping deferred=%d\n", deferred ? 1 : 0);
        } else {
            lastOffset = vertical ? offsetY : offsetX;
            // The frame's clip planes follow the first line.
            if (line == 0 && lastOffset != 0.0) {
                const std::array<double, 3>& origin = m_editor.GetOrigin();
                m_editor.SetOrigin(origin[0] + (vertical ? 0.0 : lastOffset), origin[1] + (vertical ? lastOffset : 0.0),
                                   origin[2]);
            }
        }
        if (deferred) {
            if (vertical)
                glyphs->CommitY();
            else
                glyphs->CommitX();
        }
    }
    return lastOffset;
}

double C3DTemplate::RejustifyY(int32_t firstLine, int32_t lastLine, bool deferred)
{
    if (!m_pPara)
        return 0.0;
    const bool vertical = IsVerticalText();
    C3DTemplateSubset block(this);
    block.AddAllLines();
    const BlockExtent all = Measure(block, deferred);
    // Across the lines: Y, or X read leftward for vertical text.
    const double low = vertical ? Reached(all.maxX) : Reached(all.minY);
    const double high = vertical ? Reached(all.minX) : Reached(all.maxY);
    double offset = 0.0;
    switch (orvia::justify::Vertical(m_nJustification)) {
    case orvia::justify::kTop: offset = -high; break;
    case orvia::justify::kMiddle: offset = -(low + high) / 2.0; break;
    case orvia::justify::kBottom: offset = -low; break;
    case orvia::justify::kFirstLine: {
        C3DTemplateSubset first(this);
        first.AddLine(0);
        const BlockExtent line0 = Measure(first, deferred);
        offset = -(vertical ? Reached(line0.minX) : Reached(line0.minY));
        break;
    }
    default: {
        CLogger::Instance().Log(3, "TextOps", "RejustifyY nooping, bDeferred=%d\n", deferred ? 1 : 0);
        if (deferred) {
            C3DTemplateSubset committed(this);
            committed.AddLines(firstLine, lastLine);
            CommitAcross(committed, vertical);
        }
        return 0.0;
    }
    }
    if (deferred)
        block.OffsetPositions(vertical ? offset : 0.0, vertical ? 0.0 : offset, 0.0);
    else
        block.MoveBy(vertical ? offset : 0.0, vertical ? 0.0 : offset, 0.0, false);
    // Where the lines ended moves with them: a later pass starts from there.
    if (offset != 0.0) {
        for (auto& end : m_text->lineEnds)
            end.second += offset;
    }
    if (deferred) {
        if (offset == 0.0) {
            C3DTemplateSubset committed(this);
            committed.AddLines(firstLine, lastLine);
            CommitAcross(committed, vertical);
        } else {
            CommitAcross(block, vertical);
        }
    }
    const std::array<double, 3>& origin = m_editor.GetOrigin();
    if (vertical)
        m_editor.SetOrigin(offset, origin[1], origin[2]);
    else
        m_editor.SetOrigin(origin[0], offset, origin[2]);
    return offset;
}
