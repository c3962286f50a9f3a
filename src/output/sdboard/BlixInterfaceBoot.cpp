// CBlixInterface: the boot of a board with the image of its product code,
// its close, and the serial-number and firmware-version queries.

#include "output/sdboard/BlixInterface.h"

#include "output/framebuffer/FrameBuffer.h"
#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orvia {

namespace {

constexpr uint32_t kBootPixelFormatRgba = 0x1908; // GL_RGBA
constexpr int32_t kBootIdleMs = 5000;
constexpr int32_t kCloseIdleMs = 50;
constexpr int32_t kCloseTransferWordMs = 100;
constexpr int32_t kSerialReplyDelayMs = 250;
constexpr int32_t kSerialReplyTries = 10;
// The board address of the firmware version word.
constexpr int32_t kVersionWordSelector = 17;

struct BootImage
{
    int32_t productCode;
    const char* name;
};
constexpr BootImage kBootImages[] = {
    {CBlixInterface::kProductSd, "ZarnLe.out"},
    {CBlixInterface::kProductSd64, "ZarnLe64.out"},
    {CBlixInterface::kProductSd64a, "ZarnLe64a.out"},
    {CBlixInterface::kProductSqueeze, "pcBLIXSqzLE.out"},
};

const char* BootImageFor(int32_t productCode)
{
    for (const BootImage& image : kBootImages)
        if (image.productCode == productCode)
            return image.name;
    return nullptr;
}

std::string BootJoin(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void BootSplash(int32_t level, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, "SplashScreen", level);
}

} // namespace

bool CBlixInterface::FindBootImage(const char* name, std::string* path) const
{
    for (const std::string& folder : {m_environment.programFolder, m_environment.libraryFolder}) {
        std::string error;
        if (!folder.empty() && CheckFileInFolder(BootJoin(folder, name), folder, "board image folder", path, &error))
            return true;
    }
    return false;
}

bool CBlixInterface::Boot()
{
    if (m_booted)
        return true;
    BootSplash(1, "Booting SD Board " + std::to_string(m_board + 1));
    const char* image = BootImageFor(GetProductCode());
    std::string path;
    if (!image || !FindBootImage(image, &path)) {
        m_booted = false;
        BootSplash(7, "Cannot boot SD boards; No Out File Found");
        return false;
    }
    if (m_productCode == kProductSqueeze) {
        m_squeeze = true;
        if (m_owner)
            m_owner->SetPixelFormat(kBootPixelFormatRgba);
    }
    std::string line = m_environment.commandLine;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool cold = line.find("-CC") != std::string::npos;
    const bool warm = line.find("-CW") != std::string::npos;
    BootSplash(1, "Found outfile " + path);
    if (!m_environment.entries || m_environment.entries->Boot(m_board, path.c_str(), warm ? 1 : 0) == 0)
        return false;
    WaitForIdle(kBootIdleMs);
    m_booted = true;
    SendCommand(cold ? "\\CC\\1\\\\" : "\\CC\\0\\\\");
    SendCommand("\\FC\\1\\\\");
    SendCommand("\\FC\\2\\\\");
    return true;
}

bool CBlixInterface::Close()
{
    if (!m_booted)
        return true;
    if (m_fieldPlaybackRunning)
        Break();
    if (m_transferPlaying) {
        if (m_fieldPlaybackRunning) {
            Break();
            Break();
            WaitForIdle(kCloseIdleMs);
        }
        WaitBufferWord(kCloseTransferWordMs);
    }
    m_booted = false;
    return m_environment.entries && m_environment.entries->Close(m_board) != 0;
}

bool CBlixInterface::GetSerialNumber(std::string* text)
{
    text->clear();
    if (!m_booted) {
        *text = "<Board Not Booted>";
        return false;
    }
    if (m_fieldPlaybackRunning) {
        *text = "<Animation Running>";
        return false;
    }
    ReadResponse(text, 1);
    text->clear();
    if (!SendCommand("\\SN\\\\")) {
        *text = "<Write Failed>";
        return false;
    }
    Sleep(kSerialReplyDelayMs);
    ReadResponse(text, kSerialReplyTries);
    if (!text->empty())
        return true;
    *text = "<Serial Number Not Obtained From Board>";
    return false;
}

std::string CBlixInterface::GetFirmwareVersion()
{
    std::string version = "n/a";
    if (!m_environment.entries)
        return version;
    uint32_t address = 0;
    {
        std::lock_guard lock(*m_environment.channelLock);
        m_environment.entries->BufferWord(m_board, &address, kVersionWordSelector);
    }
    if (address == 0)
        return version;
    const void* host = m_environment.entries->Translate(m_board, address);
    if (!host)
        return version;
    int32_t word = 0;
    std::memcpy(&word, host, sizeof word);
    const std::string thousandths = "00" + std::to_string(word % 1000);
    return std::to_string(word / 1000) + "." + thousandths.substr(thousandths.size() - 3);
}

} // namespace orvia
