#include "touch/mt7/MT7TouchOverlayLayer.h"

#include "platform/log/Logger.h"
#include "touch/TouchMode.h"
#include "touch/hid/HidOverlayCalibrator.h"
#include "touch/mt7/MT7Sensors.h"

#include <exception>

namespace orvia::touch {

namespace {

constexpr int32_t kMT7NewTraces = 3;
constexpr int32_t kMT7Matched = 1;
constexpr float kMT7NoPoint = -1000.0f;

thread_local CMT7TouchOverlayLayer* t_mt7PollingLayer = nullptr;

void* MT7OutputContext(int32_t number)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(number));
}

} // namespace

CMT7TouchOverlayLayer::CMT7TouchOverlayLayer(int32_t frameBuffer, OutputSource points, StrokeSource strokes,
                                             CMT7Sensors* sensors, const std::string& strokeFile)
    : COverlayLayer(frameBuffer, kKindMT7, std::move(points)), m_sensors(sensors), m_strokes(std::move(strokes))
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "Touch", "Framebuffer Number: %d Engine XML Path: %s\n", frameBuffer, strokeFile.c_str());
    if (m_sensors)
        m_engine = m_sensors->Libraries().CreateEngine(strokeFile, &StrokeCallback, MT7OutputContext(frameBuffer));
    log.Log(1, "Touch", "Framebuffer Number: %d Engine Handle: %p\n", frameBuffer,
            reinterpret_cast<void*>(static_cast<uintptr_t>(m_engine)));
    SetCalibrator(std::make_unique<CHidOverlayCalibrator>());
    GetCalibrator()->LoadCalibration(frameBuffer);
}

CMT7TouchOverlayLayer::~CMT7TouchOverlayLayer()
{
    if (m_sensors && m_engine != 0)
        m_sensors->Libraries().ReleaseEngine(m_engine);
    m_engine = 0;
}

void CMT7TouchOverlayLayer::Update()
{
    if (!m_sensors)
        return;
    CMT7TouchOverlayLayer* outer = t_mt7PollingLayer;
    t_mt7PollingLayer = this;
    try {
        m_sensors->Libraries().Poll();
    } catch (const std::exception&) {
        CLogger::Instance().Log(15, "Touch", "Touch Caught exception in play thread\n");
    } catch (...) {
        CLogger::Instance().Log(15, "Touch", "Touch Caught exception in play thread\n");
    }
    t_mt7PollingLayer = outer;
}

CMT7TouchOverlayLayer* CMT7TouchOverlayLayer::Polling(void* context)
{
    CMT7TouchOverlayLayer* layer = t_mt7PollingLayer;
    const auto number = static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
    return layer && layer->GetFrameBufferNumber() == number ? layer : nullptr;
}

void CMT7TouchOverlayLayer::AddSensor(CTouchSensor* sensor)
{
    if (!sensor || sensor->GetKind() != CTouchSensor::kKindMT7 || !m_sensors)
        return;
    RemoveSensor(sensor);
    const uint32_t handle = m_sensors->Link(GetFrameBufferNumber(), sensor->GetName());
    if (handle != 0 && m_sensors->Libraries().HasSensorCallbackEntry())
        m_sensors->Libraries().SetSensorCallback(handle, &SensorCallback, MT7OutputContext(GetFrameBufferNumber()));
}

void CMT7TouchOverlayLayer::RemoveSensor(CTouchSensor* sensor)
{
    if (!sensor || sensor->GetKind() != CTouchSensor::kKindMT7 || !m_sensors)
        return;
    m_sensors->Unlink(sensor->GetName());
}

void CMT7TouchOverlayLayer::AttachTouchScreen(const QString& name)
{
    if (!m_sensors)
        return;
    const QString current = m_sensors->BoundTo(GetFrameBufferNumber());
    if (!current.isEmpty())
        m_sensors->Unlink(current);
    for (const CMT7Sensors::Entry& entry : m_sensors->Entries()) {
        if (!name.isEmpty() && entry.sensor->GetName() == name) {
            AddSensor(entry.sensor);
            return;
        }
    }
}

QString CMT7TouchOverlayLayer::GetTouchScreenName() const
{
    return m_sensors ? m_sensors->BoundTo(GetFrameBufferNumber()) : QString();
}

void CMT7TouchOverlayLayer::SensorCallback(int32_t event, uint32_t sensor, void* context)
{
    if (CMT7TouchOverlayLayer* layer = Polling(context))
        layer->OnSensor(event, sensor);
}

