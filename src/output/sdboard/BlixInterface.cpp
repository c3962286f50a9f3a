#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FieldWriter.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/sdboard/SdBoardLibrary.h"
#include "output/sdboard/transfer/TransferFiles.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace orvia {

namespace {

constexpr const char* kBlixChannel = "BLIXCmd";
constexpr int32_t kBlixLogOk = 1;
constexpr int32_t kBlixLogFailed = 7;
// The information block: at least 8 bytes, the busy word at 4, the scan word at 6.
constexpr size_t kBlixInfoBytes = 16;
constexpr size_t kBlixBusyOffset = 4;
constexpr size_t kBlixScanOffset = 6;
// Boards the information block can be read for (indices 0 to 4).
constexpr int32_t kBlixHighestInfoBoard = 4;
constexpr int32_t kBlixReplyPollMs = 100;
constexpr int32_t kBlixIdlePollMs = 10;
constexpr int32_t kBlixBufferPollMs = 30;
constexpr int32_t kBlixTransferStatusWord = 4;
// The read lines of a 625-line board: one less than the picture.
constexpr int32_t kBlixReadLines625 = 575;
// Replies read back to back at most in one ReadResponse.
constexpr int32_t kBlixMaxReplyParts = 64;
constexpr const char* kBlixShowFrame = "\\ME\\DS\\-1\\1\\\\";

int16_t BlixWordAt(const uint8_t* block, size_t offset)
{
    int16_t word = 0;
    std::memcpy(&word, block + offset, sizeof word);
    return word;
}

void BlixRealSleep(int32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CBlixInterface::Environment BlixProcessEnvironment(const std::string& commandLine)
{
    CSdBoardLibrary& library = CSdBoardLibrary::Process();
    CBlixInterface::Environment environment;
    environment.library = &library;
    environment.entries = &library.Entries();
    environment.channelLock = &library.ChannelLock();
    environment.sleep = BlixRealSleep;
    environment.commandLine = commandLine;
    return environment;
}

} // namespace

CBlixInterface::CBlixInterface(CFrameBuffer* owner, int32_t board, bool lines625, const std::string& commandLine)
    : CBlixInterface(owner, board, lines625, BlixProcessEnvironment(commandLine))
{
}

CBlixInterface::CBlixInterface(CFrameBuffer* owner, int32_t board, bool lines625, Environment environment)
    : m_owner(owner), m_board(board), m_lines625(lines625), m_environment(std::move(environment))
{
    if (!m_environment.sleep)
        m_environment.sleep = BlixRealSleep;
    if (m_environment.library) {
        m_loadResult = m_environment.library->Acquire(SdBoardSettings::Read());
        m_environment.programFolder = m_environment.library->ProgramFolder();
        m_environment.libraryFolder = m_environment.library->LibraryFolder();
    }
}

CBlixInterface::~CBlixInterface()
{
    RegisterGpioInputs(nullptr);
    ReleaseFieldMemory();
    Close();
    // The transfer files of every board go with a board's channel.
    CTransferFiles::DeleteAll(orvia::ServiceOrDefault<PathService>());
    if (m_environment.library)
        m_environment.library->Release();
}

bool CBlixInterface::RegisterGpioInputs(std::function<void(uint32_t pins)> onInputs)
{
    const bool on = static_cast<bool>(onInputs);
    {
        std::lock_guard lock(m_gpioLock);
        if (!on && !m_gpioInputs)
            return true;
        m_gpioInputs = std::move(onInputs);
    }
    if (!m_environment.entries || !m_environment.entries->Entries().registerGpio)
        return false;
    return m_environment.entries->RegisterGpio(m_board, on ? &SignalGpio : nullptr, on ? this : nullptr) != 0;
}

void CBlixInterface::SignalGpio(int32_t, uint32_t pins, void* context)
{
    auto* channel = static_cast<CBlixInterface*>(context);
    std::lock_guard lock(channel->m_gpioLock);
    if (channel->m_gpioInputs)
        channel->m_gpioInputs(pins);
}

bool CBlixInterface::IsLibraryLoaded() const
{
    return m_environment.library ? m_environment.library->IsLoaded() : m_environment.entries != nullptr;
}

int32_t CBlixInterface::BoardCount() const
{
    return IsLibraryLoaded() && m_environment.entries ? m_environment.entries->BoardCount() : 0;
}

int32_t CBlixInterface::OwnerNumber() const
{
    return m_owner ? m_owner->GetNumber() : m_board;
}

void CBlixInterface::Sleep(int32_t milliseconds) const
{
    m_environment.sleep(milliseconds);
}

void CBlixInterface::LogCommand(const std::string& text, int32_t level) const
{
    CLogger::Instance().LogToChannel(text, kBlixChannel, level);
}

bool CBlixInterface::SendCommand(const std::string& text)
{
    const std::string fb = "FB" + std::to_string(OwnerNumber());
    if (!m_booted || m_fieldPlaybackRunning || !m_environment.entries) {
        LogCommand(text + " FAILED to " + fb + "; Board not booted or DMA Running", kBlixLogFailed);
        return false;
    }
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    int32_t written = 0;
    {
        std::lock_guard lock(*m_environment.channelLock);
        written = m_environment.entries->Write(m_board, length, text.c_str());
    }
    const bool sent = written == length;
    LogCommand(text + (sent ? " sent to " : " FAILED to ") + fb, sent ? kBlixLogOk : kBlixLogFailed);
    return sent;
}

bool CBlixInterface::ReadResponse(std::string* text, int32_t tries)
{
    const CSdBoardEntries* entries = m_environment.entries;
    if (!text || !entries)
        return false;
    bool waiting = false;
    while (tries-- > 0) {
        waiting = entries->ReplyWaiting(m_board) != 0;
        if (waiting)
            break;
        if (tries > 1)
            Sleep(kBlixReplyPollMs);
    }
    if (!waiting)
        return !text->empty();
    std::vector<char> buffer;
    int32_t more = 0;
    int32_t parts = 0;
    do {
        const int32_t length = std::clamp(entries->ReplyLength(m_board), 0, kMaxReplyBytes);
        buffer.assign(static_cast<size_t>(length) + 1, '\0');
        more = entries->ReadReply(m_board, length, buffer.data());
        const size_t room = kMaxReplyBytes > static_cast<int32_t>(text->size())
                                ? static_cast<size_t>(kMaxReplyBytes) - text->size()
                                : 0;
        text->append(buffer.data(), std::min(::strnlen(buffer.data(), static_cast<size_t>(length)), room));
    } while (more != 0 && ++parts < kBlixMaxReplyParts && text->size() < static_cast<size_t>(kMaxReplyBytes));
    return !text->empty();
}

bool CBlixInterface::Break()
{
    if (m_environment.entries) {
        std::lock_guard lock(*m_environment.channelLock);
        m_environment.entries->Break(m_board);
    }
    std::string reply;
    if (GetProductCode() == kProductSd64) {
        reply = "N\\A";
    } else {
        ReadResponse(&reply, 10);
        while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\t' || reply.back() == '\r'
                                  || reply.back() == '\n'))
            reply.pop_back();
    }
    LogCommand("BLIX Break called on FB" + std::to_string(OwnerNumber()) + " (resp=" + reply + ")", kBlixLogFailed);
    m_fieldPlaybackRunning = false;
    m_transferPlaying = false;
    return true;
}

