// Fuzz target: the multi-touch library's device callback as the UTouch
// family takes it: any event, touch mask, device extents and touch records
// (56 bytes each, with GetTouch's answer for each) for a device bound to a
// playing layer, then the layer's delivery in either touch mode.
//
// Input: event (1 byte), mode (1 byte: bit 0 lift-off mode, bit 1 calibrating),
// mask (4 bytes), the extents' answer (1 byte) and four floats (16 bytes),
// then per touch GetTouch's answer (1 byte) and its record (56 bytes).
//
// Checked besides crashes: every point delivered is finite (a device whose
// extents do not scale delivers nothing), and a gesture comes with a name.

#include "FuzzSupport.h"

#include "touch/TouchMode.h"
#include "touch/utouch/MultiTouchLibrary.h"
#include "touch/utouch/UTouchOverlayLayer.h"
#include "touch/utouch/UTouchRecord.h"
#include "touch/utouch/UTouchSensors.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

constexpr int32_t kTouchInputDevice = 7;
constexpr size_t kTouchInputHeader = 1 + 1 + 4 + 1 + 16;
constexpr size_t kTouchInputRecord = 1 + orvia::touch::UTouchRecord::kSize;

std::span<const uint8_t> g_touchInput;

int32_t TouchInputCount()
{
    return 1;
}

int32_t TouchInputId(int32_t)
{
    return kTouchInputDevice;
}

int32_t TouchInputOpen(int32_t, orvia::touch::CMultiTouchLibrary::DataFn)
{
    return 1;
}

int32_t TouchInputDimensions(int32_t, float* x0, float* y0, float* x1, float* y1)
{
    if (g_touchInput.size() < kTouchInputHeader)
        return 0;
    const uint8_t* at = g_touchInput.data() + 7;
    std::memcpy(x0, at, 4);
    std::memcpy(y0, at + 4, 4);
    std::memcpy(x1, at + 8, 4);
    std::memcpy(y1, at + 12, 4);
    return g_touchInput[6] & 1;
}

// The n-th record after the header for the mask's bit n.
int32_t TouchInputGetTouch(int32_t, const void*, void* record, int32_t mask, int32_t)
{
    const auto bit = static_cast<uint32_t>(mask);
    if (bit == 0)
        return 0;
    const size_t index = static_cast<size_t>(__builtin_ctz(bit));
    const size_t offset = kTouchInputHeader + index * kTouchInputRecord;
    if (offset + kTouchInputRecord > g_touchInput.size())
        return 0;
    std::memcpy(record, g_touchInput.data() + offset + 1, orvia::touch::UTouchRecord::kSize);
    return g_touchInput[offset];
}

void CheckTouchInputPoint(QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        orvia::fuzz::Fail("a touch was delivered at (%f, %f)", point.x(), point.y());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kTouchInputHeader)
        return 0;
    g_touchInput = std::span<const uint8_t>(data, size);
    orvia::touch::CMultiTouchLibrary::Table table;
    using Library = orvia::touch::CMultiTouchLibrary;
    table.entries[Library::kGetConnectedDeviceCount] = reinterpret_cast<void*>(&TouchInputCount);
    table.entries[Library::kGetConnectedDeviceID] = reinterpret_cast<void*>(&TouchInputId);
    table.entries[Library::kOpenDevice] = reinterpret_cast<void*>(&TouchInputOpen);
    table.entries[Library::kGetTouchScreenDimensions] = reinterpret_cast<void*>(&TouchInputDimensions);
    table.entries[Library::kGetTouch] = reinterpret_cast<void*>(&TouchInputGetTouch);

    orvia::touch::CUTouchSensors sensors;
    sensors.StartWith(std::make_unique<Library>(table), 0);
    const bool liftOff = (data[1] & 1) != 0;
    orvia::touch::TouchMode::SetLiftoffMode(liftOff);
    {
        orvia::touch::CUTouchOverlayLayer layer(
            1, [](int32_t, QPointF point) { CheckTouchInputPoint(point); },
            [](int32_t, const std::vector<QPointF>& points, const QString& name) {
                if (name.isEmpty())
                    orvia::fuzz::Fail("a gesture without a name");
                for (const QPointF& point : points)
                    CheckTouchInputPoint(point);
            },
            &sensors);
        if (!sensors.Entries().empty())
            layer.AddSensor(sensors.Entries().front().sensor);
        const orvia::touch::COverlayCalibrator::CaptureTarget target{[] { return 0; }, [] {}};
        if ((data[1] & 2) != 0) {
            layer.GetCalibrator()->SetCaptureTarget(&target);
            layer.GetCalibrator()->SetCalibrating(true);
        }
        layer.BeginPlay();
        int32_t mask = 0;
        std::memcpy(&mask, data + 2, 4);
        orvia::touch::CUTouchSensors::DeviceCallback(kTouchInputDevice, static_cast<int8_t>(data[0]), data, mask, 0);
        layer.Update();
        layer.EndPlay();
        layer.GetCalibrator()->SetCaptureTarget(nullptr);
    }
    sensors.Stop();
    return 0;
}
