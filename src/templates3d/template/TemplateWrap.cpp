// C3DTemplate's wrap driver and size to fit: the fit scales measured from
// the text's box against the frame, word wrap that breaks every line that
// crosses the frame and starts again from the first line while the fit
// scale shrinks, and the entry points that lay the template out again after
// a change of its text or its fit and wrap settings.

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <utility>

namespace {

// The frame's margin and the smallest fit scale, single-precision values
// widened to double as the stored settings have them.
constexpr double kFitMargin = static_cast<double>(0.0001f);
constexpr double kFitFloor = static_cast<double>(0.001f);
// A wrap goes round at most this many times for lines the layout still
// finds too long, and starts again for a shrinking fit at most this many
// times: whatever the text and the frame, it ends.
constexpr int32_t kMaxWrapPasses = 8;
constexpr int32_t kMaxWrapRestarts = 64;

double FitRatio(double available, double extent)
{
    if (extent == 0.0)
        return 1.0;
    return std::clamp(available / extent, kFitFloor, 1.0);
}

} // namespace

// ---------------------------------------------------------------------------
// Size to fit

void C3DTemplate::RecalculateSizeToFitScale(bool refreshFrame)
{
    SetOverrideScale(1.0, 1.0);
    UpdateBoundingBox();
    const std::array<float, 6> box = GetExtents();
    CLogger::Instance().Log(1, "TextOps", "BEFORE RecalculateSizeToFitScale W=%f H=%f AR=%f XMax=%f, XMin=%f\n",
                            m_dFitScaleW, m_dFitScaleH, m_dFitScaleUniform, box[1], box[0]);
    if (!IsSizeToFit() || !GetJustifyClip()) {
        m_dFitScaleW = m_dFitScaleH = m_dFitScaleUniform = 1.0;
        if (refreshFrame)
            AlignFrameTopWithFirstLine(false);
        return;
    }
    if (!m_bSizeToFitWidth)
        m_dFitScaleW = m_dFitScaleUniform = 1.0;
    if (!m_bSizeToFitHeight)
        m_dFitScaleH = m_dFitScaleUniform = 1.0;

    const bool vertical = IsVerticalText();
    const std::array<double, 4>& frame = m_editor.GetBox();   // left, right, top, bottom
    const double frameWidth = frame[1] - frame[0];
    const double frameHeight = frame[2] - frame[3];
    const double extentX = static_cast<double>(box[1]) - box[0];
    const double extentY = static_cast<double>(box[3]) - box[2];
    const bool measureHeight = m_bSizeToFitHeight || (m_bWordWrap && m_bSizeToFitWidth);
    double sW = 1.0, sH = 1.0;
    if (m_bSizeToFitWidth)
        sW = FitRatio((vertical ? frameHeight : frameWidth) - kFitMargin, vertical ? extentY : extentX);
    if (measureHeight) {
        if (!vertical && m_bSizeToFitHeight && GetVerticalJustification() == orvia::justify::kFirstLine) {
            // Measured from the first line's baseline: the frame reaches at
            // least one line below it.
            double lineHeight = 0.0;
            GetLineMetricsByRuns(0, &lineHeight, nullptr, nullptr, nullptr, nullptr);
            double bottom = frame[3];
            const double oneLine = -lineHeight - kFitFloor;
            if (oneLine < bottom) {
                bottom = oneLine;
                m_editor.SetFrameEdges(nullptr, nullptr, nullptr, &bottom, false, false, m_nJustification);
            }
            sH = box[2] < bottom ? std::clamp(bottom / box[2], kFitFloor, 1.0) : 1.0;
        } else {
            sH = FitRatio(vertical ? frameWidth : frameHeight, vertical ? extentX : extentY);
        }
    }
    if (m_bSizeToFitWidth && sW < m_dSizeToFitMinimum) {
        sW = m_dSizeToFitMinimum;
        SetFlag(kSoftwareClipped, true);
    }
    if (measureHeight && sH < m_dSizeToFitMinimum) {
        sH = m_dSizeToFitMinimum;
        SetFlag(kSoftwareClipped, true);
    }
    if (m_bSizeToFitWidth && m_bSizeToFitHeight) {
        m_dFitScaleW = sW;
        m_dFitScaleH = sH;
        m_dFitScaleUniform = std::min(sW, sH);
    } else if (m_bSizeToFitWidth && m_bWordWrap) {
        m_dFitScaleW = std::min(sW, sH);
        m_dFitScaleH = 1.0;
        m_dFitScaleUniform = sH;
    } else {
        m_dFitScaleW = sW;
        m_dFitScaleH = sH;
        m_dFitScaleUniform = 1.0;
    }
    if (refreshFrame)
        AlignFrameTopWithFirstLine(false);
    CLogger::Instance().Log(1, "TextOps", "AFTER RecalculateSizeToFitScale %f %f %f\n", m_dFitScaleW, m_dFitScaleH,
                            m_dFitScaleUniform);
}