bool CBlixInterface::GetInfo(bool* busy)
{
    if (m_board < 0 || m_board > kBlixHighestInfoBoard || !m_environment.entries)
        return false;
    uint8_t block[kBlixInfoBytes] = {};
    int32_t result = 0;
    {
        std::lock_guard lock(*m_environment.channelLock);
        result = m_environment.entries->Info(m_board, block);
    }
    const int16_t active = BlixWordAt(block, kBlixBusyOffset);
    const int16_t scan = BlixWordAt(block, kBlixScanOffset);
    if (busy)
        *busy = active != 0;
    CLogger::Instance().Log(result ? kBlixLogOk : kBlixLogFailed, kBlixChannel,
                            "GetBLIXInfo %s to FB%d (Active=%d, Scan=%d)", result ? "sent" : "FAILED", OwnerNumber(),
                            active, scan);
    return result != 0;
}

bool CBlixInterface::WaitForIdle(int32_t milliseconds)
{
    int32_t tries = std::max(1, milliseconds / kBlixIdlePollMs);
    for (;;) {
        bool busy = true;
        if (GetInfo(&busy) && !busy)
            return true;
        if (--tries <= 0)
            return false;
        Sleep(kBlixIdlePollMs);
    }
}

bool CBlixInterface::WaitBufferWord(int32_t milliseconds)
{
    if (!m_environment.entries)
        return false;
    const int32_t tries = std::max(1, milliseconds / kBlixBufferPollMs);
    auto readWord = [this] {
        uint32_t word = 0;
        std::lock_guard lock(*m_environment.channelLock);
        m_environment.entries->BufferWord(m_board, &word, kBlixTransferStatusWord);
        return word;
    };
    if (readWord() != 1)
        return true;
    for (int32_t reread = 1; reread <= tries; ++reread) {
        Sleep(kBlixBufferPollMs);
        if (readWord() != 1)
            return reread < tries;
    }
    return false;
}

bool CBlixInterface::SendBgraMode()
{
    return SendCommand("\\BA\\B\\\\");
}

bool CBlixInterface::WriteFrame(const uint32_t* pixels, bool noDisplay)
{
    if (!pixels || !m_booted || m_fieldPlaybackRunning || !m_environment.entries)
        return false;
    const int32_t lines = m_lines625 ? kLines625 : kLines525;
    // The library's signature takes a writable address; a write only reads it.
    m_environment.entries->Blt(m_board, -lines, const_cast<uint32_t*>(pixels), 0);
    if (noDisplay)
        return true;
    return SendCommand(kBlixShowFrame);
}

bool CBlixInterface::ReadFrame(uint32_t* pixels)
{
    if (!pixels || !m_booted || m_fieldPlaybackRunning || !m_environment.entries)
        return false;
    const int32_t lines = m_lines625 ? kBlixReadLines625 : kLines525;
    m_environment.entries->Blt(m_board, -lines, pixels, 1);
    return true;
}

int32_t CBlixInterface::GetProductCode()
{
    if (m_productCode == 0 && m_environment.entries && m_environment.entries->HasProductCode())
        m_productCode = m_environment.entries->ProductCode(m_board);
    return m_productCode;
}

} // namespace orvia
