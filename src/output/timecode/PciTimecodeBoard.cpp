#include "output/timecode/PciTimecodeBoard.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/registry/RegistryStore.h"

#include <thread>

namespace orvia::output {

namespace {

constexpr const char* kTimecodeSettingsSection = "Settings";
constexpr const char* kTimecodeSimulatedSetting = "Simulated Timecode Board";
constexpr const char* kTimecodeSimulatedFolder = "timecode";
constexpr const char* kTimecodePluginFolder = "Plugins";
constexpr uint8_t kTimecodeStatusBit7 = 0x80;
constexpr uint8_t kTimecodeStatusBit6 = 0x40;
constexpr uint8_t kTimecodeStatusBit5 = 0x20;
constexpr uint8_t kTimecodeStatusBit4 = 0x10;

std::string JoinTimecodePath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

template <typename Fn>
Fn TimecodeEntry(const CCheckedLibrary& library, const char* name)
{
    return reinterpret_cast<Fn>(library.Symbol(name));
}

int32_t BcdPair(uint32_t byte)
{
    return static_cast<int32_t>((byte >> 4) & 0xF) * 10 + static_cast<int32_t>(byte & 0xF);
}

} // namespace

CPciTimecodeBoard::LibraryOpener CPciTimecodeBoard::FromSettings(const std::string& programFolder)
{
    return [programFolder](std::string* error) -> std::unique_ptr<CCheckedLibrary> {
        const bool simulated =
            orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kTimecodeSettingsSection, kTimecodeSimulatedSetting, 0) != 0;
        const std::string folder =
            JoinTimecodePath(programFolder, simulated ? kTimecodeSimulatedFolder : kTimecodePluginFolder);
        CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
        return CCheckedLibrary::Open(JoinTimecodePath(folder, kLibraryName), folder,
                                     simulated ? "simulated time-code board folder" : "plug-in folder", &failure,
                                     error);
    };
}

CPciTimecodeBoard::CPciTimecodeBoard(LibraryOpener opener, Wait wait)
    : m_opener(std::move(opener)), m_wait(std::move(wait))
{
    if (!m_wait)
        m_wait = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    if (LoadDriver() && Probe()) {
        Initialize();
        m_present = true;
    }
}

CPciTimecodeBoard::~CPciTimecodeBoard()
{
    UnloadDriver();
}

bool CPciTimecodeBoard::Probe()
{
    uint32_t address = kProbeAddress;
    if (!m_checkBoard || m_checkBoard(&address) == 0)
        return false;
    m_address = static_cast<uint16_t>(address);
    return true;
}

bool CPciTimecodeBoard::Reopen()
{
    if (!LoadDriver() || !Probe())
        return false;
    Initialize();
    return true;
}

bool CPciTimecodeBoard::LoadDriver()
{
    if (m_library)
        return true;
    m_loadError.clear();
    m_library = m_opener ? m_opener(&m_loadError) : nullptr;
    if (!m_library) {
        UnloadDriver();
        return false;
    }
    m_checkBoard = TimecodeEntry<AecCheckBoardFn>(*m_library, "AEC_PCTC_CHECK_BOARD");
    m_getIntCode = TimecodeEntry<AecGetIntCodeFn>(*m_library, "AEC_PCTC_GET_INTCODE");
    m_readTimeCode = TimecodeEntry<AecReadTimeCodeFn>(*m_library, "AEC_PCTC_READ_TB");
    m_read1Byte = TimecodeEntry<AecRead1ByteFn>(*m_library, "AEC_PCTC_READ_1BYTE");
    m_write1Byte = TimecodeEntry<AecWrite1ByteFn>(*m_library, "AEC_PCTC_WRITE_1BYTE");
    m_sendCommand = TimecodeEntry<AecSendCommandFn>(*m_library, "AEC_PCTC_SEND_COMMAND");
    if (!m_checkBoard || !m_getIntCode || !m_readTimeCode || !m_read1Byte || !m_write1Byte || !m_sendCommand) {
        UnloadDriver();
        m_loadError = "the time-code board library lacks one of its entries";
        return false;
    }
    return true;
}

void CPciTimecodeBoard::UnloadDriver()
{
    m_checkBoard = nullptr;
    m_getIntCode = nullptr;
    m_readTimeCode = nullptr;
    m_read1Byte = nullptr;
    m_write1Byte = nullptr;
    m_sendCommand = nullptr;
    m_library.reset();
}

void CPciTimecodeBoard::SendCommand(uint8_t command)
{
    uint8_t argument = 0;
    uint32_t address = m_address;
    m_sendCommand(&command, &argument, &address);
}

bool CPciTimecodeBoard::Initialize()
{
    if (!m_read1Byte || !m_write1Byte || !m_sendCommand)
        return true;
    uint32_t address = m_address;
    uint8_t value = 0;
    uint32_t reg = kIdentificationRegister;
    if (m_read1Byte(&value, &reg, &address) != 0)
        m_identification = value;
    reg = kStatusRegister;
    uint8_t status = 0;
    if (m_read1Byte(&status, &reg, &address) == 0)
        return true;
    if (status & kTimecodeStatusBit7)
        m_flagB = m_flagC = 1;
    if (status & kTimecodeStatusBit6)
        m_flagA = m_flagC = 1;
    if (status & kTimecodeStatusBit5)
        m_flagB = m_flagC = 1;
    if (status & kTimecodeStatusBit4)
        m_flagA = 1;
    SendCommand(kResetCommand);
    m_wait(kResetWait);
    SendCommand(kStartCommand);
    if (m_flagB)
        SendCommand(kFlagBCommand);
    uint8_t mode = kModeValue;
    reg = kModeRegister;
    m_write1Byte(&mode, &reg, &address);
    return true;
}

bool CPciTimecodeBoard::ReadTimeCode(uint32_t* timeCode) const
{
    if (!m_present || !m_readTimeCode || !timeCode)
        return false;
    uint32_t address = m_address;
    m_readTimeCode(timeCode, &address);
    return true;
}

BcdTimeCode DecodeBcdTimeCode(uint32_t timeCode)
{
    BcdTimeCode parts;
    parts.hours = BcdPair(timeCode >> 24);
    parts.minutes = BcdPair((timeCode >> 16) & 0xFF);
    parts.seconds = BcdPair((timeCode >> 8) & 0xFF);
    parts.frames = BcdPair(timeCode & 0xFF);
    return parts;
}

} // namespace orvia::output
