#include "touch/layers/TouchSensor.h"

#include "touch/layers/TouchOverlayLayer.h"

namespace orvia::touch {

QString TouchSensorKindName(int32_t kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Unknown");
    case 1:
        return QStringLiteral("3M MT7");
    case 2:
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
    case 1:
        return COverlayLayer::kKindMT7;
    case 2:
        return COverlayLayer::kKindUTouch;
    case CTouchSensor::kKindHid:
        return COverlayLayer::kKindHid;
    default:
        return COverlayLayer::kKindNone;
    }
}

} // namespace orvia::touch
