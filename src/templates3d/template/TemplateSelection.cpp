// C3DTemplate: the selection set of character nodes and the caret that
// selecting a range leaves. The set is what the surface property setters
// reach (TemplateSurfaceProperties.cpp); the paragraph's selection words
// are what the text edits read.

#include "templates3d/template/Template3D.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "core/lock/ScopedReadLock.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>

namespace {

// The red boxes around the selected runs: their line and their depth.
constexpr float kSelectionBoxLineWidth = 1.5f;
constexpr double kSelectionBoxDepth = -2.0;

// The character a node's primitive is, else null.
CCharacterPrimitive* SelectionCharacterOf(CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == orvia::ptype::Character3D ? static_cast<CCharacterPrimitive*>(primitive)
                                                                            : nullptr;
}

} // namespace

bool C3DTemplate::IsChildOfTemplate(const CNode* node) const
{
    return node && GetOwnerNode() && node->GetParent() == GetOwnerNode();
}

bool C3DTemplate::AddSelectedNode(CNode* node)
{
    if (m_text->keepSelection || !IsChildOfTemplate(node))
        return false;
    return m_selectedNodes.Insert(node->GetId(), node);
}

bool C3DTemplate::RemoveSelectedNode(CNode* node)
{
    if (m_text->keepSelection || !IsChildOfTemplate(node))
        return false;
    return m_selectedNodes.Erase(node->GetId());
}

bool C3DTemplate::IsNodeSelected(const CNode* node) const
{
    if (!node)
        return false;
    ScopedReadLock guard(m_selectedNodes);
    return guard && m_selectedNodes.Holds(node);
}

bool C3DTemplate::ClearSelection()
{
    if (m_text->keepSelection)
        return false;
    m_selectedNodes.Clear();
    return true;
}

CNode* C3DTemplate::GetNextSelectedNode(const CNode* node) const
{
    ScopedReadLock guard(m_selectedNodes);
    if (!guard || (node && !m_selectedNodes.Holds(node)))
        return nullptr;
    return m_selectedNodes.Next(node);
}

void C3DTemplate::SetKeepSelection(bool keep)
{
    m_text->keepSelection = keep;
}

bool C3DTemplate::IsKeepingSelection() const
{
    return m_text->keepSelection;
}

void C3DTemplate::SetSelection(int32_t from, int32_t to)
{
    if (m_text->keepSelection)
        return;
    // A caret placed or a range chosen: the first key no longer erases.
    m_text->autoErasePending = false;
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    m_selectedNodes.Clear();
    if (!m_pPara)
        return;
    const int32_t count = m_pPara->GetCharCount();
    // 0 to -1 (or to one past the end) is the whole text, which the
    // paragraph marks by a selection end one past its characters.
    const bool whole = from == 0 && (to == -1 || to == count + 1);
    if (whole)
        to = count;
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    for (int32_t index = from; index < to; ++index) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (!c || c->IsBreakOrControl())
            continue;
        for (int32_t g = c->GetFirstGlyph(); g <= c->GetLastGlyph(); ++g) {
            const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
            if (glyph && glyph->GetNode() && !IsNodeSelected(glyph->GetNode()))
                AddSelectedNode(glyph->GetNode());
        }
    }
    const int32_t caret = std::max(0, std::min(count - 1, to - 1));
    if (m_pPara->GetChar(caret)) {
        if (to != 0)
            PlaceCaretAfterChar(caret);
        else
            PlaceCaretBeforeChar(caret);
    } else {
        SetCenter(0.0, 0.0, m_vCenter[2]);
        m_nCaretIndex = 0;
        m_text->caretLine = 0;
    }
    m_pPara->SetSelection(from, whole ? to + 1 : to);
}

void C3DTemplate::SelectRange(int32_t from, int32_t to)
{
    if (!m_text->keepSelection)
        SetSelection(from, to);
}

bool C3DTemplate::IsSelectionBreak(const CRichTextChar& c)
{
    return c.GetCode() == CRichTextChar::kParagraphEnd || c.GetCode() == CRichTextChar::kSoftLineBreak ||
           c.IsWhiteSpace();
}

