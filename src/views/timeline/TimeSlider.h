#pragma once

// CTimeSlider: the timeline's time axis as a control: it paints the ruler
// (minute, second and frame marks with their time codes) and a green marker
// on the current frame, and sets the application's current frame from the
// mouse (press, drag, release, wheel) and the Left and Right keys. Its
// context menu zooms (2x, 4x, 8x, reset, fit to the animation) and opens
// Modify Animation Length. The frame and pixel arithmetic is CTimeAxis's.
// The keyframe graph uses the same control.

#include "views/timeline/TimeAxis.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace orvia::timeline {

class CTimeSlider : public QWidget
{
public:
    static constexpr int kHeight = 28;

    // What the slider asks of the window it sits in.
    struct Host
    {
        // The application's current frame becomes `frame` (dragging: the
        // mouse still moves it).
        std::function<void(int32_t frame, bool dragging)> setCurrentFrame;
        std::function<int32_t()> currentFrame;
        // The largest end frame of the current scene (fitting the zoom).
        std::function<int32_t()> maxEndFrame;
        // The range or zoom changed: the window re-reads the current frame.
        std::function<void()> rangeChanged;
    };

    explicit CTimeSlider(QWidget* parent = nullptr);

    void SetHost(Host host) { m_host = std::move(host); }
    CTimeAxis& Axis() { return m_axis; }
    const CTimeAxis& Axis() const { return m_axis; }
    void SetFrameRate(float framesPerSecond);
    // The position changes (the range scrolls to keep it in view).
    void SetPosition(int32_t frame);
    // The menu's commands; false for an id the slider does not know.
    bool OnCommand(uint32_t command);
    void ZoomToAnimationLength();
    QString PositionLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetFrameFromPoint(int x, bool dragging);
    void SetCurrentFrame(int32_t frame, bool dragging);
    void UpdateLabel();
    void ZoomChanged();

    CTimeAxis m_axis;
    Host m_host;
    QString m_label = QStringLiteral("0:00");
    bool m_dragging = false;
};

} // namespace orvia::timeline
