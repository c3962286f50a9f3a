// C3DTextMgr: where units go. A new unit follows the last one at the gap
// but never starts inside the window: it enters from the entry edge. In a
// loop a unit takes the slot behind the loop's last unit or one loop span
// behind the last; a unit that comes round again goes behind the loop's
// tail. Extents are world units, positions the unit's own (world =
// position x scale).

#include "templates3d/textmgr/TextManager.h"

#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/TextManagerPrivate.h"

#include <algorithm>
#include <vector>

using orvia::E_FAIL;
using orvia::S_OK;

namespace {

// Justification halves.
constexpr int32_t kLeft = 1;
constexpr int32_t kCentre = 2;
constexpr int32_t kRight = 3;
constexpr int32_t kTop = 5;
constexpr int32_t kMiddle = 6;
constexpr int32_t kBottom = 7;
constexpr int32_t kFirstLine = 8;

// A unit's extent in world units at its position.
RectD WorldOf(const ThreeDRenderUnit& unit)
{
    return unit.GetExtent(true);
}

} // namespace

C3DTextMgr::HRESULT C3DTextMgr::AddUnit(std::unique_ptr<ThreeDRenderUnit> owned, int32_t placement)
{
    ThreeDRenderUnit* unit = owned.get();
    if (!unit)
        return E_FAIL;
    Data& s = *m_state;
    const bool loopPlacement = s.loop && IsMovingMode();
    bool append = true;
    if (unit->m_bStatic) {
        unit->m_ptPos = {0.0, 0.0};
    } else {
        if (!unit->Characters().empty()) {
            if (s.forceInPlace) {
                placement = kPlaceInPlace;
                s.forceInPlace = false;
            } else if (s.forceAppend) {
                placement = kPlaceBehind;
                s.forceAppend = false;
            }
        }
        if (loopPlacement)
            append = PlaceInLoop(unit, placement);
        else
            Place(unit, placement);
    }
    if (!loopPlacement) {
        unit->m_nLoopState = ThreeDRenderUnit::kRunsOnce;
        s.units.push_back(std::move(owned));
        return S_OK;
    }
    unit->m_nLoopState = ThreeDRenderUnit::kInLoop;
    const double oldGap = s.loopGap;
    if (append || !s.loopEnd) {
        s.units.push_back(std::move(owned));
        RecomputeLoopGap();
        for (auto& other : s.units) {
            if (other.get() == s.loopStart) {
                s.restartGap = oldGap;
                break;
            }
            if (other.get() == s.loopEnd)
                break;
        }
    } else {
        auto at = std::next(s.Find(s.loopEnd));
        auto inserted = s.units.insert(at, std::move(owned));
        if (std::next(inserted) == s.units.end() && inserted != s.units.begin()
            && std::prev(inserted)->get() == s.loopTail)
            s.loopTail = unit;
        RecomputeLoopGap();
        // The units behind it move back along the motion by its length and
        // the change of the loop gap.
        const bool alongX = MovesAlongX();
        const double shift = unit->LengthAlong(alongX) + s.loopGap - oldGap;
        const double sign = (s.mode == kCrawlRight || s.mode == kRollUp) ? -1.0 : 1.0;
        for (auto it = std::next(inserted); it != s.units.end(); ++it) {
            ThreeDRenderUnit& behind = **it;
            if (alongX)
                behind.m_ptPos[0] += sign * shift / behind.m_dScaleX;
            else
                behind.m_ptPos[1] += sign * shift / behind.m_dScaleY;
        }
    }
    if (s.loopStart)
        s.loopEnd = unit;
    return S_OK;
}

