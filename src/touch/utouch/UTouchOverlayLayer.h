#pragma once

// CUTouchOverlayLayer: the overlay layer of an output whose touch screen is
// a device of the multi-touch library (layer kind 3). The device callback
// queues touch points and gestures on it (only while a play runs: from
// BeginPlay, which drops what came before, to EndPlay); the output's play
// thread delivers them once per frame (Update):
//   - a point counts when it is a touch-down while OnTouchdown is set, or a
//     lift-off while OnLiftoff is set; a point that counts goes through the
//     calibrator to the output (while calibrating, unmapped to the
//     calibrator instead); one that does not only moves the touch location;
//   - a gesture (its path, named "N", "NEFlick"…) counts like its lift-off
//     and goes mapped point by point to the output with its name; while
//     calibrating it is dropped.
// At its making the layer binds the device its output's assignment names
// ("Touch Framebuffer %i"); at its end it unbinds its output's devices.
//
// The queue lock guards the queue; Update holds it for the whole drain.

#include "platform/threads/Guarded.h"
#include "touch/layers/TouchOverlayLayer.h"

#include <QPointF>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia::touch {

class CUTouchGesture;
class CUTouchSensors;

class CUTouchOverlayLayer final : public COverlayLayer
{
public:
    static constexpr int32_t kEventPoint = 1;
    static constexpr int32_t kEventGesture = 2;

    struct Event
    {
        int32_t kind = kEventPoint;
        std::vector<QPointF> points;
        int32_t state = 0;
        QString name;
    };

    CUTouchOverlayLayer(int32_t frameBuffer, OutputSource points, StrokeSource strokes, CUTouchSensors* sensors);
    ~CUTouchOverlayLayer() override;

    // Queues an event while the layer accepts them (any thread).
    void PostEvent(Event event);
    // The layer's swipe gesture, fed by the device callback only.
    CUTouchGesture& Gesture() { return *m_gesture; }

    void Update() override;
    void BeginPlay() override;
    void EndPlay() override;
    void AddSensor(CTouchSensor* sensor) override;
    void RemoveSensor(CTouchSensor* sensor) override;

    // ---- IOverlayLayer ----
    void AttachTouchScreen(const QString& name) override;
    QString GetTouchScreenName() const override;

private:
    void DeliverEvent(Event& event);

    CUTouchSensors* m_sensors;
    StrokeSource m_strokes;
    std::unique_ptr<CUTouchGesture> m_gesture;
    std::atomic<bool> m_accepting{false};
    Guarded<std::deque<Event>> m_queue;
};

} // namespace orvia::touch
