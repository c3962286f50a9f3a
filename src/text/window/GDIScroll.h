#pragma once

// CGDIScroll: an editing scroll bar of a text window: the horizontal bar of a
// crawl or the vertical bar of a roll, placed beside the text in the canvas
// view while an operator edits it. The bar keeps the state the text window
// gives it (its place in the view, its range, position, line and page steps
// and whether it is shown); the scroll-bar widget on screen is the canvas
// view's (ITextWindowView::UpdateScrollBar), which is told after every change
// and shows what the bar holds. The bar does no scrolling of its own: the
// view hands every scroll action of the user to the bar (HScroll, VScroll),
// which passes it on to the text window that owns it; the window decides the
// new position, moves the thumb and redraws.
//
// The text window makes and owns its bars and destroys them with itself;
// destruction takes the widget away (ITextWindowView::RemoveScrollBar).
// User-interface thread only.

#include "text/engine2d/EngineTypes.h"

#include <cstdint>

class CWindow2D;

namespace orvia {
class ITextWindowView;
}

class CGDIScroll
{
public:
    using Rect32 = orvia::engine2d::Rect32;

    // Scroll-bar styles.
    enum Style : int32_t {
        kHorizontal = 0,
        kVertical = 1,
    };
    // The control identifiers of a roll's and a crawl's bar.
    static constexpr int32_t kVerticalId = 12345;
    static constexpr int32_t kHorizontalId = 12346;

    CGDIScroll() = default;
    ~CGDIScroll();
    CGDIScroll(const CGDIScroll&) = delete;
    CGDIScroll& operator=(const CGDIScroll&) = delete;

    // Creates the control as a child of the view in the rectangle (view
    // pixels), hidden, with the range 0..0; false without a view (the bar
    // then stays without a control).
    bool Create(int32_t style, const Rect32& rect, orvia::ITextWindowView* parent, int32_t id);
    bool IsCreated() const { return m_pParent != nullptr; }
    // Lets go of the view without telling it (a view that goes away before
    // its bars calls this on each bar it shows); the bar keeps its state.
    void Detach() { m_pParent = nullptr; }

    int32_t GetStyle() const { return m_nStyle; }
    bool IsVertical() const { return m_nStyle == kVertical; }
    int32_t GetDlgCtrlID() const { return m_nId; }
    orvia::ITextWindowView* GetParent() const { return m_pParent; }

    const Rect32& GetRect() const { return m_rect; }
    void MoveWindow(const Rect32& rect);
    int32_t GetScrollMin() const { return m_nMin; }
    int32_t GetScrollMax() const { return m_nMax; }
    void SetScrollRange(int32_t minimum, int32_t maximum);
    int32_t GetScrollPos() const { return m_nPos; }
    // Sets the thumb position; returns the previous one.
    int32_t SetScrollPos(int32_t position);
    // The distance of a line step (arrow buttons) and of a page step (a
    // click beside the thumb), both at least 1.
    int32_t GetLineStep() const { return m_nLine; }
    int32_t GetPageStep() const { return m_nPage; }
    void SetSteps(int32_t line, int32_t page);
    bool IsVisible() const { return m_bShown; }
    void ShowScrollBar(bool show);

    // The scroll notifications of the control, with the system's scroll code
    // and thumb position: the owner scrolls (CWindow2D::ScrollHorizontal or
    // ScrollVertical) and redraws its view. Nothing without an owner.
    void HScroll(int32_t code, int32_t position);
    void VScroll(int32_t code, int32_t position);

    // The text window that created the bar and receives its scroll actions
    // (not owned); null until the creator sets it.
    CWindow2D* m_pOwner = nullptr;

private:
    // Tells the view that the bar changed.
    void Changed();

    orvia::ITextWindowView* m_pParent = nullptr;   // not owned
    int32_t m_nStyle = kHorizontal;
    int32_t m_nId = 0;
    Rect32 m_rect;
    int32_t m_nMin = 0;
    int32_t m_nMax = 0;
    int32_t m_nPos = 0;
    int32_t m_nLine = 1;
    int32_t m_nPage = 1;
    bool m_bShown = false;
};