void C3DTemplate::SyncSelectionFromNodes()
{
    if (!GetOwnerNode() || IsSelectionEmpty())
        return;
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return;
    const int32_t count = m_pPara->GetCharCount();
    // The character range the picked nodes cover: a character with one
    // glyph picked is picked whole.
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t index = 0; index < count; ++index) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (!c || !HasSelectedGlyph(*c))
            continue;
        if (first < 0)
            first = index;
        last = index;
    }
    if (first < 0)
        return;
    // Every character of the range joins the set but the breaks, which leave it.
    for (int32_t index = first; index <= last; ++index) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (!c)
            continue;
        const bool isBreak = IsSelectionBreak(*c);
        for (int32_t g = c->GetFirstGlyph(); g <= c->GetLastGlyph(); ++g) {
            const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
            CNode* node = glyph ? glyph->GetNode() : nullptr;
            if (!node)
                continue;
            if (isBreak)
                RemoveSelectedNode(node);
            else if (!IsNodeSelected(node))
                AddSelectedNode(node);
        }
    }
    // The caret after the range's last character (before it in right-to-left text).
    const CRichTextChar* end = m_pPara->GetChar(last);
    const CRichTextGlyph* lastGlyph = end ? m_pPara->GetGlyph(end->GetLastGlyph()) : nullptr;
    if (lastGlyph && lastGlyph->GetNode()) {
        m_nCaretIndex = last;
        if (lastGlyph->IsRightToLeft())
            PlaceCaretBeforeNode(lastGlyph->GetNode());
        else
            PlaceCaretAfterNode(lastGlyph->GetNode());
    }
    m_pPara->SetSelection(first, last + 1);
}

bool C3DTemplate::HasSelectedGlyph(const CRichTextChar& c) const
{
    for (int32_t g = c.GetFirstGlyph(); g <= c.GetLastGlyph(); ++g) {
        const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
        if (glyph && glyph->GetNode() && IsNodeSelected(glyph->GetNode()))
            return true;
    }
    return false;
}

bool C3DTemplate::SelectionReachesEnd() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return false;
    int32_t start = 0;
    int32_t end = 0;
    m_pPara->GetSelection(&start, &end);
    return end > start && end == m_pPara->GetCharCount() + 1;
}

bool C3DTemplate::PlaceCaretAtNode(CNode* node, bool after)
{
    CCharacterPrimitive* character = SelectionCharacterOf(node);
    if (!character)
        return false;
    CAnimationState* state = node->GetAnimationState(GetTemplateFrame(), 0, true);
    if (!state && after)
        state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    if (!state)
        return false;
    double x = state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false);
    double y = state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false);
    if (after) {
        // Past the character by its advance: along the line, or down the
        // column of vertical text.
        double along = 0.0;
        double across = 0.0;
        character->GetAdvance(&along, &across);
        if (m_pPara && m_pPara->IsVertical())
            y -= across;
        else
            x += along;
    }
    SetCenter(x, y, m_vCenter[2]);
    const CRichTextGlyph* glyph = character->GetGlyph();
    const CRichTextChar* c = glyph ? glyph->GetChar() : nullptr;
    m_text->caretLine = c ? c->GetLine() : 0;
    m_nCaretSide = after ? 1 : 0;
    return true;
}

bool C3DTemplate::PlaceCaretBeforeNode(CNode* node)
{
    return PlaceCaretAtNode(node, false);
}

bool C3DTemplate::PlaceCaretAfterNode(CNode* node)
{
    return PlaceCaretAtNode(node, true);
}

void C3DTemplate::PlaceCaretBeforeChar(int32_t index)
{
    const CRichTextChar* c = m_pPara && index >= 0 ? m_pPara->GetChar(index) : nullptr;
    if (!c) {
        PlaceCaretAtTextStart();
        return;
    }
    m_nCaretIndex = c->GetIndex();
    const CRichTextGlyph* first = m_pPara->GetGlyph(c->GetFirstGlyph());
    if (first) {
        // Right-to-left text starts on the character's far side.
        if (c->IsRightToLeft())
            PlaceCaretAfterNode(first->GetNode());
        else
            PlaceCaretBeforeNode(first->GetNode());
    }
    m_text->caretLine = c->GetLine();
}

void C3DTemplate::PlaceCaretAfterChar(int32_t index)
{
    const CRichTextChar* c = m_pPara && index >= 0 ? m_pPara->GetChar(index) : nullptr;
    if (!c) {
        PlaceCaretAtTextStart();
        return;
    }
    if (c->GetCode() != CRichTextChar::kParagraphEnd) {
        m_nCaretIndex = c->GetIndex();
        const CRichTextGlyph* last = m_pPara->GetGlyph(c->GetLastGlyph());
        if (last) {
            if (c->IsRightToLeft())
                PlaceCaretBeforeNode(last->GetNode());
            else
                PlaceCaretAfterNode(last->GetNode());
        }
        m_text->caretLine = c->GetLine();
        return;
    }
    // After a paragraph end the caret starts the next line; a break that
    // ends the text keeps it where it is.
    const int32_t next = c->GetLine() + 1;
    if (next >= m_pPara->GetLineCount())
        return;
    const CRichTextChar* firstOfNext = index + 1 < m_pPara->GetCharCount() ? m_pPara->GetChar(index + 1) : nullptr;
    m_nCaretIndex = index + 1;
    if (firstOfNext && firstOfNext->GetLine() == next) {
        PlaceCaretBeforeChar(index + 1);
        return;
    }
    m_text->caretLine = next;
}

