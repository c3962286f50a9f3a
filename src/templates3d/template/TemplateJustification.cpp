// C3DTemplate: its justification word, its reading direction and its
// animation mode.

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "templates3d/template/JustificationWord.h"
#include "text/richtext/RichTextPara.h"

#include <memory>

namespace {

using namespace orvia::justify;

constexpr int32_t kModeCount = 4;

// The paragraph alignment that draws a horizontal justification.
uint16_t AlignmentOf(int32_t horizontal)
{
    switch (horizontal) {
    case kLeft:
        return CRichTextPara::kAlignLeft;
    case kRight:
        return CRichTextPara::kAlignRight;
    case kCentre:
        return CRichTextPara::kAlignCenter;
    default:
        return 0;
    }
}

} // namespace

void C3DTemplate::SetJustification(int32_t word, bool noRefresh)
{
    const int32_t horizontal = Horizontal(m_nJustification);
    const int32_t vertical = Vertical(m_nJustification);
    int32_t next = m_nJustification;
    if (IsHorizontal(word))
        next = Word(word, IsVertical(vertical) ? vertical : kFirstLine);
    else if (IsVertical(word))
        next = Word(IsHorizontal(horizontal) ? horizontal : kLeft, word);
    else if (IsHorizontal(Horizontal(word)) && IsVertical(Vertical(word)))
        next = word;
    if (next == m_nJustification)
        return;
    CLogger::Instance().Log(1, "TextOps", "JustifyKOVA X=%d Y=%d", Horizontal(next), Vertical(next));
    MoveToJustification(next);
    SetParaAlignment(AlignmentOf(Horizontal(next)));
    if (!noRefresh)
        UpdateLayout();
}

void C3DTemplate::MoveToJustification(int32_t word)
{
    const bool toFirstLine = Vertical(word) == kFirstLine && Vertical(m_nJustification) != kFirstLine;
    m_nJustification = word;
    // The laid-out lines and block move to the new justification at once.
    RejustifyX(0, -1, false);
    RejustifyY(0, -1, false);
    m_editor.SetJustification(word, false);
    // A frame re-anchored on the first line starts at its top and keeps its height.
    if (toFirstLine && m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut) != 0)
        AlignFrameTopWithFirstLine(true);
}

void C3DTemplate::SetParaAlignment(uint16_t alignment)
{
    if (!m_pPara)
        return;
    // A new alignment drops the paragraph's layout, and with it the glyphs
    // that the character nodes point at: a laid-out text is laid out again
    // with the new alignment, its nodes carried over glyph by glyph.
    if (!m_pPara->IsLaidOut() || m_pPara->GetAlignment() == alignment) {
        m_pPara->SetAlignment(alignment);
        return;
    }
    auto realigned = std::make_unique<CRichTextPara>(*m_pPara);
    realigned->SetAlignment(alignment);
    RelayoutText(std::move(realigned));
}

bool C3DTemplate::GetRTLMode() const
{
    return m_pPara && m_pPara->IsRightToLeft();
}

void C3DTemplate::SetRTLMode(bool on)
{
    if (!m_pPara || on == GetRTLMode())
        return;
    m_pPara->SetRightToLeft(on);
    const int32_t horizontal = Horizontal(m_nJustification);
    const int32_t mirrored = horizontal == kLeft ? kRight : horizontal == kRight ? kLeft : horizontal;
    m_nJustification = Word(mirrored, Vertical(m_nJustification));
    m_pPara->SetAlignment(AlignmentOf(mirrored));
    m_editor.SetJustification(m_nJustification, false);
    RelayoutText();
    CommitNodeChanges();
}

void C3DTemplate::SetAnimationMode(int32_t mode)
{
    if (mode < 0 || mode >= kModeCount || mode == m_editor.GetMode())
        return;
    if (mode != C3DTemplateEditor::kStatic)
        m_bDrawsThroughTextManager = true;
    m_editor.SetMode(mode);
}
