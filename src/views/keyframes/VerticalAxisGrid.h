#pragma once

// CVerticalAxisGrid: the value axis of the keyframe graph: a column of
// labels ("%6.2f"), one per grid step, from the value window's maximum at
// the top down towards its minimum, each right-aligned against a short
// black tick at the control's right edge. The graph view gives it the value
// window, the grid step and the scale between values and control units on
// every layout; the control's width follows the wider end label.

#include <QWidget>

#include <cstdint>

namespace orvia::keyframes {

class CVerticalAxisGrid : public QWidget
{
public:
    static constexpr int kTickFrequency = 5;

    explicit CVerticalAxisGrid(QWidget* parent = nullptr);

    // Stores the window and fits its bar to twice the wider of the two end
    // labels.
    void SetValueRange(double minimum, double maximum);
    void SetGridStep(double step) { m_step = step; }
    // The trackbar units: range (minimum x scale, maximum x scale) and the
    // page size (the view's vertical scale).
    void SetUnits(int32_t rangeMinimum, int32_t rangeMaximum, int32_t pageSize);

    double ValueMinimum() const { return m_minimum; }
    double ValueMaximum() const { return m_maximum; }
    double GridStep() const { return m_step; }
    int32_t PageSize() const { return m_pageSize; }
    // The width the end labels need.
    int LabelWidth() const;
    // The y of a value offset from the minimum (value units), on the
    // control's tick channel.
    int TickY(double offset) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_step = 1.0;
    double m_minimum = -1.0;
    double m_maximum = 10.0;
    int32_t m_rangeMinimum = 0;
    int32_t m_rangeMaximum = 100;
    int32_t m_pageSize = 1;
};

} // namespace orvia::keyframes
