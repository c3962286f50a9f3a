#pragma once

// CHidOverlayLayer: the overlay layer of a touch monitor the window system
// drives (layer kind 4). It takes the touch events of a target window: the
// output's own window when the output has one (the virtual output's, found
// by its title "Frame Buffer %d"), else its own touch window covering the
// first secondary screen. Each touch event counts by its first point only,
// in screen pixels, mapped onto the secondary screen (x across from its
// left, y up from its bottom) and then through the calibrator:
//   - a lift-off clears the touch-down latch and, while OnLiftoff is set,
//     is delivered (OnLiftoff reads as clear during that delivery);
//   - a touch-down is delivered while OnTouchdown is set and no touch-down
//     was delivered since the last lift-off (the latch);
//   - moves deliver nothing.
// Touches are delivered at once, on the user-interface thread.
//
// Process-wide: whether a touch window serves an output (TouchWindowActive,
// which the hot-spot dialog reads) and the latch (a contact in progress,
// which the virtual output's clicks ask so that a touch is not taken twice).
//
// Made, started and ended on the user-interface thread; the output may
// destroy it elsewhere, so its windows go through the event loop.

#include "touch/hid/HidSensors.h"
#include "touch/layers/TouchOverlayLayer.h"

#include <QPointer>

#include <atomic>
#include <memory>

class QTouchEvent;
class QWidget;

namespace orvia::touch {

class CTouchWindow;
class IMonitorPower;

class CHidOverlayLayer final : public COverlayLayer
{
public:
    struct Environment
    {
        CHidSensors* sensors = nullptr;
        // The output's own window, when it has one.
        std::function<QWidget*(int32_t number)> outputWindow;
        // Whether the output is one that shows on a window of its own (a
        // GPU or virtual output).
        std::function<bool(int32_t number)> hasOwnWindow;
    };

    CHidOverlayLayer(int32_t frameBuffer, OutputSource outputs, Environment environment);
    ~CHidOverlayLayer() override;

    static bool IsTouchWindowActive();
    static bool IsTouchDownLatched();

    // Sets up the target window; false when a touch window serves an
    // output already or no target window could be found or made.
    bool Start();
    void Stop();
    QWidget* GetTargetWindow() const { return m_target; }

    // A touch event on the target window; and its core: the first point's
    // phase and position in screen pixels.
    void OnTouch(const QTouchEvent& event);
    void OnTouchPoint(TouchEvent phase, QPointF screenPixels);

    void AddSensor(CTouchSensor* sensor) override;
    void RemoveSensor(CTouchSensor* sensor) override;

    // ---- IOverlayLayer ----
    void AttachTouchScreen(const QString& name) override;
    QString GetTouchScreenName() const override;

private:
    Environment m_environment;
    // What the target window's tap reaches: this layer until it stops.
    std::shared_ptr<std::atomic<CHidOverlayLayer*>> m_tapTarget =
        std::make_shared<std::atomic<CHidOverlayLayer*>>(this);
    QPointer<QWidget> m_target;
    QPointer<CTouchWindow> m_ownWindow;
    bool m_started = false;
};

} // namespace orvia::touch
