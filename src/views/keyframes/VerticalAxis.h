#pragma once

// CVerticalAxis: the narrow bar at the left of the keyframe graph: the
// value axis (CVerticalAxisGrid) and a vertical scroll bar beside it whose
// arrows page the graph's value window by one grid step and whose shaft
// pages it by a whole window (the graph view does the paging).

#include <QWidget>

#include <functional>

class QScrollBar;

namespace orvia::keyframes {

class CVerticalAxisGrid;

class CVerticalAxis : public QWidget
{
public:
    // The scroll bar's actions (QAbstractSlider::SliderAction) go here.
    using PageHandler = std::function<void(int action)>;

    explicit CVerticalAxis(QWidget* parent = nullptr);

    CVerticalAxisGrid& Grid() const { return *m_grid; }
    QScrollBar& ScrollBar() const { return *m_scroll; }
    void SetPageHandler(PageHandler handler) { m_page = std::move(handler); }
    // Lays the two controls out from `top` over the bar's height: the axis
    // starts below the scroll bar's arrow, the scroll bar spans the rest.
    void LayoutControls(int top, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CVerticalAxisGrid* m_grid = nullptr;
    QScrollBar* m_scroll = nullptr;
    PageHandler m_page;
};

} // namespace orvia::keyframes
