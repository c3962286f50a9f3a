#include "touch/utouch/UTouchOverlayLayer.h"

#include "platform/registry/RegistryStore.h"
#include "touch/TouchMode.h"
#include "touch/utouch/UTouchRecord.h"
#include "touch/utouch/UTouchSensors.h"
#include "touch/utouch/UTouchSwipeGesture.h"

namespace orvia::touch {

CUTouchOverlayLayer::CUTouchOverlayLayer(int32_t frameBuffer, OutputSource points, StrokeSource strokes,
                                         CUTouchSensors* sensors)
    : COverlayLayer(frameBuffer, kKindUTouch, std::move(points))
    , m_sensors(sensors)
    , m_strokes(std::move(strokes))
    , m_gesture(std::make_unique<CUTouchSwipeGesture>(0.0f, 0.0f))
{
    SetCalibrator(std::make_unique<COverlayCalibrator>());
    GetCalibrator()->LoadCalibration(frameBuffer);
    if (m_sensors) {
        const QString assigned = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(
            QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer %1").arg(frameBuffer));
        m_sensors->BindByName(assigned, frameBuffer);
        m_sensors->AttachLayer(frameBuffer, this);
    }
}

CUTouchOverlayLayer::~CUTouchOverlayLayer()
{
    if (m_sensors) {
        // Out of the callback's reach first: it may be queueing on this layer.
        m_sensors->DetachLayer(GetFrameBufferNumber(), this);
        m_sensors->UnbindOutput(GetFrameBufferNumber());
    }
}

void CUTouchOverlayLayer::PostEvent(Event event)
{
    if (!m_accepting.load())
        return;
    m_queue.With([&](std::deque<Event>& queue) { queue.push_back(std::move(event)); });
}

void CUTouchOverlayLayer::BeginPlay()
{
    m_queue.Set({});
    m_accepting.store(true);
}

void CUTouchOverlayLayer::EndPlay()
{
    m_accepting.store(false);
}

void CUTouchOverlayLayer::Update()
{
    // The events are delivered in order, under the queue's lock.
    m_queue.With([this](std::deque<Event>& queue) {
        while (!queue.empty()) {
            DeliverEvent(queue.front());
            queue.pop_front();
        }
    });
}

void CUTouchOverlayLayer::DeliverEvent(Event& event)
{
    const bool counts = (event.state == UTouchRecord::kStateDown && TouchMode::OnTouchdown())
                        || (event.state == UTouchRecord::kStateUp && TouchMode::OnLiftoff());
    if (event.kind == kEventPoint) {
        if (!event.points.empty())
            TakePoint(static_cast<float>(event.points.front().x()), static_cast<float>(event.points.front().y()), counts);
        return;
    }
    COverlayCalibrator* calibrator = GetCalibrator();
    if (event.kind != kEventGesture || !counts || (calibrator && calibrator->IsCalibrating()))
        return;
    if (calibrator) {
        for (QPointF& point : event.points)
            point = calibrator->MapPoint(static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
    if (m_strokes)
        m_strokes(GetFrameBufferNumber(), event.points, event.name);
}

void CUTouchOverlayLayer::AddSensor(CTouchSensor* sensor)
{
    auto* device = dynamic_cast<CUTouchSensor*>(sensor);
    if (!device || !m_sensors)
        return;
    m_sensors->BindDevice(device->GetDeviceId(), GetFrameBufferNumber());
}

void CUTouchOverlayLayer::RemoveSensor(CTouchSensor* sensor)
{
    // The device lets this output go, so that another may take it.
    auto* device = dynamic_cast<CUTouchSensor*>(sensor);
    if (device && m_sensors)
        m_sensors->DetachDevice(device->GetDeviceId());
}

void CUTouchOverlayLayer::AttachTouchScreen(const QString& name)
{
    if (!m_sensors)
        return;
    m_sensors->UnbindOutput(GetFrameBufferNumber());
    if (name.isEmpty())
        return;
    for (const CUTouchSensors::Entry& entry : m_sensors->Entries()) {
        if (entry.sensor->GetName() == name) {
            m_sensors->BindDevice(entry.sensor->GetDeviceId(), GetFrameBufferNumber());
            return;
        }
    }
}

QString CUTouchOverlayLayer::GetTouchScreenName() const
{
    return m_sensors ? m_sensors->BoundTo(GetFrameBufferNumber()) : QString();
}

} // namespace orvia::touch
