#include "touch/layers/TouchSensor.h"

#include "touch/layers/TouchOverlayLayer.h"

namespace orvia::touch {

QString TouchSensorKindName(int32_t kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Unknown");
    case CTouchSensor::kKindMT7:
        return QStringLiteral("3M MT7");
    case CTouchSensor::kKindUTouch:
        return QStringLiteral("UTouch");
    case CTouchSensor::kKindHid:
        return QStringLiteral("HID");
    default:
        return QStringLiteral("None");
    }
}

int32_t LayerKindForSensorKind(int32_t kind)
{
    switch (kind) {
    case CTouchSensor::kKindMT7:
        return COverlayLayer::kKindMT7;
    case CTouchSensor::kKindUTouch:
        return COverlayLayer::kKindUTouch;
    case CTouchSensor::kKindHid:
        return COverlayLayer::kKindHid;
    default:
        return COverlayLayer::kKindNone;
    }
}

} // namespace orvia::touch