void C3DTemplate::AlignFrameTopWithFirstLine(bool keepHeight)
{
    if (!GetJustifyClip() || GetVerticalJustification() != orvia::justify::kFirstLine)
        return;
    double height = 0.0;
    if (!GetLineMetricsByRuns(0, &height, nullptr, nullptr, nullptr, nullptr) || height <= 0.0)
        return;
    if (m_bSizeToFitHeight)
        height *= GetSizeToFitScaleH();
    const bool vertical = IsVerticalText();
    const std::array<double, 4>& box = m_editor.GetBox();   // left, right, top, bottom
    const double top = height;
    const double extent = vertical ? box[1] - box[0] : box[2] - box[3];
    const double opposite = keepHeight ? top - extent : (vertical ? box[0] : box[3]);
    if (vertical)
        m_editor.SetFrameEdges(&opposite, &top, nullptr, nullptr, false, false, m_nJustification);
    else
        m_editor.SetFrameEdges(nullptr, nullptr, &top, &opposite, false, false, m_nJustification);
}

// ---------------------------------------------------------------------------
// Soft breaks

void C3DTemplate::InsertWrapBreaks(const std::vector<int32_t>& positions)
{
    if (!m_pPara || positions.empty())
        return;
    auto broken = std::make_unique<CRichTextPara>(*m_pPara, CRichTextPara::CopyLayout::None);
    int32_t selStart = 0, selEnd = 0;
    broken->GetSelection(&selStart, &selEnd);
    // Every break at once (each takes the format of the character it
    // follows, so that the line keeps its height): one at a time moved the
    // rest of the text at each break, and a long text broken into thousands
    // of lines took seconds.
    broken->InsertSoftBreaks(positions);
    // The characters' RTF offsets stay with their characters.
    ShiftCharOffsetsPastBreaks(positions);
    const auto movedBy = [&](int32_t index) {
        return static_cast<int32_t>(std::lower_bound(positions.begin(), positions.end(), index) - positions.begin());
    };
    broken->SetSelection(selStart + movedBy(selStart), selEnd + movedBy(selEnd));
    RelayoutText(std::move(broken), false);
}

namespace {

// A soft line break an earlier wrap pass put in (code 2 of kind text; an
// embedded picture or movie shares the code and is never a break).
bool IsWrapBreak(const CRichTextChar& c)
{
    return c.GetCode() == CRichTextChar::kSoftLineBreak && !c.IsEmbeddedObject();
}

} // namespace

