#pragma once

// CMT7TouchOverlayLayer: the overlay layer of an output whose touch screen
// is an MT7 sensor (layer kind 2). It polls the trace library once when a
// play begins and once per rendered frame, on the output's play thread;
// the library calls back from inside that poll, and only a poll of the
// output's own layer acts on them:
//   - a sensor's new traces get the trace callback and are read at once;
//   - each event of a trace moves the touch location (through the
//     calibrator); a touch-down is delivered while OnTouchdown is set, a
//     lift-off while OnLiftoff is set, and the lift-off ends the trace;
//   - while OnLiftoff is set, each run over a trace hands a copy of it to
//     the stroke engine (made from "testtouch.xml" beside the program),
//     whose matches go to the output as named point lists (repeated raw
//     points dropped, the last one kept), filtered by their last event like
//     touches;
//   - while calibrating, lift-offs become calibration points, unmapped, and
//     nothing is delivered or fed.
// Its calibrator draws the calibration screen over the output's picture.

#include "touch/layers/TouchOverlayLayer.h"

#include <string>

namespace orvia::touch {

class CMT7Sensors;

class CMT7TouchOverlayLayer final : public COverlayLayer
{
public:
    static constexpr int32_t kTouchDown = 0;
    static constexpr int32_t kLiftOff = 2;

    CMT7TouchOverlayLayer(int32_t frameBuffer, OutputSource points, StrokeSource strokes, CMT7Sensors* sensors,
                          const std::string& strokeFile);
    ~CMT7TouchOverlayLayer() override;

    uint32_t GetEngine() const { return m_engine; }

    void Update() override;
    void BeginPlay() override { Update(); }
    void AddSensor(CTouchSensor* sensor) override;
    void RemoveSensor(CTouchSensor* sensor) override;

    // ---- IOverlayLayer ----
    void AttachTouchScreen(const QString& name) override;
    QString GetTouchScreenName() const override;

    // The callbacks the libraries are given, with the output's number as
    // their context.
    static void SensorCallback(int32_t event, uint32_t sensor, void* context);
    static void TraceCallback(int32_t event, uint32_t trace, void* context);
    static void StrokeCallback(int32_t event, uint32_t match, void* context);

private:
    // The layer whose poll runs on this thread for the output `context`
    // names, or null.
    static CMT7TouchOverlayLayer* Polling(void* context);
    void OnSensor(int32_t event, uint32_t sensor);
    void OnTrace(uint32_t trace);
    void OnStroke(uint32_t match);
    bool Counts(int32_t type) const;

    CMT7Sensors* m_sensors;
    StrokeSource m_strokes;
    uint32_t m_engine = 0;
};

} // namespace orvia::touch
