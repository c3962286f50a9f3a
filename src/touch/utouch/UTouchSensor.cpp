#include "touch/utouch/UTouchSensor.h"

namespace orvia::touch {

namespace {

constexpr int32_t kUTouchBoardOutputKind = 32;
constexpr int32_t kUTouchGpuOutputKind = 128;
constexpr int32_t kUTouchExternalOutputKind = 256;

} // namespace

CUTouchSensor::CUTouchSensor(int32_t deviceId, const DeviceInfo& info)
    : CTouchSensor(QStringLiteral("UTouch - %1").arg(deviceId), -1, kKindUTouch), m_deviceId(deviceId), m_info(info)
{
}

bool CUTouchSensor::SupportsOutputKind(int32_t outputKind) const
{
    return outputKind == kUTouchBoardOutputKind || outputKind == kUTouchGpuOutputKind
           || outputKind == kUTouchExternalOutputKind;
}

} // namespace orvia::touch
