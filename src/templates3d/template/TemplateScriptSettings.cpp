// C3DTemplate: the layout settings an automation client changes as a whole:
// the frame's size in pixels, the frame fitted to the text again, capitals,
// the homogeneous glyph buffers, overlap correction, tiling, the typing
// direction and the paragraph's keyboard layout.

#include "templates3d/template/Template3D.h"

#include "templates3d/template/JustificationWord.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace {


} // namespace

void C3DTemplate::GetBoxSize(double* width, double* height) const
{
    *width = 0.0;
    *height = 0.0;
    if (!GetJustifyClip())
        return;
    const double pixelsX = GetScreenScale(false, false);
    const double pixelsY = GetScreenScale(true, false);
    const std::array<double, 4>& box = m_editor.GetBox();   // left, right, top, bottom
    double w = std::fabs(box[1] - box[0]) * pixelsX;
    double h = std::fabs(box[2] - box[3]) * pixelsY;
    if (IsVerticalTyping())
        std::swap(w, h);
    *width = w;
    *height = h;
}

void C3DTemplate::SetBoxSize(double width, double height)
{
    if (IsVerticalTyping())
        std::swap(width, height);
    const double pixelsX = GetScreenScale(false, false);
    const double pixelsY = GetScreenScale(true, false);
    const std::array<double, 4> box = m_editor.GetBox();
    double left = box[0], right = box[1], top = box[2], bottom = box[3];
    const auto limit = [](double size) {
        return std::clamp(size, C3DTemplateEditor::kMinEdgeDistance, C3DTemplateEditor::kMaxEdgeDistance);
    };
    const int32_t word = m_nJustification;
    if (width > 0.0 && pixelsX > 0.0) {
        const double size = limit(width / pixelsX);
        const int32_t place = orvia::justify::Horizontal(word);
        if (place == orvia::justify::kRight) {
            left = right - size;   // the box ends at its right edge
        } else if (place == orvia::justify::kCentre) {
            const double centre = (left + right) / 2.0;
            left = centre - size / 2.0;
            right = centre + size / 2.0;
        } else {
            right = left + size;
        }
    }
    if (height > 0.0 && pixelsY > 0.0) {
        const double size = limit(height / pixelsY);
        const int32_t place = orvia::justify::Vertical(word);
        if (place == orvia::justify::kMiddle) {
            const double centre = (top + bottom) / 2.0;
            top = centre + size / 2.0;
            bottom = centre - size / 2.0;
        } else if (place == orvia::justify::kBottom) {
            top = bottom + size;   // the box sits on its lower edge
        } else {
            bottom = top - size;   // the box hangs from its upper edge
        }
    }
    m_editor.SetFrameEdges(&left, &right, &top, &bottom, true, true, word);
}

void C3DTemplate::ResetClipBounds()
{
    UpdateBoundingBox();
    const std::array<float, 6>& extents = GetExtents();   // left, right, bottom, top
    double left = extents[0], right = extents[1], top = extents[3], bottom = extents[2];
    if (right - left > 0.0 && top - bottom > 0.0)
        m_editor.SetFrameEdges(&left, &right, &top, &bottom, true, true, m_nJustification);
    Rewrap(false);
    RefreshGlyphBuffers();
}

bool C3DTemplate::DragFrameHandle(int32_t handle, const std::array<double, 4>& from, double dx, double dy)
{
    if (handle < static_cast<int32_t>(kFramePieceBottomLeft) || handle > static_cast<int32_t>(kFramePieceLeft))
        return false;
    const auto piece = static_cast<uint32_t>(handle);
    const bool movesLeft = piece == kFramePieceTopLeft || piece == kFramePieceLeft || piece == kFramePieceBottomLeft;
    const bool movesRight = piece == kFramePieceTopRight || piece == kFramePieceRight || piece == kFramePieceBottomRight;
    const bool movesTop = piece == kFramePieceTopLeft || piece == kFramePieceTop || piece == kFramePieceTopRight;
    const bool movesBottom =
        piece == kFramePieceBottomLeft || piece == kFramePieceBottom || piece == kFramePieceBottomRight;
    // The edges go back to the box at the press first, so that a mirrored
    // axis measures from there too.
    m_editor.SetBox(from[0], from[1], from[2], from[3]);
    const double left = from[0] + dx;
    const double right = from[1] + dx;
    const double top = from[2] + dy;
    const double bottom = from[3] + dy;
    m_editor.SetFrameEdges(movesLeft ? &left : nullptr, movesRight ? &right : nullptr, movesTop ? &top : nullptr,
                           movesBottom ? &bottom : nullptr, true, true, m_nJustification);
    if (m_bWordWrap)
        Rewrap(false);
    RefreshGlyphBuffers();
    return true;
}

const std::array<double, 4>& C3DTemplate::GetFrameBox() const
{
    return m_editor.GetBox();
}

void C3DTemplate::SetFrameBox(const std::array<double, 4>& box)
{
    m_editor.SetBox(box[0], box[1], box[2], box[3]);
    if (m_bWordWrap)
        Rewrap(false);
    RefreshGlyphBuffers();
}

void C3DTemplate::SetAllCaps(bool on)
{
    SetFlag(kAllCaps, on);
    if (!on)
        return;
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return;
        fresh = std::make_unique<CRichTextPara>(*m_pPara);
    }
    bool changed = false;
    for (int32_t i = 0; i < fresh->GetCharCount(); ++i) {
        CRichTextChar* c = fresh->GetChar(i);
        const char16_t upper = QChar(c->GetCode()).toUpper().unicode();
        if (upper != c->GetCode()) {
            c->SetCode(upper);
            changed = true;
        }
    }
    if (changed)
        RelayoutNow(std::move(fresh));
}

bool C3DTemplate::GetCorrectForOverlap() const
{
    const std::array<float, 6>& extents = GetExtents();
    return TestFlag(kEdgeRendering) && extents[4] == extents[5];
}

int32_t C3DTemplate::GetRowCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_pPara ? m_pPara->GetLineCount() : 0;
}

void C3DTemplate::SetVerticalTyping(bool on)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara || m_pPara->IsVertical() == on)
            return;
        fresh = std::make_unique<CRichTextPara>(*m_pPara);
    }
    fresh->SetVertical(on);
    RelayoutNow(std::move(fresh));
}

void C3DTemplate::SetDefaultKeyboardLayout(uint32_t layout)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (m_pPara)
        m_pPara->SetKeyboardLayout(layout);
}

uint32_t C3DTemplate::GetDefaultKeyboardLayout() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_pPara ? m_pPara->GetKeyboardLayout() : 0;
}

void C3DTemplate::SetInputLanguage(uint32_t layout, uint32_t previous)
{
    SetDefaultKeyboardLayout(layout);
    m_previousKeyboardLayout = previous;
}