std::pair<int32_t, int32_t> C3DTemplate::RemoveSoftBreaks(bool keepParagraph)
{
    std::pair<int32_t, int32_t> before{0, 0};
    if (!m_pPara)
        return before;
    int32_t from = 0;
    if (m_nWrapFromLine > 0) {
        if (const CRichTextLine* line = m_pPara->GetLine(m_nWrapFromLine))
            from = line->GetFirstCharIndex();
    }
    int32_t selStart = 0, selEnd = 0;
    m_pPara->GetSelection(&selStart, &selEnd);
    // The walk: every wrap break from the first character of the wrap line
    // on goes. A paragraph end right after a removed break closes the run
    // of breaks and stays where it is, in its own format: the break before
    // it was the wrap's, the paragraph end the operator's.
    std::vector<int32_t> breaks;
    for (int32_t i = from; i < m_pPara->GetCharCount(); ++i) {
        const CRichTextChar* c = m_pPara->GetChar(i);
        if (c && IsWrapBreak(*c))
            breaks.push_back(i);
    }
    if (breaks.empty())
        return before;
    for (const int32_t index : breaks) {
        if (index < selStart)
            ++before.first;
        if (index < selEnd)
            ++before.second;
    }
    const int32_t newStart = std::max(0, selStart - before.first);
    const int32_t newEnd = std::max(0, selEnd - before.second);
    if (keepParagraph) {
        // The paragraph itself loses its breaks and is laid out again in
        // the text model; its glyph nodes stay as they are.
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        for (auto index = breaks.rbegin(); index != breaks.rend(); ++index) {
            m_pPara->DeleteChars(*index, 1);
            ShiftCharOffsets(*index + 1, -1);
        }
        m_pPara->SetSelection(newStart, newEnd);
        m_pPara->Layout(0.0);
        return before;
    }
    // A break that leaves the text lets go of its glyph node (a break read
    // with the text has one), which would otherwise stay under the template
    // with no glyph.
    for (int32_t index : breaks)
        ReleaseCharNodes(*m_pPara, *m_pPara->GetChar(index));
    auto joined = std::make_unique<CRichTextPara>(*m_pPara, CRichTextPara::CopyLayout::None);
    for (auto index = breaks.rbegin(); index != breaks.rend(); ++index) {
        joined->DeleteChars(*index, 1);
        ShiftCharOffsets(*index + 1, -1);
    }
    joined->SetSelection(newStart, newEnd);
    RelayoutText(std::move(joined), false);
    return before;
}

// ---------------------------------------------------------------------------
// The wrap driver

C3DTemplate::HRESULT C3DTemplate::WrapLines(bool unwrapOnly)
{
    if (!m_pPara)
        return orvia::S_OK;
    const bool clip = GetJustifyClip();
    int32_t line = clip ? std::clamp(m_nWrapFromLine - 1, 0, std::max(0, m_pPara->GetLineCount() - 1)) : 0;
    m_nWrapFromLine = line;
    RemoveSoftBreaks();
    int32_t selStart = 0, selEnd = 0;
    m_pPara->GetSelection(&selStart, &selEnd);
    auto startAgain = [&] {
        m_nWrapFromLine = 0;
        RemoveSoftBreaks();
        m_pPara->SetSelection(selStart, selEnd);
        line = 0;
    };

    if (!clip || unwrapOnly) {
        LayoutLines(line, -1, nullptr);
    } else {
        double previous = GetWrapWidthScale();
        int32_t passes = 0, restarts = 0;
        for (;;) {
            // One pass breaks every line that crosses the frame and lays the
            // text out again; a line the layout still finds too long (none
            // as a rule) goes round once more.
            WrapBreak found;
            bool fits = false;
            while (!fits) {
                InsertWrapBreaks(FindWrapBreaks(line));
                fits = !LayoutLines(line, -1, &found);
                if (!fits) {
                    line = std::max(0, m_pPara->GetLineOfChar(found.overflowAt));
                    if (++passes > kMaxWrapPasses) {
                        CLogger::Instance().Log(3, "TextOps", "Wrap stopped after %d passes at line %d", kMaxWrapPasses,
                                                line);
                        LayoutLines(0, -1, nullptr);
                        fits = true;
                    }
                }
            }
            const double reached = GetWrapWidthScale();
            if (m_bRewrapping && m_bSizeToFitWidth && restarts < kMaxWrapRestarts) {
                // The fit of the lines so far: a smaller scale leaves room
                // for more on each line, so the wrap starts again.
                const int32_t lastLine = m_pPara->GetLineCount() - 1;
                RecalculateSizeToFitScale(true);
                const double now = GetWrapWidthScale();
                const bool shrank = now < previous && (m_bSizeToFitHeight || m_dFitScaleW > m_dFitScaleUniform);
                if (restarts == 0 && !shrank)
                    previous = now;
                if (shrank) {
                    previous = now;
                    ++restarts;
                    CLogger::Instance().Log(3, "TextOps", "**RESTARTING** at line %d, s2f=%f by %f\n", lastLine,
                                            m_dFitScaleW, m_dFitScaleH);
                    startAgain();
                    continue;
                }
            }
            if (!m_bRewrapping || !m_bSizeToFitWidth) {
                if (m_bRewrapOuter || !IsSizeToFit())
                    RecalculateSizeToFitScale(true);
                break;
            }
            RecalculateSizeToFitScale(true);
            if (GetWrapWidthScale() == reached)
                break;
            CLogger::Instance().Log(3, "TextOps", "**RESTARTING OUTER** at line %d, s2f=%f by %f\n", line, m_dFitScaleW,
                                    m_dFitScaleH);
            startAgain();
            m_vCenter = {0.0, 0.0, m_vCenter[2]};
            m_bRewrapping = false;
            m_bRewrapOuter = true;
        }
    }
    m_bRewrapOuter = false;
    m_nWrapFromLine = 0;
    CommitNodeChanges();
    return orvia::S_OK;
}

