#pragma once

// COverlayLayer: the touch overlay layer of one output. It turns its
// sensor's input into touch points in the output's normalised coordinates
// (through its calibrator), keeps the last touch location (-100, -100: none)
// so that the output can mark it, and hands every touch that counts to the
// output (CFrameBuffer::DoTouch), whose hot spots it may hit. A touch-down
// counts only while OnTouchdown is set, a lift-off only while OnLiftoff is
// (touch/TouchMode.h); while calibrating, points go to the calibrator
// instead.
//
// Kinds: 1 the test layer, 2 MT7, 3 UTouch, 4 HID.
//
// The output owns its layer (IOverlayLayer). The output's play thread tells
// it where a play stands (BeginPlay, Update, EndPlay); touches come on the
// thread of the window that receives them.

#include "output/ports/OverlayLayer.h"
#include "platform/threads/Guarded.h"
#include "touch/layers/OverlayCalibrator.h"

#include <QPointF>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CGL;

namespace orvia::touch {

class CTouchSensor;

class COverlayLayer : public IOverlayLayer
{
public:
    static constexpr int32_t kKindNone = 0;
    static constexpr int32_t kKindTest = 1;
    static constexpr int32_t kKindMT7 = 2;
    static constexpr int32_t kKindUTouch = 3;
    static constexpr int32_t kKindHid = 4;
    static constexpr float kNoTouch = -100.0f;

    // Where a layer's touches go: the output of that number, found when a
    // touch comes (CFrameBuffer::DoTouch at its cue frame, with the empty
    // gesture name).
    using OutputSource = std::function<void(int32_t number, QPointF point)>;
    // Where a layer's strokes and gestures go: the output of that number
    // (CFrameBuffer::DoTouch with the point list at its cue frame, with the
    // gesture's name).
    using StrokeSource = std::function<void(int32_t number, const std::vector<QPointF>& points, const QString& name)>;

    COverlayLayer(int32_t frameBuffer, int32_t kind, OutputSource outputs);
    ~COverlayLayer() override;

    int32_t GetKind() const { return m_kind; }
    int32_t GetFrameBufferNumber() const { return m_frameBuffer; }
    COverlayCalibrator* GetCalibrator() const { return m_calibrator.get(); }
    QPointF GetTouchLocation() const;

    virtual void Update() {}
    virtual void BeginPlay() {}
    virtual void EndPlay() {}
    virtual void AddSensor(CTouchSensor* sensor) { (void)sensor; }
    virtual void RemoveSensor(CTouchSensor* sensor) { (void)sensor; }

    // The phase of a touch event.
    enum class TouchEvent
    {
        Down,
        Up,
        Move
    };
    // A raw point of an event: calibrating, the calibrator captures it
    // (when the event counts); else the mapped point becomes the touch
    // location and, when it counts, goes to the output.
    void TakePoint(float rawX, float rawY, bool counts);

    // The touch-location marker (a red and a white square) over the
    // current viewport, when the layer draws it.
    void DrawTouchLocation(CGL& gl) const;

    // ---- IOverlayLayer ----
    // Draws the calibration screen (while calibrating) and the marker after
    // the output's frame, where a context is current.
    bool RefreshLayerObject() override;
    void OnOutputEvent(OutputEvent event) override;
    bool GetCalibratorRect(float rect[4]) const override;
    bool SetCalibratorRect(const float rect[4]) override;
    bool GetDrawTouchLoc() const override { return m_drawTouchLoc.load(); }
    void SetDrawTouchLoc(bool draw) override { m_drawTouchLoc.store(draw); }

protected:
    void SetCalibrator(std::unique_ptr<COverlayCalibrator> calibrator) { m_calibrator = std::move(calibrator); }
    // Hands a mapped point to the output (nothing without one).
    void Deliver(QPointF point);

private:
    const int32_t m_frameBuffer;
    const int32_t m_kind;
    OutputSource m_outputs;
    std::unique_ptr<COverlayCalibrator> m_calibrator;
    std::atomic<bool> m_drawTouchLoc{false};
    Guarded<QPointF> m_location{QPointF(kNoTouch, kNoTouch)};
};

} // namespace orvia::touch
