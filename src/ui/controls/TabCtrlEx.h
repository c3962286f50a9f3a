#pragma once

// CTabCtrlEx: the tab bar of a property sheet whose tabs can be disabled one
// by one. A disabled tab is drawn greyed and cannot be selected by mouse,
// keyboard or program: a step onto it skips to the next enabled tab in the
// step's direction, and disabling the current tab moves the selection to the
// next enabled one (wrapping). The only enabled tab cannot be disabled.
//
// Tabs keep their indices: the disabled list is of indices, in the order they
// were disabled, and inserting or removing tabs does not adjust it.
//
// A sheet that wants to keep the operator on a page (its values do not
// validate) gives a page-change query; without one every change is allowed.
//
// User-interface thread only.

#include <QTabBar>

#include <functional>
#include <vector>

class QBitmap;
class QIcon;
class QPixmap;

class CTabCtrlEx : public QTabBar
{
public:
    // Asked before the current page is left; false keeps it.
    using PageChangeQuery = std::function<bool(int current)>;

    explicit CTabCtrlEx(QWidget* parent = nullptr);

    // False for an index outside the tabs, and when disabling the current
    // tab finds no other enabled tab; true when the tab is (already) in the
    // wanted state.
    bool EnableTab(int index, bool enable);
    // False outside 0 to count - 1 and for a disabled tab, whose place in the
    // disabled list goes to *position when given.
    bool IsTabEnabled(int index, int* position = nullptr) const;
    // The first enabled tab from `start` in the direction, wrapping; -1 for none.
    int FindEnabledTab(int start, bool forward) const;
    // Selects the tab as a click would (the current page consenting); a
    // disabled target takes the selection rule of SetCurrentTab.
    void SelectTab(int index);
    // The program's selection: an enabled tab is selected; a disabled one is
    // refused (-1) unless the request is a step of one or a wrap between the
    // ends, which skips on to the first enabled tab in its direction. 0 when
    // a tab was selected.
    int SetCurrentTab(int index);
    // Adds the icon to the tab; its index, or -1 for no such tab.
    int SetTabIcon(int index, const QIcon& icon);
    // Adds the picture to the tab, its transparent pixels given by `mask`
    // (null: the picture's own background colour, that of its top left
    // pixel, is transparent); its index, or -1 for no such tab or an empty picture.
    int SetTabBitmap(int index, const QPixmap& bitmap, const QBitmap* mask = nullptr);

    void SetPageChangeQuery(PageChangeQuery query) { m_pageChangeQuery = std::move(query); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool PageMayChange() const;

    std::vector<int> m_disabled;
    PageChangeQuery m_pageChangeQuery;
};