// ---------------------------------------------------------------------------
// Entry points

int32_t C3DTemplate::Rewrap(bool skipWrap)
{
    ResetSoftwareClipping(!m_bWordWrap);
    if (!m_bWordWrap) {
        if (IsSizeToFit())
            RecalculateSizeToFitScale(true);
    } else if (!skipWrap) {
        if (m_bSizeToFitWidth) {
            WrapLines(true);
            m_dFitScaleW = m_dFitScaleH = m_dFitScaleUniform = 1.0;
            SetOverrideScale(1.0, 1.0);
            m_bRewrapping = true;
        }
        m_nWrapFromLine = 0;
        WrapLines(false);
    } else {
        return 1;
    }
    m_bRewrapping = m_bRewrapOuter = false;
    m_nWrapLine = -1;
    ApplySoftwareClipping();
    return 1;
}

void C3DTemplate::RelayoutAfterText(BoxMeasure measure)
{
    ResetSoftwareClipping(!m_bWordWrap);
    const int32_t mode = m_editor.GetMode();
    const bool onAir = m_text->deferNodeRemoval;
    const bool unwrapped = !m_bWordWrap
        || (onAir && (mode == C3DTemplateEditor::kCrawl || (mode == C3DTemplateEditor::kRoll && !GetJustifyClip())));
    // An edit inside one line lays out that line alone.
    const int32_t edited = std::exchange(m_text->editedLine, -1);
    if (unwrapped) {
        if (edited >= 0 && m_pPara && m_pPara->GetLineCount() == m_text->editedLineCount)
            LayoutLines(edited, edited, nullptr);
        else
            LayoutLines(0, -1, nullptr);
        if (GetJustifyClip() && IsSizeToFit())
            RecalculateSizeToFitScale(!onAir);
    } else {
        m_dFitScaleW = m_dFitScaleH = m_dFitScaleUniform = 1.0;
        SetOverrideScale(1.0, 1.0);
        m_bRewrapping = true;
        m_nWrapFromLine = 0;
        WrapLines(false);
    }
    m_bRewrapping = m_bRewrapOuter = false;
    m_nWrapLine = -1;
    ApplySoftwareClipping();
    if (measure == BoxMeasure::kAtEnd)
        UpdateBoundingBox();
    else
        SetBoundingBoxDepth();
}

bool C3DTemplate::IsLayoutPending() const
{
    // Only a text this template laid out itself: the glyph nodes of a stored
    // template stay as they came.
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_text->laidOutOwnText && m_bInitialised && GetOwnerNode() && m_pPara && m_pPara->GetCharCount() > 0
        && !m_pPara->IsLaidOut();
}

