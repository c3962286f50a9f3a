#include "output/sdboard/SdBoardGpiHardware.h"

#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"

namespace orvia {

CSdBoardGpiHardware::CSdBoardGpiHardware(events::IGpiHardware& other, BoardList boards)
    : CForwardingGpiHardware(other), m_boards(std::move(boards))
{
}

void CSdBoardGpiHardware::SetBoards(BoardList boards)
{
    std::lock_guard lock(m_boardsLock);
    m_boards = std::move(boards);
}

std::vector<CFrameBufferKor*> CSdBoardGpiHardware::Boards() const
{
    std::lock_guard lock(m_boardsLock);
    return m_boards ? m_boards() : std::vector<CFrameBufferKor*>{};
}

std::vector<int32_t> CSdBoardGpiHardware::GetSdBoardNumbers() const
{
    std::vector<int32_t> numbers;
    for (CFrameBufferKor* buffer : Boards()) {
        const CBlixInterface* channel = buffer ? buffer->Interface() : nullptr;
        if (channel && channel->IsBooted())
            numbers.push_back(channel->GetBoardIndex());
    }
    return numbers;
}

CFrameBufferKor* CSdBoardGpiHardware::FindBoard(int32_t board) const
{
    for (CFrameBufferKor* buffer : Boards()) {
        if (buffer && buffer->Interface() && buffer->Interface()->GetBoardIndex() == board)
            return buffer;
    }
    return nullptr;
}

bool CSdBoardGpiHardware::SendBoardCommand(int32_t board, const std::string& command)
{
    CFrameBufferKor* buffer = FindBoard(board);
    return buffer ? buffer->Interface()->SendCommand(command) : Other().SendBoardCommand(board, command);
}

bool CSdBoardGpiHardware::RegisterSdBoardInputs(int32_t board, std::function<void(uint32_t pins)> onInputs)
{
    CFrameBufferKor* buffer = FindBoard(board);
    return buffer ? buffer->Interface()->RegisterGpioInputs(std::move(onInputs))
                  : Other().RegisterSdBoardInputs(board, std::move(onInputs));
}

} // namespace orvia
