#pragma once

// CPBEGPIOut (kind 5, "GPI Out"): drives GPI output pins when playout
// reaches its frame: 0 pulses each pin, 1 sets it inactive, 2 active (each
// output on a thread of its own, CGPIPin::Drive). Nothing is driven off
// line. The pins are those of the GPI manager (Service<CDialogLEGpioMgr>),
// listed by GPI number, at most once each.
//
// Record: int32 version 3; int32 count n; n uint16 GPI numbers; int32
// operation; int32 record length 16 + 2n (a newer writer may store more:
// the bytes beyond are skipped); the common part. On load a number without
// a pin on this machine is dropped.

#include "events/chain/PlaybackEvent.h"

#include <vector>

class CPBEGPIOut : public CPlaybackEvent
{
public:
    static constexpr int32_t kVersion = 3;
    enum Operation : int32_t { kPulse = 0, kLow = 1, kHigh = 2 };

    explicit CPBEGPIOut(CTransformation* transformation);

    // Ignores 0 and a number already listed; else appends.
    void AddPin(uint16_t number);
    void RemovePin(uint16_t number);
    const std::vector<uint16_t>& GetPins() const { return m_pins; }
    void SetOperation(int32_t operation) { m_operation = operation; }
    int32_t GetOperation() const { return m_operation; }

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;

private:
    std::vector<uint16_t> m_pins;
    int32_t m_operation = kPulse;
};
