#pragma once

// CRampAnchors: the twelve anchors of the colour picker's ramp and where
// they sit around the ramp rectangle. Corners 0 (top-left), 3 (bottom-left),
// 6 (bottom-right) and 9 (top-right) always exist; the mid anchors come in
// pairs that mark one line across the rectangle: 1 with 8 and 2 with 7 are
// horizontal lines (1, 2 on the left side, position from the top; 7, 8 on
// the right, from the bottom), 4 with 11 and 5 with 10 vertical ones (4, 5
// on the bottom, from the left; 10, 11 on the top, from the right). A
// buddy's position is always 1 - position. A tied anchor shares its
// buddy's colour.
//
// Anchor windows are 13 x 13 pixels; the right-click strips beside each
// side add a line there. Geometry is in the picker's client pixels.

#include "core/types/AnchorInformation.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>

namespace orvia::ui {

class CRampAnchors
{
public:
    static constexpr int kCount = 12;
    static constexpr int kWindowSize = 13;
    static constexpr uint32_t kLightCorner = 0xFEFEFE;

    struct Anchor
    {
        uint32_t colour = 0; // 0x00BBGGRR
        int32_t alpha = 255;
        float position = 0.0f;
        bool tied = false;
        bool on = false;
    };

    // The ramp rectangle's edges (left, top, right, bottom).
    struct Frame
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    enum Side : int {
        kLeftSide = 0,
        kBottomSide = 1,
        kRightSide = 2,
        kTopSide = 3,
        kNoSide = -1,
    };

    // Corners 0 and 9 0xFEFEFE, 3 and 6 black, all opaque; no mid anchors.
    CRampAnchors();

    static int Buddy(int index);
    static bool IsCorner(int index) { return index % 3 == 0; }
    // The side a mid anchor moves along.
    static Side SideOf(int index);

    const Anchor& At(int index) const { return m_anchors[static_cast<size_t>(index)]; }
    bool Exists(int index) const;

    // Adds the pair whose first anchor is `first` (1, 2, 4 or 5) at
    // `position`, its buddy at 1 - position.
    void AddPair(int first, float position, uint32_t colour, int32_t alpha, bool tied, uint32_t buddyColour,
                 int32_t buddyAlpha, bool buddyTied);
    // Removes `index` and its buddy (mid anchors only).
    bool RemovePair(int index);
    DrawingCasesDef DrawingCase() const;

    // The anchor and, when it is tied, its buddy take the colour.
    void SetColour(int index, uint32_t colour);
    // The same for the alpha.
    void SetAlpha(int index, int32_t alpha);
    void SetColourAndAlpha(int index, uint32_t colour, int32_t alpha);
    // Inverts the tie of the anchor and of its buddy; the buddy takes the
    // anchor's colour and alpha.
    void ToggleTie(int index);

    // The twelve records (anchors that do not exist are off).
    AnchorRamp ToRecords() const;
    // The corners' colours and alphas, and every mid pair whose two records
    // are on (other pairs are removed).
    void LoadRecords(const AnchorRamp& records);

    // Geometry.
    QPoint WindowTopLeft(int index, const Frame& frame) const;
    static QRect Strip(Side side, const Frame& frame);
    static Side StripAt(const QPoint& point, const Frame& frame);
    // The pair a right-click at `point` adds: in a strip, the pair of that
    // side's line (its first anchor and position, and the anchor to make
    // current), unless the side has two lines already or one lies within
    // 0.01 of the click (first -1 then).
    struct ClickPair
    {
        int first = -1;
        float position = 0.0f;
        int current = -1;
    };
    ClickPair PairAtClick(const QPoint& point, const Frame& frame) const;
    // Moves a mid anchor and its buddy by `delta` pixels along their side
    // (kept within the side's strip); the positions follow the window's
    // centre. Corners do not move.
    bool Drag(int index, int delta, const Frame& frame);

private:
    Anchor& Mutable(int index) { return m_anchors[static_cast<size_t>(index)]; }

    std::array<Anchor, kCount> m_anchors{};
};

} // namespace orvia::ui
