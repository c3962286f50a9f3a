#include "output/hdboard/HdBoardGpiHardware.h"

#include "output/hdboard/HdDriverLibrary.h"
#include "platform/log/Logger.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

namespace orvia {

namespace {

constexpr int32_t kHdGpiBankShift = 16; // bank 2's direction: x 16
constexpr uint16_t kHdInputMask = 0xFFFF;

bool ValidHdLine(int32_t line)
{
    return line >= 0 && line < CHdBoardGpiHardware::kMaxLines;
}

void ClearHdDescriptor(int32_t descriptor)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(descriptor, &count, sizeof count);
}

} // namespace

CHdBoardGpiHardware::CHdBoardGpiHardware(events::IGpiHardware& other) : events::CForwardingGpiHardware(other) {}

CHdBoardGpiHardware::~CHdBoardGpiHardware()
{
    const CHdDriverEntries& driver = CHdDriverLibrary::Process().Entries();
    std::lock_guard lock(m_lineLock);
    for (Line& line : m_lines) {
        if (line.event >= 0)
            driver.DeleteGpioEvent(line.board, line.event);
        if (line.wake >= 0)
            ::close(line.wake);
        line = Line();
    }
}

bool CHdBoardGpiHardware::HasBoards()
{
    return CHdDriverLibrary::Process().IsLoaded() && !CHdDriverLibrary::Process().OwnedBoards().empty();
}

std::vector<int32_t> CHdBoardGpiHardware::GetHdFrameBuffers() const
{
    std::vector<int32_t> numbers;
    const CHdDriverLibrary& library = CHdDriverLibrary::Process();
    for (int32_t board : library.OwnedBoards())
        if (const IHdBoardOwner* owner = library.Owner(board))
            numbers.push_back(owner->OwnerNumber());
    return numbers;
}

int32_t CHdBoardGpiHardware::BoardOf(int32_t frameBuffer) const
{
    const CHdDriverLibrary& library = CHdDriverLibrary::Process();
    for (int32_t board : library.OwnedBoards())
        if (const IHdBoardOwner* owner = library.Owner(board); owner && owner->OwnerNumber() == frameBuffer)
            return board;
    return -1;
}

int32_t CHdBoardGpiHardware::BoardOfLine(int32_t line) const
{
    const std::vector<int32_t> boards = CHdDriverLibrary::Process().OwnedBoards();
    return line >= 0 && line < static_cast<int32_t>(boards.size()) ? boards[static_cast<size_t>(line)] : -1;
}

bool CHdBoardGpiHardware::WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level)
{
    const int32_t board = BoardOf(frameBuffer);
    if (board < 0)
        return false;
    CHdDriverLibrary::Process().Entries().SetGpio(board, pin, level);
    return true;
}

bool CHdBoardGpiHardware::ConfigureHdGpio(int32_t frameBuffer, const std::string& text)
{
    const int32_t board = BoardOf(frameBuffer);
    int32_t device = 0;
    int32_t first = 0;
    int32_t second = 0;
    if (board < 0 || std::sscanf(text.c_str(), "%d -p1 %d -p2 %d", &device, &first, &second) != 3) {
        CLogger::Instance().Log(7, "SolvaneHD", "FB%d: GPIO configuration \"%s\" not taken", frameBuffer,
                                text.c_str());
        return false;
    }
    const uint32_t state = static_cast<uint32_t>(second * kHdGpiBankShift + first);
    CHdDriverLibrary::Process().Entries().SetGpioState(board, state);
    return true;
}

bool CHdBoardGpiHardware::OpenHdLine(int32_t line)
{
    const int32_t board = BoardOfLine(line);
    if (!ValidHdLine(line) || board < 0)
        return false;
    std::lock_guard lock(m_lineLock);
    Line& hd = m_lines[static_cast<size_t>(line)];
    if (hd.event >= 0)
        return true;
    int32_t descriptor = -1;
    if (!CHdDriverLibrary::Process().Entries().CreateGpioEvent(board, &descriptor) || descriptor < 0)
        return false;
    hd.board = board;
    hd.event = descriptor;
    hd.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return true;
}

bool CHdBoardGpiHardware::WaitHdLine(int32_t line, uint32_t milliseconds)
{
    if (!ValidHdLine(line))
        return false;
    int32_t event = -1;
    int32_t wake = -1;
    {
        std::lock_guard lock(m_lineLock);
        event = m_lines[static_cast<size_t>(line)].event;
        wake = m_lines[static_cast<size_t>(line)].wake;
    }
    if (event < 0)
        return false;
    pollfd descriptors[2] = {{event, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = ::poll(descriptors, wake >= 0 ? 2 : 1, static_cast<int>(milliseconds));
    if (ready <= 0)
        return false;
    if ((descriptors[1].revents & POLLIN) != 0)
        ClearHdDescriptor(wake);
    if ((descriptors[0].revents & POLLIN) == 0)
        return false;
    ClearHdDescriptor(event);
    return true;
}

void CHdBoardGpiHardware::WakeHdLine(int32_t line)
{
    if (!ValidHdLine(line))
        return;
    std::lock_guard lock(m_lineLock);
    if (const int32_t wake = m_lines[static_cast<size_t>(line)].wake; wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }
}

bool CHdBoardGpiHardware::ReadHdInputs(int32_t line, uint16_t& word)
{
    const CHdDriverEntries& driver = CHdDriverLibrary::Process().Entries();
    const int32_t board = BoardOfLine(line);
    if (board < 0 || !driver.Has(CHdDriverEntries::kGetGpio))
        return false;
    uint32_t inputs = 0;
    if (!driver.GetGpio(board, &inputs))
        return false;
    word = static_cast<uint16_t>(inputs & kHdInputMask);
    return true;
}

} // namespace orvia