void CMT7TouchOverlayLayer::TraceCallback(int32_t event, uint32_t trace, void* context)
{
    (void)event;
    if (CMT7TouchOverlayLayer* layer = Polling(context))
        layer->OnTrace(trace);
}

void CMT7TouchOverlayLayer::StrokeCallback(int32_t event, uint32_t match, void* context)
{
    CMT7TouchOverlayLayer* layer = Polling(context);
    if (layer && event == kMT7Matched)
        layer->OnStroke(match);
}

void CMT7TouchOverlayLayer::OnSensor(int32_t event, uint32_t sensor)
{
    const CMT7Libraries& libraries = m_sensors->Libraries();
    if (event == CMT7Sensors::kArrival || event == CMT7Sensors::kDeparture) {
        CLogger::Instance().Log(1, "Touch", "Sensor %s Layer: %p FBNum: %d Name: %s Handle: %p\n",
                                event == CMT7Sensors::kArrival ? "Arrival" : "Departure", static_cast<void*>(this),
                                GetFrameBufferNumber(), libraries.GetSensorName(sensor).c_str(),
                                reinterpret_cast<void*>(static_cast<uintptr_t>(sensor)));
        libraries.ReleaseSensor(sensor);
        return;
    }
    if (event != kMT7NewTraces)
        return;
    while (const uint32_t trace = libraries.GetNextTrace(sensor)) {
        libraries.SetTraceCallback(trace, &TraceCallback, MT7OutputContext(GetFrameBufferNumber()));
        OnTrace(trace);
    }
}

bool CMT7TouchOverlayLayer::Counts(int32_t type) const
{
    return (type == kLiftOff && TouchMode::OnLiftoff()) || (type == kTouchDown && TouchMode::OnTouchdown());
}

void CMT7TouchOverlayLayer::OnTrace(uint32_t trace)
{
    const CMT7Libraries& libraries = m_sensors->Libraries();
    COverlayCalibrator* calibrator = GetCalibrator();
    const bool calibrating = calibrator && calibrator->IsCalibrating();
    // A copy of the trace as far as it has come, for the stroke engine.
    if (!calibrating && TouchMode::OnLiftoff() && m_engine != 0)
        libraries.AddTrace(m_engine, libraries.CloneTrace(trace));
    while (const uint32_t event = libraries.GetNextEvent(trace)) {
        const int32_t type = libraries.GetEventType(event);
        const float x = libraries.GetEventX(event);
        const float y = libraries.GetEventY(event);
        libraries.ReleaseEvent(event);
        if (calibrating) {
            if (type == kLiftOff) {
                calibrator->CapturePoint(x, y);
                libraries.ReleaseTrace(trace);
                return;
            }
            continue;
        }
        TakePoint(x, y, Counts(type));
        if (type == kLiftOff) {
            libraries.ReleaseTrace(trace);
            return;
        }
    }
}

void CMT7TouchOverlayLayer::OnStroke(uint32_t match)
{
    const CMT7Libraries& libraries = m_sensors->Libraries();
    COverlayCalibrator* calibrator = GetCalibrator();
    const auto map = [calibrator](float x, float y) { return calibrator ? calibrator->MapPoint(x, y) : QPointF(x, y); };
    const QString name = QString::fromStdString(libraries.GetMatchName(match));
    const int32_t count = libraries.GetMatchTraceCount(match);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t trace = libraries.GetMatchTrace(match, i);
        const int32_t events = libraries.GetEventCount(trace);
        if (events <= 0) {
            libraries.ReleaseTrace(trace);
            continue;
        }
        std::vector<QPointF> points;
        float previousX = kMT7NoPoint;
        float previousY = kMT7NoPoint;
        for (int32_t index = 0; index < events - 1; ++index) {
            const uint32_t event = libraries.GetEvent(trace, index);
            const float x = libraries.GetEventX(event);
            const float y = libraries.GetEventY(event);
            libraries.ReleaseEvent(event);
            if (x != previousX || y != previousY) {
                previousX = x;
                previousY = y;
                points.push_back(map(x, y));
            }
        }
        const uint32_t last = libraries.GetEvent(trace, events - 1);
        const int32_t type = libraries.GetEventType(last);
        const float lastX = libraries.GetEventX(last);
        const float lastY = libraries.GetEventY(last);
        // The touch location follows the stroke's end (mapped there).
        TakePoint(lastX, lastY, false);
        points.push_back(map(lastX, lastY));
        if (Counts(type) && m_strokes)
            m_strokes(GetFrameBufferNumber(), points, name);
        libraries.ReleaseEvent(last);
        libraries.ReleaseTrace(trace);
    }
}

} // namespace orvia::touch
