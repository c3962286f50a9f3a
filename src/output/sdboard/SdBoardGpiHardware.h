#pragma once

// CSdBoardGpiHardware: the GPI hardware with the older SD boards' GPIs: the
// boards of the SD outputs in frame-buffer order, their pin outputs as
// board commands on each board's channel, and their inputs reported by the
// board library (DRegisterGPIOCallBack) to the GPI manager. Everything
// else goes to the hardware it wraps (the generic device, the simulated
// board, the HD boards' GPIs: CForwardingGpiHardware).
//
// Threads: the user-interface thread; pin outputs from their own threads;
// inputs arrive on the library's.

#include "events/gpi/ForwardingGpiHardware.h"

#include <functional>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBufferKor;

class CSdBoardGpiHardware : public events::CForwardingGpiHardware
{
public:
    // `boards`: the SD outputs as they are when asked.
    using BoardList = std::function<std::vector<CFrameBufferKor*>()>;
    CSdBoardGpiHardware(events::IGpiHardware& other, BoardList boards);
    // The outputs asked from now on (empty: none any more).
    void SetBoards(BoardList boards);

    std::vector<int32_t> GetSdBoardNumbers() const override;
    bool SendBoardCommand(int32_t board, const std::string& command) override;
    bool RegisterSdBoardInputs(int32_t board, std::function<void(uint32_t pins)> onInputs) override;

private:
    CFrameBufferKor* FindBoard(int32_t board) const;
    std::vector<CFrameBufferKor*> Boards() const;

    mutable std::mutex m_boardsLock; // guards m_boards: pin outputs ask from their own threads
    BoardList m_boards;
};

} // namespace orvia
