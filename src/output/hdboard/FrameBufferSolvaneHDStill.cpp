// CFrameBufferSolvaneHD: what the board shows outside plays (stills and the
// black frame of a stop), the clearing of its frame memory and the register
// dump.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "output/hdboard/HdBoardClock.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orvia {

namespace {

constexpr int32_t kHdBlackExitMs = 400;
constexpr int32_t kHdBlackAlignMs = 30;
constexpr int32_t kHdClearRetryMs = 1;
constexpr const char* kHdRegisterFile = "ListRegisters.txt";

struct HdDumpedRegister
{
    int32_t bar;
    uint32_t offset;
};
constexpr HdDumpedRegister kHdBar2Dumped[] = {{2, 0x54}, {2, 0x58}, {2, 0x6C}, {2, 0x70}, {2, 0x134}};
constexpr uint32_t kHdBar0LastDumped = 0x3C;

// The register's 32 bits from bit 31 down, a blank after every fourth.
std::string FormatHdRegisterBits(uint32_t value)
{
    std::string text;
    for (int32_t bit = 31; bit >= 0; --bit) {
        text += ((value >> bit) & 1u) != 0 ? '1' : '0';
        if (bit % 4 == 0)
            text += ' ';
    }
    return text;
}

} // namespace

bool CFrameBufferSolvaneHD::Stop(bool erase)
{
    CSimulatedFrameBuffer::Stop(erase);
    WriteBlackFrame();
    return true;
}

bool CFrameBufferSolvaneHD::WriteBlackFrame()
{
    if (!IsOpen())
        return false;
    const int32_t board = GetBoardNum();
    Driver().StopAnimation(board);
    Driver().ExitAnimation(board);
    m_clock->Sleep(kHdBlackExitMs);
    const uint32_t bytes = BoardFrameBytes();
    if (bytes == 0)
        return false;
    const std::vector<uint8_t> black(bytes, 0);
    AlignFrames();
    m_clock->Sleep(kHdBlackAlignMs);
    return WriteFrame(black.data(), -1, true) >= 0;
}

bool CFrameBufferSolvaneHD::ShowPicture(const uint8_t* pixels)
{
    if (IsBusy() || IsRunning() || IsPreview() || !IsOpen())
        return false;
    const uint32_t bytes = BoardFrameBytes();
    const size_t picture = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()) * 4u;
    if (bytes == 0)
        return false;
    std::vector<uint8_t> frame(bytes, 0);
    if (pixels) {
        std::copy(pixels, pixels + std::min(picture, frame.size()), frame.begin());
    } else {
        // The current picture of the output (the base's read-back of what it shows).
        std::vector<uint8_t> shown;
        if (GetOutputPicture(&shown, GetWidth(), GetHeight(), kFrameFormatBgra))
            std::copy(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(std::min(shown.size(), frame.size())),
                      frame.begin());
    }
    ReportStreamError();
    return WriteFrame(frame.data(), -1, true) >= 0;
}

bool CFrameBufferSolvaneHD::ClearAllFrameBuffers()
{
    if (!IsOpen())
        return false;
    const uint32_t bytes = BoardFrameBytes();
    if (bytes == 0)
        return false;
    const std::vector<uint8_t> zero(bytes, 0);
    const int32_t board = GetBoardNum();
    for (int32_t written = 0; written < kClearWrites;) {
        const int64_t start = m_clock->NowMs();
        int32_t answer = Driver().WritePlainFrame(board, zero.data());
        while ((answer == SOLVANEHD_WRITE_BUSY || answer == SOLVANEHD_WRITE_BUSY_DMA) &&
               m_clock->NowMs() - start < kClearBusyLimitMs) {
            m_clock->Sleep(kHdClearRetryMs);
            answer = Driver().WritePlainFrame(board, zero.data());
        }
        if (answer != SOLVANEHD_WRITE_BUSY && answer != SOLVANEHD_WRITE_BUSY_DMA) {
            ++written;
            continue;
        }
        PromptRequest request;
        request.text = QStringLiteral("SolvaneHD Board %1 Failed During ClearAllFrameBuffers()").arg(board);
        request.buttons = PromptButtons::RetryCancel;
        request.icon = PromptIcon::Warning;
        request.defaultAnswer = IDCANCEL;
        CLogger::Instance().Log(7, "SolvaneHD", "%s", qPrintable(request.text));
        if (orvia::ServiceOrDefault<PromptService>().Prompt(request) != IDRETRY)
            return true;
        written = 0;
    }
    return true;
}

void CFrameBufferSolvaneHD::DumpRegisters()
{
    const std::string path = JoinHdPath(CHdDriverLibrary::Process().ProgramFolder(), kHdRegisterFile);
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        CLogger::Instance().Log(7, "SolvaneHD", "FB%d: %s cannot be opened for the register dump", GetNumber(),
                                path.c_str());
        return;
    }
    const QByteArray now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss")).toLatin1();
    std::fprintf(file, "\n\n\nList Registers as of ----- %s ---------------------------\n\n", now.constData());
    if (IsOpen() && Driver().Has(CHdDriverEntries::kGetRegister)) {
        std::fprintf(file, "                                28   24   20   16   12    8    4    0\n\n");
        for (uint32_t offset = 0; offset <= kHdBar0LastDumped; offset += 4) {
            uint32_t value = 0;
            ReadRegister(kBar0, offset, &value);
            std::fprintf(file, "BAR 0 Reg %02x  ----- %08x  %s\n\n", offset, value, FormatHdRegisterBits(value).c_str());
        }
        for (const HdDumpedRegister& reg : kHdBar2Dumped) {
            uint32_t value = 0;
            ReadRegister(reg.bar, reg.offset, &value);
            // A three-digit offset takes one blank of the two.
            std::fprintf(file, reg.offset > 0xFF ? "BAR 2 Reg %x ----- %08x  %s\n\n" : "BAR 2 Reg %02x  ----- %08x  %s\n\n",
                         reg.offset, value, FormatHdRegisterBits(value).c_str());
        }
    }
    std::fclose(file);
}

} // namespace orvia
