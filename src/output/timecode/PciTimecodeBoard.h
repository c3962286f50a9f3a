#pragma once

// CPciTimecodeBoard: house time code from a PCI time-code reader board,
// through the board's driver library. The library is loaded and the board
// probed (address 0x1000) and programmed once, at construction; a missing
// library, a library lacking any of the six entries, or no board leaves the
// object not present, and reads then fail, so that callers take the local
// clock. The main frame owns one and hands it out only while present.
//
// The library is opened by absolute path from one folder with the checks
// of CCheckedLibrary: "AEC_NTTC.so" in the program's "Plugins" folder, or
// with the setting "Simulated Timecode Board" (section "Settings", default
// 0) the program's own simulated driver in its "timecode" folder.

#include "output/timecode/TimecodeBoardAbi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

namespace orvia::output {

class CPciTimecodeBoard
{
public:
    static constexpr uint32_t kProbeAddress = 0x1000;
    static constexpr uint32_t kIdentificationRegister = 0x3EF;
    static constexpr uint32_t kStatusRegister = 8;
    static constexpr uint32_t kModeRegister = 0x2E;
    static constexpr uint8_t kModeValue = 7;
    static constexpr uint8_t kResetCommand = 2;
    static constexpr uint8_t kStartCommand = 0x2F;
    static constexpr uint8_t kFlagBCommand = 0x48;
    static constexpr std::chrono::milliseconds kResetWait{400};
    static constexpr const char* kLibraryName = "AEC_NTTC.so";

    // Opens the driver library (null with *error set when it cannot).
    using LibraryOpener = std::function<std::unique_ptr<CCheckedLibrary>(std::string* error)>;
    // Waits between the reset and the start command.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // The library the settings choose, under `programFolder`.
    static LibraryOpener FromSettings(const std::string& programFolder);

    explicit CPciTimecodeBoard(LibraryOpener opener, Wait wait = {});
    virtual ~CPciTimecodeBoard();
    CPciTimecodeBoard(const CPciTimecodeBoard&) = delete;
    CPciTimecodeBoard& operator=(const CPciTimecodeBoard&) = delete;

    // Loads, probes and programs the board again; true when it answered.
    // Leaves the present flag as the construction set it.
    virtual bool Reopen();
    // Programs the board; true.
    virtual bool Initialize();
    virtual bool IsPresent() const { return m_present; }
    // True when the library is loaded with all six entries.
    virtual bool LoadDriver();
    virtual void UnloadDriver();

    // The board's time code (packed BCD); false, and *timeCode untouched,
    // while not present.
    bool ReadTimeCode(uint32_t* timeCode) const;

    uint16_t BoardAddress() const { return m_address; }
    uint16_t Identification() const { return m_identification; }
    uint32_t FlagA() const { return m_flagA; }
    uint32_t FlagB() const { return m_flagB; }
    uint32_t FlagC() const { return m_flagC; }
    // Why the last LoadDriver failed; empty after a success.
    const std::string& LoadError() const { return m_loadError; }

private:
    bool Probe();
    void SendCommand(uint8_t command);

    LibraryOpener m_opener;
    Wait m_wait;
    std::unique_ptr<CCheckedLibrary> m_library;
    AecCheckBoardFn m_checkBoard = nullptr;
    AecGetIntCodeFn m_getIntCode = nullptr;
    AecReadTimeCodeFn m_readTimeCode = nullptr;
    AecRead1ByteFn m_read1Byte = nullptr;
    AecWrite1ByteFn m_write1Byte = nullptr;
    AecSendCommandFn m_sendCommand = nullptr;
    bool m_present = false;
    uint16_t m_address = 0;
    uint16_t m_identification = 0;
    uint32_t m_flagA = 0;
    uint32_t m_flagB = 0;
    uint32_t m_flagC = 0;
    std::string m_loadError;
};

// The parts of a packed BCD time code.
struct BcdTimeCode
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
};
BcdTimeCode DecodeBcdTimeCode(uint32_t timeCode);

} // namespace orvia::output
