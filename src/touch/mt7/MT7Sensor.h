#pragma once

// CMT7Sensor: one MT7 sensor: kind 1, numbered by the library's sensor id,
// named by the library, with the library's handle of it (0 while the sensor
// has gone). It drives board, GPU and external outputs.

#include "touch/layers/TouchSensor.h"

namespace orvia::touch {

class CMT7Sensor final : public CTouchSensor
{
public:
    CMT7Sensor(QString name, int32_t number, uint32_t handle)
        : CTouchSensor(std::move(name), number, kKindMT7), m_handle(handle)
    {
    }

    uint32_t GetHandle() const { return m_handle.load(); }
    void SetHandle(uint32_t handle) { m_handle.store(handle); }
    bool SupportsOutputKind(int32_t outputKind) const override;

private:
    std::atomic<uint32_t> m_handle;
};

} // namespace orvia::touch
