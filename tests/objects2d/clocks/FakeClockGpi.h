#pragma once

// A simulated GPI subsystem for clocks: board pins with modes and busy
// marks, manager pins with types, and a record of what clocks asked.

#include "objects2d/ports/ClockTimerGpi.h"

#include <map>
#include <utility>
#include <vector>

namespace orvia::test {

class FakeClockGpi : public IClockTimerGpi
{
public:
    int32_t GetBoardPinMode(int32_t board, int32_t pin) const override
    {
        const auto found = modes.find({board, pin});
        return found == modes.end() ? 0 : found->second;
    }
    bool IsBoardPinBusy(int32_t board, int32_t pin) const override { return busy.count({board, pin}) != 0; }
    uintptr_t WaitForInput(int32_t board, int32_t pin) override
    {
        waits.push_back({board, pin});
        return static_cast<uintptr_t>(1000 + board * 8 + pin);
    }
    bool HasGlobalAssignment(int32_t gpi) const override { return global.count(gpi) != 0; }
    bool HasPin(int32_t gpi) const override { return pinTypes.count(gpi) != 0; }
    int32_t GetPinType(int32_t gpi) const override
    {
        const auto found = pinTypes.find(gpi);
        return found == pinTypes.end() ? 0 : found->second;
    }
    void AssignClockAction(int32_t gpi, int32_t action, CNode* node) override
    {
        assigned.push_back({gpi, action});
        (void)node;
    }
    void ReleasePin(int32_t gpi) override { released.push_back(gpi); }
    bool OperatePin(int32_t gpi) override
    {
        operated.push_back(gpi);
        return true;
    }

    std::map<std::pair<int32_t, int32_t>, int32_t> modes;
    std::map<std::pair<int32_t, int32_t>, bool> busy;
    std::map<int32_t, bool> global;
    std::map<int32_t, int32_t> pinTypes;
    std::vector<std::pair<int32_t, int32_t>> waits;
    std::vector<std::pair<int32_t, int32_t>> assigned;
    std::vector<int32_t> released;
    std::vector<int32_t> operated;
};

} // namespace orvia::test
