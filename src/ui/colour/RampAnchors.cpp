#include "ui/colour/RampAnchors.h"

#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <algorithm>
#include <cmath>

namespace orvia::ui {

namespace {

constexpr int kAnchorBuddies[CRampAnchors::kCount] = {9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};
constexpr int kAnchorOutside = 16; // the anchors' distance outside the ramp
constexpr int kAnchorGap = 4;      // the near edge of an anchor beyond the ramp
constexpr int kAnchorHalf = CRampAnchors::kWindowSize / 2;
constexpr float kAnchorStripStart = 0.1f;
constexpr float kAnchorStripEnd = 0.9f;
constexpr float kAnchorNearLine = 0.01f;

int StripPart(int side, float fraction)
{
    return static_cast<int>(static_cast<float>(side) * fraction);
}

} // namespace

CRampAnchors::CRampAnchors()
{
    for (int corner : {0, 3, 6, 9}) {
        Anchor& anchor = Mutable(corner);
        anchor.on = true;
        anchor.colour = corner == 0 || corner == 9 ? kLightCorner : 0u;
        anchor.alpha = 255;
    }
}

int CRampAnchors::Buddy(int index)
{
    return index >= 0 && index < kCount ? kAnchorBuddies[index] : -1;
}

CRampAnchors::Side CRampAnchors::SideOf(int index)
{
    switch (index) {
    case 1:
    case 2:
        return kLeftSide;
    case 4:
    case 5:
        return kBottomSide;
    case 7:
    case 8:
        return kRightSide;
    case 10:
    case 11:
        return kTopSide;
    default:
        return kNoSide;
    }
}

bool CRampAnchors::Exists(int index) const
{
    return index >= 0 && index < kCount && At(index).on;
}

void CRampAnchors::AddPair(int first, float position, uint32_t colour, int32_t alpha, bool tied, uint32_t buddyColour,
                           int32_t buddyAlpha, bool buddyTied)
{
    if (IsCorner(first) || Buddy(first) < 0)
        return;
    Mutable(first) = {colour, alpha, position, tied, true};
    Mutable(Buddy(first)) = {buddyColour, buddyAlpha, 1.0f - position, buddyTied, true};
}

bool CRampAnchors::RemovePair(int index)
{
    if (!Exists(index) || IsCorner(index))
        return false;
    Mutable(index) = Anchor{};
    Mutable(Buddy(index)) = Anchor{};
    return true;
}

DrawingCasesDef CRampAnchors::DrawingCase() const
{
    return ROVUColorGradient::DrawingCase(ToRecords().data());
}

void CRampAnchors::SetColour(int index, uint32_t colour)
{
    if (!Exists(index))
        return;
    Mutable(index).colour = colour;
    if (At(index).tied)
        Mutable(Buddy(index)).colour = colour;
}

void CRampAnchors::SetAlpha(int index, int32_t alpha)
{
    if (!Exists(index))
        return;
    Mutable(index).alpha = alpha;
    if (At(index).tied)
        Mutable(Buddy(index)).alpha = alpha;
}

void CRampAnchors::SetColourAndAlpha(int index, uint32_t colour, int32_t alpha)
{
    SetColour(index, colour);
    SetAlpha(index, alpha);
}

void CRampAnchors::ToggleTie(int index)
{
    if (!Exists(index))
        return;
    Anchor& anchor = Mutable(index);
    Anchor& buddy = Mutable(Buddy(index));
    anchor.tied = !anchor.tied;
    buddy.tied = !buddy.tied;
    buddy.colour = anchor.colour;
    buddy.alpha = anchor.alpha;
}

AnchorRamp CRampAnchors::ToRecords() const
{
    AnchorRamp records{};
    for (int i = 0; i < kCount; ++i) {
        AnchorInformation& record = records[static_cast<size_t>(i)];
        const Anchor& anchor = At(i);
        record.inUse = anchor.on ? 1 : 0;
        if (!anchor.on)
            continue;
        record.SetColor(anchor.colour);
        record.alpha = anchor.alpha;
        record.position = anchor.position;
        record.tie = anchor.tied ? 1 : 0;
    }
    return records;
}

void CRampAnchors::LoadRecords(const AnchorRamp& records)
{
    for (int corner : {0, 3, 6, 9}) {
        Mutable(corner).colour = records[static_cast<size_t>(corner)].Color();
        Mutable(corner).alpha = records[static_cast<size_t>(corner)].alpha;
    }
    for (int first : {1, 2, 4, 5}) {
        RemovePair(first);
        const AnchorInformation& a = records[static_cast<size_t>(first)];
        const AnchorInformation& b = records[static_cast<size_t>(Buddy(first))];
        // A damaged position is held on the side (NaN at its start).
        const float position = a.position >= 0.0f ? std::min(a.position, 1.0f) : 0.0f;
        if (a.inUse && b.inUse)
            AddPair(first, position, a.Color(), a.alpha, a.tie != 0, b.Color(), b.alpha, b.tie != 0);
    }
}

QPoint CRampAnchors::WindowTopLeft(int index, const Frame& frame) const
{
    const int height = frame.bottom - frame.top;
    const int width = frame.right - frame.left;
    const int leftColumn = frame.left - kAnchorOutside;
    const int rightColumn = frame.right + kAnchorGap;
    const int topRow = frame.top - kAnchorOutside;
    const int bottomRow = frame.bottom + kAnchorGap;
    const auto rowOf = [&](int side) {
        return frame.top + static_cast<int>(At(side).position * static_cast<float>(height)) - kAnchorHalf;
    };
    const auto columnOf = [&](int side) {
        return frame.left + static_cast<int>(At(side).position * static_cast<float>(width)) - kAnchorHalf;
    };
    switch (index) {
    case 0:
        return {leftColumn, topRow};
    case 3:
        return {leftColumn, bottomRow};
    case 6:
        return {rightColumn, bottomRow};
    case 9:
        return {rightColumn, topRow};
    case 1:
    case 2:
        return {leftColumn, rowOf(index)};
    case 7:
    case 8:
        return {rightColumn, rowOf(Buddy(index))};
    case 4:
    case 5:
        return {columnOf(index), bottomRow};
    default:
        return {columnOf(Buddy(index)), topRow};
    }
}

QRect CRampAnchors::Strip(Side side, const Frame& frame)
{
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int top10 = frame.top + StripPart(height, kAnchorStripStart);
    const int top90 = frame.top + StripPart(height, kAnchorStripEnd);
    const int left10 = frame.left + StripPart(width, kAnchorStripStart);
    const int left90 = frame.left + StripPart(width, kAnchorStripEnd);
    // Left, top, right, bottom, as the rectangles of a region: right and
    // bottom are outside.
    const auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    switch (side) {
    case kLeftSide:
        return edges(frame.left - kAnchorOutside, top10, frame.left - kAnchorGap, top90);
    case kBottomSide:
        return edges(left10, frame.bottom + kAnchorGap, left90, frame.bottom + kAnchorOutside);
    case kRightSide:
        return edges(frame.right + kAnchorGap, top10, frame.right + kAnchorOutside, top90);
    case kTopSide:
        return edges(left10, frame.top - kAnchorOutside, left90, frame.top - kAnchorGap);
    default:
        return {};
    }
}

CRampAnchors::Side CRampAnchors::StripAt(const QPoint& point, const Frame& frame)
{
    for (Side side : {kLeftSide, kBottomSide, kRightSide, kTopSide}) {
        if (Strip(side, frame).contains(point))
            return side;
    }
    return kNoSide;
}

CRampAnchors::ClickPair CRampAnchors::PairAtClick(const QPoint& point, const Frame& frame) const
{
    const Side side = StripAt(point, frame);
    if (side == kNoSide)
        return {};
    const bool vertical = side == kLeftSide || side == kRightSide;
    const double f = vertical ? static_cast<double>(point.y() - frame.top) / (frame.bottom - frame.top)
                              : static_cast<double>(point.x() - frame.left) / (frame.right - frame.left);
    // The side's own two anchors (the first of each pair or its buddy), and
    // the fraction measured as their positions run.
    const bool far = side == kRightSide || side == kTopSide;
    const int lower = vertical ? (far ? 7 : 1) : (far ? 10 : 4);
    const int upper = vertical ? (far ? 8 : 2) : (far ? 11 : 5);
    const int otherFirst = vertical ? 2 : 5; // the far sides' pair when only `upper` exists
    const double along = far ? 1.0 - f : f;
    const auto near = [&](int index) {
        return Exists(index) && std::fabs(along - At(index).position) < static_cast<double>(kAnchorNearLine);
    };
    const int a = lower; // compared first: 1, 4, 7 or 10
    const int b = upper;
    if (Exists(a) && Exists(b))
        return {};
    if (near(a) || (!Exists(a) && near(b)))
        return {};
    int first = 0;
    int current = 0;
    if (!far) {
        // Left: (2, 7) when 1 exists, else (1, 8); bottom: (5, 10) when 4 exists, else (4, 11).
        first = Exists(lower) ? upper : lower;
        current = first;
    } else {
        // Right: (1, 8) when 7 exists or neither, current 8; (2, 7) when only 8 does, current 7.
        // Top: (4, 11) when 10 exists or neither, current 11; (5, 10) when only 11 does, current 10.
        const bool onlyUpper = Exists(upper) && !Exists(lower);
        first = onlyUpper ? otherFirst : (vertical ? 1 : 4);
        current = Buddy(first);
    }
    // The first anchor of each pair runs from the left or the top: at f.
    return {first, static_cast<float>(f), current};
}

bool CRampAnchors::Drag(int index, int delta, const Frame& frame)
{
    const Side side = SideOf(index);
    if (side == kNoSide || !Exists(index))
        return false;
    const bool vertical = side == kLeftSide || side == kRightSide;
    const QRect strip = Strip(side, frame);
    const int windowAt = vertical ? WindowTopLeft(index, frame).y() : WindowTopLeft(index, frame).x();
    const int lowest = vertical ? strip.top() : strip.left();
    const int highest = vertical ? strip.bottom() : strip.right();
    const int centre = std::clamp(windowAt + kAnchorHalf + delta, lowest, highest);
    const double f = vertical ? static_cast<double>(centre - frame.top) / (frame.bottom - frame.top)
                              : static_cast<double>(centre - frame.left) / (frame.right - frame.left);
    const bool runsFromFar = side == kRightSide || side == kTopSide;
    Mutable(index).position = static_cast<float>(runsFromFar ? 1.0 - f : f);
    Mutable(Buddy(index)).position = 1.0f - At(index).position;
    return true;
}

} // namespace orvia::ui
