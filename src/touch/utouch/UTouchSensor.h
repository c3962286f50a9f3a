#pragma once

// CUTouchSensor: one device of the multi-touch library: kind 2, number -1,
// named "UTouch - %d" by its device id, with the device's information
// record as the library gave it (six words, not read). It drives board, GPU
// and external outputs.

#include "touch/layers/TouchSensor.h"

#include <array>

namespace orvia::touch {

class CUTouchSensor final : public CTouchSensor
{
public:
    using DeviceInfo = std::array<int32_t, 6>;

    CUTouchSensor(int32_t deviceId, const DeviceInfo& info);

    int32_t GetDeviceId() const { return m_deviceId; }
    const DeviceInfo& GetDeviceInfo() const { return m_info; }
    bool SupportsOutputKind(int32_t outputKind) const override;

private:
    const int32_t m_deviceId;
    const DeviceInfo m_info;
};

} // namespace orvia::touch