void C3DTemplate::Relayout()
{
    if (!m_pPara)
        return;
    RelayoutNow(nullptr);
}

void C3DTemplate::RelayoutNow(std::unique_ptr<CRichTextPara> text)
{
    RelayoutText(std::move(text), false);
    CNode* own = GetOwnerNode();
    if (!own) {
        m_text->editedLine = -1;
        RefreshPlainText(); // no glyph nodes to place
        return;
    }
    // The nodes of the text's old layout draw no glyph now.
    for (CNode* child = own->GetNextChild(nullptr); child; child = own->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        // A 3D character is the one primitive of that type (no cast needed).
        if (primitive && primitive->GetTypeId() == orvia::ptype::Character3D
            && !static_cast<CCharacterPrimitive*>(primitive)->GetGlyph())
            m_pRemovedNodes->Nodes().push_back(child);
    }
    // The box is measured once, when the glyph buffers are refreshed: the
    // node commit and the tiling between read no box (the edge cache reads
    // its depth only).
    RelayoutAfterText(BoxMeasure::kByCaller);
    CommitNodeChanges();
    // The kept tiling follows the glyphs to their new places.
    ApplyTilingMode(m_nTilingMode);
    RefreshGlyphBuffers();
}

void C3DTemplate::SetWordWrap(bool on)
{
    m_bWordWrap = on;
    ResetSoftwareClipping(!on);
    if (on) {
        if (!GetJustifyClip())
            m_editor.SetOption(C3DTemplateEditor::kJustifyClip, 1);
        m_dFitScaleW = m_dFitScaleH = m_dFitScaleUniform = 1.0;
        SetOverrideScale(1.0, 1.0);
        m_bRewrapping = m_bSizeToFitWidth != 0;
        WrapLines(false);
    } else {
        WrapLines(true);
        RecalculateSizeToFitScale(true);
    }
    m_bRewrapping = m_bRewrapOuter = false;
    m_nWrapLine = -1;
    ApplySoftwareClipping();
    RefreshGlyphBuffers();
}

void C3DTemplate::SetMaxRows(int32_t rows)
{
    if (rows < 0 || rows == m_nMaxRows)
        return;
    m_nMaxRows = rows;
    SetFlag(kMaxRowsInForce, rows >= 1);
    if (!m_pPara)
        return;
    ResetSoftwareClipping(true);
    ApplySoftwareClipping();
    RefreshGlyphBuffers();
}

void C3DTemplate::SetSizeToFitMinimum(double minimum, bool relayout)
{
    if (minimum < 0.0 || minimum > 1.0 || minimum == m_dSizeToFitMinimum)
        return;
    m_dSizeToFitMinimum = minimum;
    SetFlag(kFitMinimumInForce, minimum > 0.0);
    if (!relayout)
        return;
    const double scale = m_bSizeToFitWidth ? m_dFitScaleW : m_dFitScaleH;
    const bool fitting = IsSizeToFit();
    const bool again = TestFlag(kSoftwareClipped) ? fitting && scale != minimum : fitting && scale < minimum;
    if (!again)
        return;
    ResetSoftwareClipping(true);
    UpdateLayout();
}

void C3DTemplate::SetJustifyClip(bool on)
{
    if (on || !m_bWordWrap) {
        const bool wasOn = GetJustifyClip();
        m_editor.SetOption(C3DTemplateEditor::kJustifyClip, on ? 1 : 0);
        if (wasOn && !on) {
            ResetSoftwareClipping(true);
            if (m_nMaxRows >= 1)
                ApplySoftwareClipping();
        }
    }
    if (!GetJustifyClip()) {
        m_bSizeToFitWidth = m_bSizeToFitHeight = 0;
        RecalculateSizeToFitScale(true);
    } else {
        Rewrap(false);
    }
    RefreshGlyphBuffers();
}
