#include "touch/mt7/MT7Sensor.h"

namespace orvia::touch {

namespace {

constexpr int32_t kMT7BoardOutputKind = 32;
constexpr int32_t kMT7GpuOutputKind = 128;
constexpr int32_t kMT7ExternalOutputKind = 256;

} // namespace

bool CMT7Sensor::SupportsOutputKind(int32_t outputKind) const
{
    return outputKind == kMT7BoardOutputKind || outputKind == kMT7GpuOutputKind || outputKind == kMT7ExternalOutputKind;
}

} // namespace orvia::touch
