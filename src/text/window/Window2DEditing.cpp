// CWindow2D: editing view support: scroll positions and ranges, text extents,
// hit tests of the editing frame, caret elements and line counts.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowView.h"
#include "text/window/GDIScroll.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace e2d = orvia::engine2d;

namespace {

// Scroll-bar codes.
enum ScrollCode : int32_t {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
    kEndScroll = 8,
    kSetPosition = 100,
};

int32_t RoundHalfAway(double value)
{
    const double rounded = value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// Even-odd test of a point against a polygon.
bool PolygonContains(const std::vector<e2d::Point32>& polygon, int32_t x, int32_t y)
{
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const e2d::Point32& a = polygon[i];
        const e2d::Point32& b = polygon[j];
        if ((a.y > y) != (b.y > y)) {
            const double cross = static_cast<double>(b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y) + a.x;
            if (x < cross)
                inside = !inside;
        }
    }
    return n >= 3 && inside;
}

// The scroll-bar widgets belong to the user-interface thread: other threads
// leave the bars alone (before start-up records that thread, every thread may).
bool MayTouchScrollBars()
{
    return !orvia::UiThread::IsInitialized() || orvia::UiThread::IsUiThread();
}

int64_t Saturated(int64_t value)
{
    return std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

} // namespace

// ---------------------------------------------------------------------------
// Decorations and the dynamic text path

// Whether the window shows its editing decorations (needs the view's
// settings: false until the canvas view tells the window).
bool CWindow2D::Data::ShowsEditDecorations() const
{
    const orvia::ISceneOutput* output = owner.GetFrameBuffer();
    if (output && owner.GetSceneGraph() && output->IsAnimating(*owner.GetSceneGraph()))
        return false;
    return decorationsShown && showScrollBars && owner.GetVisibleFlag();
}

bool CWindow2D::Data::UsesTextManager(bool fromOtherThread) const
{
    if (!textMgr || !owner.IsAnimated())
        return false;
    if (kind != kText && kind != kCrawl && kind != kRoll)
        return false;
    const orvia::ISceneOutput* output = owner.GetFrameBuffer();
    if (output && output->IsFieldPlay())
        return true;
    return fromOtherThread && !orvia::UiThread::IsUiThread();
}

// ---------------------------------------------------------------------------
// Scrolling

std::pair<int32_t, int32_t> CWindow2D::HScrollLimits() const
{
    if (m_state->crawlDirection != 1)
        return {-m_state->hScrollRange, 0};
    return {0, m_state->hScrollRange};
}

std::pair<int32_t, int32_t> CWindow2D::Data::VScrollLimits() const
{
    // Like a right-to-left crawl, a roll whose text enters from the other
    // side scrolls on the negative side of 0, so that its bar's range and the
    // clamping of its scroll codes agree.
    if (rollDirection != 1)
        return {-vScrollRange, 0};
    return {0, vScrollRange};
}

void CWindow2D::Data::ClampScroll(int32_t& position, bool horizontal) const
{
    const auto [low, high] = horizontal ? owner.HScrollLimits() : VScrollLimits();
    position = std::clamp(position, low, high);
}

void CWindow2D::Data::SetScrollPosition(bool horizontal, int32_t position, bool redraw)
{
    if (horizontal)
        engineWindow.SetScrollPositions(position, engineWindow.VScroll());
    else
        engineWindow.SetScrollPositions(engineWindow.HScroll(), position);
    CGDIScroll* bar = horizontal ? hScrollBar.get() : vScrollBar.get();
    if (bar && MayTouchScrollBars())
        bar->SetScrollPos(position);
    engineWindow.DisplayCaret();
    if (redraw && parentView)
        parentView->Invalidate();
}

// Makes the crawl's or roll's scroll bar in the parent view (CreateLegacyWindow).
void CWindow2D::Data::CreateScrollBars()
{
    if (!parentView || (kind != kRoll && kind != kCrawl) || !MayTouchScrollBars())
        return;
    const Rect32 text = engineWindow.DisplayRect();
    // Text pixels to view pixels, truncated.
    auto scaled = [](int32_t value, double scale) {
        const double v = value * scale;
        if (!std::isfinite(v))
            return 0;
        return static_cast<int32_t>(std::clamp<double>(std::trunc(v), std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    };
    const bool roll = kind == kRoll;
    Data::OwnedPtr<CGDIScroll> bar(new CGDIScroll, [](CGDIScroll* b) { delete b; });
    if (roll) {
        // Inside the right edge of the text, in view pixels.
        const double sx = engineWindow.ScaleX(), sy = engineWindow.ScaleY();
        bar->Create(CGDIScroll::kVertical,
                    {scaled(text.right - kScrollBarThickness, sx), scaled(text.top, sy), scaled(text.right, sx),
                     scaled(text.bottom, sy)},
                    parentView, CGDIScroll::kVerticalId);
    } else {
        // Below the text.
        bar->Create(CGDIScroll::kHorizontal, {text.left, text.bottom, text.right, text.bottom + kScrollBarThickness},
                    parentView, CGDIScroll::kHorizontalId);
    }
    bar->ShowScrollBar(ShowsEditDecorations());
    bar->m_pOwner = &owner;
    if (roll) {
        vScrollBar = std::move(bar);
        vScrollShown = -1;
    } else {
        hScrollBar = std::move(bar);
        hScrollShown = -1;
    }
    PlaceScrollBars();
}

void CWindow2D::HideScrollBars()
{
    const bool touch = MayTouchScrollBars();
    auto hide = [touch](CGDIScroll* bar, int32_t& shown) {
        if (!bar) {
            if (shown == 1)
                shown = 0;
        } else if (touch && shown != 0) {
            bar->ShowScrollBar(false);
            shown = 0;
        }
    };
    hide(m_state->hScrollBar.get(), m_state->hScrollShown);
    hide(m_state->vScrollBar.get(), m_state->vScrollShown);
}

// Shows each scroll bar not shown yet while the editing decorations are
// shown and the view lets scroll bars show; otherwise hides each shown one.
void CWindow2D::UpdateScrollBarVisibility()
{
    if (!MayTouchScrollBars())
        return;
    const bool show =
        m_state->ShowsEditDecorations() && m_state->parentView && m_state->parentView->ScrollBarsEnabled();
    auto apply = [show](CGDIScroll* bar, int32_t& shown) {
        if (!bar || shown == (show ? 1 : 0))
            return;
        bar->ShowScrollBar(show);
        shown = show ? 1 : 0;
    };
    apply(m_state->hScrollBar.get(), m_state->hScrollShown);
    apply(m_state->vScrollBar.get(), m_state->vScrollShown);
}

CWindow2D::Data::ScrollSteps CWindow2D::Data::GetScrollSteps(bool horizontal) const
{
    // A line is one of the library's text metrics: the line height
    // vertically, its second value horizontally.
    int32_t metrics[2] = {0, 0};
    DL()._GetTM(metrics);
    ScrollSteps steps;
    if (horizontal) {
        steps.line = std::max(1, metrics[1]);
        steps.page = std::max(1, windowRect.Width());
    } else if (kind == kRoll && metrics[0] > 0) {
        steps.line = metrics[0];
        steps.page = metrics[0];   // one row
        steps.wholePages = true;
    } else {
        steps.line = std::max(1, metrics[0]);
        steps.page = std::max(1, windowRect.Height());
    }
    return steps;
}

void CWindow2D::Data::PlaceScrollBars()
{
    if (!MayTouchScrollBars())
        return;
    // 15 pixels thick along the legacy window's display rectangle.
    const Rect32 display = engineWindow.DisplayRect();
    auto place = [this](CGDIScroll* bar, bool horizontal, const Rect32& rect) {
        if (!bar)
            return;
        bar->MoveWindow(rect);
        const auto [low, high] = horizontal ? owner.HScrollLimits() : VScrollLimits();
        bar->SetScrollRange(low, high);
        const ScrollSteps steps = GetScrollSteps(horizontal);
        bar->SetSteps(steps.line, steps.page);
        bar->SetScrollPos(horizontal ? engineWindow.HScroll() : engineWindow.VScroll());
    };
    place(vScrollBar.get(), false,
          {display.right - kScrollBarThickness, display.top, display.right, display.bottom});
    place(hScrollBar.get(), true,
          {display.left, display.bottom, display.right, display.bottom + kScrollBarThickness});
}

namespace {

// A scroll range of 32767 text pixels at the view's inverse scale, truncated.
int32_t ScaledScrollRange(double inverseScale)
{
    const double range = CWindow2D::kScrollRange * inverseScale;
    if (!(range > 0.0))
        return 0;
    return static_cast<int32_t>(std::min<double>(std::numeric_limits<int32_t>::max(), range));
}

// The next position of one axis: moved by the library's pending offset and,
// unless the position is fixed, just far enough to show the caret span
// [caretLow, caretHigh) in `visible` pixels.
int32_t FollowPosition(int32_t position, int32_t pending, bool fixed, bool hasCaret, int32_t caretLow,
                       int32_t caretHigh, int32_t visible)
{
    int64_t next = int64_t{position} + pending;
    if (!fixed && hasCaret) {
        if (caretLow < next)
            next = caretLow;
        else if (caretHigh > next + visible)
            next = int64_t{caretHigh} - visible;
    }
    return static_cast<int32_t>(Saturated(next));
}

} // namespace

void CWindow2D::UpdateScrollBars(double, double, bool redraw)
{
    Point32 pending = m_state->engineWindow.PendingScroll();
    m_state->hScrollRange = ScaledScrollRange(m_state->engineWindow.InverseScaleX());
    m_state->vScrollRange = ScaledScrollRange(m_state->engineWindow.InverseScaleY());
    if (m_state->crawlDirection != 1)
        pending.x = static_cast<int32_t>(Saturated(-int64_t{pending.x}));

    const Rect32 caret = m_state->engineWindow.DisplayCaret();
    const bool fixed = m_state->fixedScrollPos.load();
    int32_t h = FollowPosition(m_state->engineWindow.HScroll(), pending.x, fixed, !caret.IsEmpty(), caret.left, caret.right,
                               m_state->windowRect.Width());
    int32_t v = FollowPosition(m_state->engineWindow.VScroll(), pending.y, fixed, !caret.IsEmpty(), caret.top, caret.bottom,
                               m_state->windowRect.Height());
    m_state->ClampScroll(h, true);
    m_state->ClampScroll(v, false);
    if (h != m_state->engineWindow.HScroll())
        m_state->SetScrollPosition(true, h, redraw);
    if (v != m_state->engineWindow.VScroll())
        m_state->SetScrollPosition(false, v, redraw);
    m_state->engineWindow.ClearPendingScroll();
    m_state->PlaceScrollBars();
    m_state->engineWindow.SetScrollPositions(h, v);
    if (m_state->selectMode && !m_state->useSceneCamera)
        m_state->engineWindow.DisplayCaret();
}

// A scroll-bar code on one axis (ScrollHorizontal, ScrollVertical).
void CWindow2D::Data::ScrollAxis(bool horizontal, const ScrollSteps& steps, int32_t code, int32_t position, bool redraw)
{
    const int32_t current = horizontal ? engineWindow.HScroll() : engineWindow.VScroll();
    int64_t next = current;
    switch (code) {
    case kLineUp:
        next -= steps.line;
        break;
    case kLineDown:
        next += steps.line;
        break;
    case kPageUp:
    case kPageDown:
        next += code == kPageDown ? steps.page : -int64_t{steps.page};
        if (steps.wholePages) {
            // Whole pages: snap down to a multiple of the page.
            const int64_t pages = next >= 0 ? next / steps.page : -((-next + steps.page - 1) / steps.page);
            next = pages * steps.page;
        }
        break;
    case kThumbPosition:
    case kThumbTrack:
        next = position;
        break;
    case kTop:
    case kBottom:
    case kEndScroll:
        break;   // the position stays
    case kSetPosition:
        SetScrollPosition(horizontal, position, redraw);
        return;
    default:
        return;
    }
    int32_t clamped = static_cast<int32_t>(Saturated(next));
    ClampScroll(clamped, horizontal);
    SetScrollPosition(horizontal, clamped, redraw);
}

// Scroll-bar codes: 0 line up, 1 line down, 2 page up, 3 page down, 4
// thumb position, 5 thumb track, 6-8 keep, 100 set unclamped.
void CWindow2D::ScrollVertical(int32_t code, int32_t position, bool redraw)
{
    m_state->ScrollAxis(false, m_state->GetScrollSteps(false), code, position, redraw);
}

void CWindow2D::ScrollHorizontal(int32_t code, int32_t position, bool redraw)
{
    m_state->ScrollAxis(true, m_state->GetScrollSteps(true), code, position, redraw);
}

void CWindow2D::Data::EnsureCaretVisible()
{
    const Rect32 caret = engineWindow.DisplayCaret();
    if (caret.IsEmpty())
        return;
    if (kind == kCrawl && hScrollBar) {
        const int32_t h = engineWindow.HScroll();
        const int32_t width = windowRect.Width();
        if (caret.left < h || caret.right > h + width) {
            int32_t centred = caret.left + caret.Width() / 2 - width / 2;
            ClampScroll(centred, true);
            SetScrollPosition(true, centred, false);
        }
    } else if (kind == kRoll && vScrollBar) {
        const int32_t v = engineWindow.VScroll();
        const int32_t height = windowRect.Height();
        if (caret.top < v || caret.bottom > v + height) {
            int32_t centred = caret.top + caret.Height() / 2 - height / 2;
            ClampScroll(centred, false);
            SetScrollPosition(false, centred, false);
        }
    }
}

void CWindow2D::Data::RefreshEditFrame()
{
    if (!objectTexture.load())
        owner.UpdateScrollBars(0.0, 0.0, false);
}

// ---------------------------------------------------------------------------
// Extents and geometry

// The union of element boxes: index >= 0 one template, -1 all from the
// window rectangle, -2 all from empty, -3 all with the entry edge pinned.
// While the scene runs, the whole-text modes are remembered by the
// display data's content version and layout count (a playing crawl asks
// for them every frame for its default rate).
CWindow2D::Rect32 CWindow2D::GetTextExtents(int32_t templateIndex, Rect32* out, Rect32* lastBox)
{
    const int32_t width = m_state->windowRect.Width();
    const int32_t height = m_state->windowRect.Height();
    // The whole text while the scene runs: the last answer holds while the
    // elements, their layout and what the mode reads are unchanged.
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const CSceneGraph* scene = templateIndex < 0 ? GetSceneGraph() : nullptr;
    const bool remember = scene && scene->IsRunning();
    const int32_t direction = m_state->kind == kCrawl ? m_state->crawlDirection : m_state->kind == kRoll ? m_state->rollDirection : 0;
    Data::TextExtentsMemo& memo = m_state->extentsMemo;
    if (remember && memo.valid && memo.mode == templateIndex && memo.withLastBox == (lastBox != nullptr)
        && memo.contentVersion == data.ContentVersion() && memo.layoutCount == data.LayoutCount()
        && memo.width == width && memo.height == height && memo.kind == m_state->kind && memo.direction == direction) {
        m_state->hScrollRange = memo.hRange;
        m_state->vScrollRange = memo.vRange;
        m_state->engineWindow.SetExtents(m_state->hScrollRange, m_state->vScrollRange);
        if (lastBox && memo.lastBoxSet)
            *lastBox = memo.lastBox;
        if (out)
            *out = memo.result;
        return memo.result;
    }
    Rect32 lastBoxFound{};
    bool lastBoxSet = false;
    bool empty = templateIndex != -1;
    int64_t left = 0, top = 0, right = empty ? 0 : width, bottom = empty ? 0 : height;
    const bool crawl = m_state->kind == kCrawl;

    auto add = [&](const CMyElementObj* element) {
        if (!element || element->IsDeleted())
            return;
        if (element->Kind() == e2d::kElementCharacter && static_cast<const CMyCharObj*>(element)->IsSpace())
            return;
        const int64_t x0 = element->GetX();
        const int64_t y0 = element->GetY();
        const int64_t x1 = x0 + element->Width();
        const int64_t y1 = y0 + element->Height();
        bool pushed = false;
        if (empty) {
            left = x0;
            top = y0;
            right = x1;
            bottom = y1;
            empty = false;
            pushed = true;
        } else {
            left = std::min(left, x0);
            top = std::min(top, y0);
            if (x1 > right) {
                right = x1;
                pushed = pushed || crawl;
            }
            if (y1 > bottom) {
                bottom = y1;
                pushed = true;
            }
        }
        if (pushed && lastBox) {
            lastBoxFound = {static_cast<int32_t>(Saturated(x0)), static_cast<int32_t>(Saturated(y0)),
                            static_cast<int32_t>(Saturated(x1)), static_cast<int32_t>(Saturated(y1))};
            lastBoxSet = true;
        }
    };

    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    if (templateIndex >= 0) {
        const CLegacyRowBased* rowBased = list.GetTextRegionPtr(templateIndex + 1);
        if (rowBased) {
            for (const auto& row : rowBased->LegacyRowArray()) {
                if (!row)
                    continue;
                for (const CLegacyRowEntry& entry : row->Entries())
                    add(entry.GetCharacter());
            }
        }
    } else {
        for (const auto& element : list.Elements())
            add(element.get());
        if (templateIndex == -3) {
            if (crawl) {
                if (m_state->crawlDirection == 1)
                    left = 0;
                else
                    right = width;
            } else if (m_state->kind == kRoll) {
                if (m_state->rollDirection == 1)
                    top = 0;
                else
                    bottom = height;
            }
        }
    }

    const Rect32 result{static_cast<int32_t>(Saturated(left)), static_cast<int32_t>(Saturated(top)),
                        static_cast<int32_t>(Saturated(right)), static_cast<int32_t>(Saturated(bottom))};
    m_state->vScrollRange = static_cast<int32_t>(std::max<int64_t>(kScrollRange, Saturated(bottom - top)));
    m_state->hScrollRange = static_cast<int32_t>(std::max<int64_t>(kScrollRange, Saturated(right - left)));
    m_state->engineWindow.SetExtents(m_state->hScrollRange, m_state->vScrollRange);
    if (lastBoxSet)
        *lastBox = lastBoxFound;
    if (remember) {
        memo = {true,  templateIndex, lastBox != nullptr, data.ContentVersion(), data.LayoutCount(), width, height,
                m_state->kind, direction, result, lastBoxSet, lastBoxFound, m_state->hScrollRange, m_state->vScrollRange};
    }
    if (out)
        *out = result;
    return result;
}

CWindow2D::Rect32 CWindow2D::GetElementScreenRect(Rect32* out, CMyElementObj* element) const
{
    Rect32 rect;
    if (element) {
        const double sx = m_state->engineWindow.ScaleX();
        const double sy = m_state->engineWindow.ScaleY();
        const int32_t dx = m_state->canvasRect.left - RoundHalfAway(m_state->engineWindow.HScroll() * sx);
        const int32_t dy = m_state->canvasRect.top - RoundHalfAway(m_state->engineWindow.VScroll() * sy);
        rect.left = RoundHalfAway(element->GetX() * sx) + dx;
        rect.top = RoundHalfAway(element->GetY() * sy) + dy;
        rect.right = rect.left + RoundHalfAway(element->Width() * sx);
        rect.bottom = rect.top + RoundHalfAway(element->Height() * sy);
    }
    if (out)
        *out = rect;
    return rect;
}

void CWindow2D::SetHandleRegion(int32_t index, std::vector<Point32> polygon)
{
    if (index >= 0 && index < static_cast<int32_t>(m_state->handleRegions.size()))
        m_state->handleRegions[static_cast<size_t>(index)] = std::move(polygon);
}

int32_t CWindow2D::HitTestHandles(int32_t x, int32_t y)
{
    if (!m_state->selectMode)
        return -1;
    static constexpr int32_t kCodes[8] = {5, 7, 4, 6, 5, 7, 4, 6};
    for (int32_t index = 0; index < static_cast<int32_t>(m_state->handleRegions.size()); ++index) {
        if (!PolygonContains(m_state->handleRegions[static_cast<size_t>(index)], x, y))
            continue;
        m_state->rowHandleMode = index;
        if (index >= 8)
            return 8;
        return m_state->rotated ? -1 : kCodes[index];
    }
    return -1;
}

bool CWindow2D::HitTestFrame(Point32 point) const
{
    if (m_state->captionRect.Contains(point.x, point.y))
        return true;
    const Rect32 grown{m_state->canvasRect.left - kFrameHitMargin, m_state->canvasRect.top - kFrameHitMargin,
                       m_state->canvasRect.right + kFrameHitMargin, m_state->canvasRect.bottom + kFrameHitMargin};
    return grown.Contains(point.x, point.y);
}

int32_t CWindow2D::Data::FlipY(int32_t y) const
{
    return viewport[3] - y;
}

float CWindow2D::Data::GetTextBoundsWidth() const
{
    return std::fabs(projectionRect[2] - projectionRect[0]);
}

float CWindow2D::Data::GetTextBoundsHeight() const
{
    return std::fabs(projectionRect[3] - projectionRect[1]);
}

// Lines and columns of the text (the layout's template mode word: 1).
void CWindow2D::Data::CountLinesAndColumns(int32_t modeWord, int32_t* currentLine, int32_t* longestLine,
                                     int32_t* lines) const
{
    int32_t count = 0;
    int32_t longest = 0;
    int32_t lineCount = 0;
    if (modeWord != 1) {
        bool first = true;
        int16_t previousRow = 0;
        for (const auto& element : engineWindow.DisplayData().ElementList().Elements()) {
            if (first || element->Line() != previousRow) {
                longest = std::max(longest, count);
                count = 1;
                ++lineCount;
            } else {
                ++count;
            }
            previousRow = element->Line();
            first = false;
        }
    } else if (const CLegacyRowBased* rowBased = DL().ActiveTemplate()) {
        for (const auto& row : rowBased->LegacyRowArray()) {
            if (!row)
                continue;
            longest = std::max(longest, count);
            count = 1;
            ++lineCount;
            for (const CLegacyRowEntry& entry : row->Entries()) {
                if (entry.GetCharacter() && !entry.IsHidden())
                    ++count;
            }
        }
    }
    longest = std::max(longest, count);
    if (currentLine)
        *currentLine = count;
    if (longestLine)
        *longestLine = longest;
    if (lines)
        *lines = lineCount;
}

// ---------------------------------------------------------------------------
// Caret and selection

CMyElementObj* CWindow2D::Data::GetInsertionElement() const
{
    const CPelmar2dCGDLObject& dl = DL();
    CMyElementObj* current = dl.CurrentElement();
    if (!current)
        return dl.InsertionElement();
    if (current->Kind() == e2d::kElementRowBased)
        return current;
    if (engineWindow.DisplayData().ElementList().GetLastInRow(current))
        return nullptr;
    return dl.InsertionElement();
}

CMyElementObj* CWindow2D::Data::GetCaretCharElement() const
{
    CMyElementObj* element = GetInsertionElement();
    if (element && element->Kind() == e2d::kElementRowBased) {
        const CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(element)->RowBased();
        element = rowBased ? rowBased->CurrentElement() : nullptr;
    }
    if (element && (element->Kind() == e2d::kElementCharacter || element->IsImage()))
        return element;
    return nullptr;
}

void CWindow2D::Data::ShowCaret()
{
    engineWindow.SetCaretEnabled(true);
    engineWindow.DisplayCaret();
}

void CWindow2D::HideCaret()
{
    m_state->engineWindow.SetCaretEnabled(false);
}

uint32_t CWindow2D::Data::GetSelectionKey() const
{
    return kTemplateKeyMark | engineWindow.SelectedField();
}

CNode* CWindow2D::Data::GetAnimatedNode()
{
    if (!advancedTextFX.load()) {
        animatedNode.store(nullptr);
        return nullptr;
    }
    return animatedNode.load();
}

void CWindow2D::SetAnimatedNode(CNode* node)
{
    if (m_state->advancedTextFX.load())
        m_state->animatedNode.store(node);
}

namespace {

// The child-window id of the next legacy window; process-wide, raised after
// every creation.
std::atomic<int32_t> g_nextChildWindowId{CWindow2D::kFirstChildWindowId};

// Truncates a double to int, saturating (and 0 for what is not a number).
int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(value), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

} // namespace

bool CWindow2D::CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t)
{
    // The viewport of the context current while the window is made: the
    // text rectangle is measured from its bottom.
    int32_t viewportHeight = 0;
    if (CGL* gl = GL(kGLSelectCurrent); gl && gl->GetCurrentContext()) {
        int viewport[4] = {0, 0, 0, 0};
        gl->GetIntegerv(GL_VIEWPORT, viewport);
        m_state->viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
        viewportHeight = viewport[3];
    }
    m_state->parentView = parent;

    int32_t cx = size ? size->x : m_state->windowRect.Width();
    int32_t cy = size ? size->y : m_state->windowRect.Height();
    m_state->engineWindow.Create(parent, {0, 0, cx, cy}, g_nextChildWindowId.fetch_add(1));
    if (m_state->scaleToView) {
        // The size comes in view pixels; the window keeps canvas pixels.
        m_state->UpdateViewScale();
        if (m_state->viewScaleX > 0.0f)
            cx = TruncToInt(cx / static_cast<double>(m_state->viewScaleX));
        if (m_state->viewScaleY > 0.0f)
            cy = TruncToInt(cy / static_cast<double>(m_state->viewScaleY));
    }
    cx = std::max(0, cx);
    cy = std::max(0, cy);

    m_state->windowRect = {0, 0, cx, cy};
    m_state->textRect = m_state->windowRect;
    m_state->width = cx;
    m_state->height = cy;
    if (viewportHeight != 0)
        m_state->textRect.top = viewportHeight - cy;
    // The 15 pixels below the text hold a crawl's scroll bar (a window lower
    // than that keeps an empty text rectangle, not an upside-down one).
    m_state->textRect.bottom = m_state->textRect.top + std::max(0, cy - kScrollBarThickness);
    m_state->engineWindow.Resize(m_state->textRect);
    if (m_state->scaleToView)
        m_state->engineWindow.SetDIOWndRect({0, 0, m_state->textRect.Width(), m_state->textRect.Height()});
    m_state->engineWindow.SetModeWord(2);

    // A roll scrolls with a vertical bar, a crawl with a horizontal one.
    // An output's own view shows no editing bars (and may go before the
    // window does): bars are made only in an editing view.
    if (!dynamic_cast<orvia::ITextLayoutView*>(parent))
        m_state->CreateScrollBars();
    // The bars sit along the text rectangle in the view; the text itself is
    // laid out in the window's own pixels, from its top-left corner (the
    // view's position would push the rows out of the window on an output,
    // where no editing frame moves them back).
    m_state->engineWindow.Resize({0, 0, m_state->textRect.Width(), m_state->textRect.Height()});

    if (m_state->scaleToView) {
        m_state->canvasRect = m_state->windowRect;
    } else {
        GetTextExtents(-1, &m_state->canvasRect);
        m_state->UpdateViewScale();
    }
    BuildHandleRegions();
    // Making the bars touches no GL context here, so the view's context
    // stays current and needs no restoring.
    return parent != nullptr;
}

// Stores the wish and shows (on) or hides (off) the bars at once, unless
// the window is an object texture or has no bars; returns `on`.
bool CWindow2D::SetShowScrollBars(bool on)
{
    m_state->showScrollBars = on;
    if (m_state->objectTexture.load() || (!m_state->hScrollBar && !m_state->vScrollBar))
        return on;
    if (on)
        UpdateScrollBarVisibility();
    else
        HideScrollBars();
    return on;
}