void C3DTemplate::PlaceCaretAtTextStart()
{
    m_nCaretIndex = 0;
    m_nCaretSide = 0;
    const bool vertical = m_pPara && m_pPara->IsVertical();
    SetCenter(vertical ? m_vCenter[0] : 0.0, vertical ? 0.0 : m_vCenter[1], m_vCenter[2]);
    m_text->caretLine = 0;
}

bool C3DTemplate::SelectionLineBaseline(int32_t line, double* baseline) const
{
    // The line's first glyph node stands on the baseline at its start frame.
    const CRichTextLine* l = m_pPara ? m_pPara->GetLine(line) : nullptr;
    if (!l)
        return false;
    for (int32_t index = l->GetFirstCharIndex(); index < l->GetFirstCharIndex() + l->GetCharCount(); ++index) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        const CRichTextGlyph* glyph = c ? m_pPara->GetGlyph(c->GetFirstGlyph()) : nullptr;
        CNode* node = glyph ? glyph->GetNode() : nullptr;
        CAnimationState* state = node ? node->GetAnimationState(node->GetStartFrame(), 0, true) : nullptr;
        if (!state)
            continue;
        const auto across = IsVerticalText() ? orvia::attr::XPosition : orvia::attr::YPosition;
        *baseline = state->GetAttribute(static_cast<int32_t>(across), false);
        return true;
    }
    return false;
}

void C3DTemplate::DrawSelectionBoxes(CGL& gl) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return;
    const int32_t count = m_pPara->GetCharCount();
    int32_t start = 0, end = 0;
    m_pPara->GetSelection(&start, &end);
    if (end == count + 1)
        --end;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    if (start >= end)
        return;
    const bool vertical = IsVerticalText();
    gl.LineWidth(kSelectionBoxLineWidth);
    gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
    const float z = static_cast<float>(kSelectionBoxDepth);
    const auto vertex = [&](double along, double across) {
        if (vertical)
            gl.Vertex3f(static_cast<float>(across), static_cast<float>(along), z);
        else
            gl.Vertex3f(static_cast<float>(along), static_cast<float>(across), z);
    };
    bool boxOpen = false;
    double low = 0.0, high = 0.0;
    for (int32_t index = start; index < end; ++index) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (!c)
            continue;
        double extents[4] = {};
        if (!c->IsLineBreak() && GetCharExtents(index, extents)) {
            // Along the line: x (left, right), or y (top, bottom) downwards.
            const double from = vertical ? std::min(extents[2], extents[3]) : extents[0];
            const double to = vertical ? std::max(extents[2], extents[3]) : extents[1];
            low = boxOpen ? std::min(low, from) : from;
            high = boxOpen ? std::max(high, to) : to;
            boxOpen = true;
        }
        // A box closes at the end of a run and at the last selected character.
        const CRichTextChar* following = index + 1 < end ? m_pPara->GetChar(index + 1) : nullptr;
        const CRichTextGlyph* glyph = m_pPara->GetGlyph(c->GetFirstGlyph());
        const CRichTextGlyph* nextGlyph = following ? m_pPara->GetGlyph(following->GetFirstGlyph()) : nullptr;
        const bool closes = !following || following->GetLine() != c->GetLine() || !glyph || !nextGlyph
            || glyph->GetRun() != nextGlyph->GetRun();
        if (!closes || !boxOpen)
            continue;
        boxOpen = false;
        double height = 0.0, ascent = 0.0, descent = 0.0, internalLeading = 0.0, externalLeading = 0.0;
        double baseline = 0.0;
        if (!GetLineMetricsByRuns(c->GetLine(), &height, &ascent, &descent, &internalLeading, &externalLeading)
            || !SelectionLineBaseline(c->GetLine(), &baseline))
            continue;
        const double bottom = baseline - descent;
        const double top = baseline + height;
        gl.Begin(GL_LINES);
        vertex(low, bottom);
        vertex(high, bottom);
        vertex(high, bottom);
        vertex(high, top);
        vertex(high, top);
        vertex(low, top);
        vertex(low, top);
        vertex(low, bottom);
        gl.End();
    }
}