std::array<double, 2> C3DTextMgr::AlignmentOffset(const ThreeDRenderUnit& unit) const
{
    const Data& s = *m_state;
    const int32_t word = m_pTemplate ? m_pTemplate->GetJustification() : C3DTemplate::kDefaultJustification;
    const int32_t h = word & 0xFFFF;
    const int32_t v = (word >> 16) & 0xFFFF;
    const RectD& e = unit.m_rcExtent;
    int32_t mode = s.mode;
    double w = e.Width();
    double height = e.Height();
    double top = e.top;
    double bottom = e.bottom;
    if (s.vertical) {
        static constexpr int32_t kTurned[] = {0, 4, 3, 1, 2, 5};
        mode = kTurned[mode];
        w = e.Height();
        height = e.Width();
        top = e.right;
        bottom = e.left;
    }
    double dx = 0.0, dy = 0.0;
    switch (mode) {
    case kCrawlRight:
        dx = h == kLeft ? -w : h == kCentre ? -w / 2.0 : 0.0;
        break;
    case kCrawlLeft:
        dx = h == kCentre ? w / 2.0 : h == kRight ? w : 0.0;
        break;
    case kRollDown:
        dy = v == kTop ? height : v == kMiddle ? height / 2.0 : (v == kFirstLine && bottom <= 0.0) ? -bottom : 0.0;
        break;
    default:
        dy = v == kFirstLine ? -top : v == kMiddle ? -height / 2.0 : v == kBottom ? -height : 0.0;
        break;
    }
    if (s.vertical)
        return {dy, -dx};
    return {dx, dy};
}

void C3DTextMgr::Place(ThreeDRenderUnit* unit, int32_t placement)
{
    Data& s = *m_state;
    if (placement == kPlaceOrigin) {
        unit->m_ptPos = {0.0, 0.0};
        return;
    }
    if (placement == kPlaceInPlace) {
        unit->m_ptPos = {s.saved[0] / unit->m_dScaleX, s.saved[1] / unit->m_dScaleY};
        return;
    }
    RectD r{0.0, 0.0, 0.0, 0.0};
    const ThreeDRenderUnit* last = s.units.empty() ? nullptr : s.units.back().get();
    if (last)
        r = WorldOf(*last);
    const RectD w = (m_pTemplate && m_pTemplate->FrameClips()) ? s.window : RectD{0.0, 0.0, 0.0, 0.0};
    // A unit going round once more keeps its room in front of the tail.
    double o = 0.0;
    if (last && last == s.loopTail && !s.units.empty()) {
        const ThreeDRenderUnit* once = nullptr;
        for (auto it = s.units.rbegin(); it != s.units.rend(); ++it) {
            if ((*it)->m_nLoopState == ThreeDRenderUnit::kOneMorePass) {
                once = it->get();
                break;
            }
        }
        if (once) {
            const RectD f = WorldOf(*s.units.front());
            const RectD a = WorldOf(*once);
            switch (s.mode) {
            case kCrawlRight: o = f.right - a.left; break;
            case kCrawlLeft: o = a.right - f.left; break;
            case kRollDown: o = a.top - f.bottom; break;
            case kRollUp: o = f.top - a.bottom; break;
            default: break;
            }
            o += s.gap;
        }
    }
    const double g = s.gap;
    const double sx = unit->m_dScaleX;
    const double sy = unit->m_dScaleY;
    double x = 0.0, y = 0.0;
    switch (s.mode) {
    case kCrawlRight:
        x = std::min((r.left - o) / sx - g, w.left / sx);
        break;
    case kCrawlLeft:
        x = std::max((r.right + o) / sx + g, w.right / sx);
        break;
    case kRollDown:
        y = std::max((r.top + o) / sy + g, w.top / sy);
        break;
    case kRollUp:
        y = std::min((r.bottom - o) / sy - g, w.bottom / sy);
        break;
    default:
        if (s.vertical)
            x = r.left / sx - g;
        else
            y = r.bottom / sy - g;
        break;
    }
    const std::array<double, 2> align = AlignmentOffset(*unit);
    unit->m_ptPos = {x + align[0], y + align[1]};
}

bool C3DTextMgr::PlaceInLoop(ThreeDRenderUnit* unit, int32_t placement)
{
    Data& s = *m_state;
    if (placement != kPlaceBehind) {
        Place(unit, placement);
        return true;
    }
    if (!s.loopEnd || s.units.empty()) {
        Place(unit, kPlaceBehind);
        return true;
    }
    const RectD e = WorldOf(*s.loopEnd);
    const RectD t = WorldOf(*s.units.back());
    const RectD f = WorldOf(*s.units.front());
    const bool alongX = MovesAlongX();
    const double scale = s.scaled ? (alongX ? unit->m_dScaleX : unit->m_dScaleY) : 1.0;
    const double g = s.gap;
    const double g2 = s.units.back().get() == s.loopEnd ? s.loopGap : g;
    const RectD& w = s.window;
    double slot = 0.0;
    bool outside = false;
    double behind = 0.0;
    switch (s.mode) {
    case kCrawlRight:
        slot = e.left / scale - g;
        outside = slot < w.left / scale;
        behind = (t.left - g2 - (f.right - e.left)) / scale - g;
        break;
    case kCrawlLeft:
        slot = e.right / scale + g;
        outside = slot > w.right / scale;
        behind = (t.right + g2 + (e.right - f.left)) / scale + g;
        break;
    case kRollDown:
        slot = e.top / scale + g;
        outside = slot > w.top / scale;
        behind = (t.top + g2 + (e.top - f.bottom)) / scale + g;
        break;
    default:
        slot = e.bottom / scale - g;
        outside = slot < w.bottom / scale;
        behind = (t.bottom - g2 - (f.top - e.bottom)) / scale - g;
        break;
    }
    const double along = outside ? slot : behind;
    const std::array<double, 2> align = AlignmentOffset(*unit);
    unit->m_ptPos = alongX ? std::array<double, 2>{along + align[0], align[1]}
                           : std::array<double, 2>{align[0], along + align[1]};
    return !outside;
}

void C3DTextMgr::RecomputeLoopGap()
{
    Data& s = *m_state;
    s.loopGap = s.gap;
    if (!IsMovingMode())
        return;
    const bool alongX = MovesAlongX();
    const double length = alongX ? s.window.Width() : s.window.Height();
    std::vector<double> shares;
    for (const auto& unit : s.units) {
        if (unit->m_nLoopState != ThreeDRenderUnit::kInLoop)
            continue;
        double share = unit->LengthAlong(alongX);
        if (unit.get() != s.loopStart)
            share += s.gap * (alongX ? unit->m_dScaleX : unit->m_dScaleY);
        shares.push_back(share);
    }
    if (shares.size() < 2) {
        s.loopGap = length;
        return;
    }
    double sum = 0.0;
    for (double share : shares)
        sum += share;
    double gap = s.gap;
    for (double share : shares)
        gap = std::max(gap, length - (sum - share));
    s.loopGap = gap;
}

void C3DTextMgr::PlaceRecycled(ThreeDRenderUnit* unit)
{
    Data& s = *m_state;
    const ThreeDRenderUnit* tail = s.loopTail;
    if (!tail) {
        unit->m_ptPos = {0.0, 0.0};
        return;
    }
    const bool alongX = MovesAlongX();
    double gap = s.gap;
    if (unit == s.loopStart) {
        gap = s.restartGap / (alongX ? unit->m_dScaleX : unit->m_dScaleY);
        s.restartGap = s.loopGap;
    }
    const RectD t = WorldOf(*tail);
    const std::array<double, 2> align = AlignmentOffset(*unit);
    switch (s.mode) {
    case kCrawlRight:
        unit->m_ptPos = {(t.left + align[0]) / unit->m_dScaleX - gap, 0.0};
        break;
    case kCrawlLeft:
        unit->m_ptPos = {(t.right + align[0]) / unit->m_dScaleX + gap, 0.0};
        break;
    case kRollDown:
        unit->m_ptPos = {0.0, (t.top + align[1]) / unit->m_dScaleY + gap};
        break;
    case kRollUp:
        unit->m_ptPos = {0.0, (t.bottom + align[1]) / unit->m_dScaleY - gap};
        break;
    default:
        unit->m_ptPos = {0.0, 0.0};
        break;
    }
}
