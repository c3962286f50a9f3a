#pragma once

// CZarnBoardLibrary: the Zarn device's binding of the GPI and time-code
// board library "zarnboard.so" (ZarnBoardAbi.h). It comes only from the
// folder the setting "Zarn Board Library Folder" (section "Settings")
// names, by absolute path through the platform's checked loader; with no
// such setting there is no library and the device stays closed. When the
// library is the simulated one (it has the entry zarnSimSet), it is told
// how many boards to simulate: "Simulated Zarn Boards", 0 to 4.
//
// Each call answers the library's status; a missing entry answers
// kMissingEntry (and was logged once at the load).

#include "devices/zarn/ZarnBoardAbi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

namespace orvia::devices {

struct ZarnBoardSettings
{
    std::string libraryFolder; // "Zarn Board Library Folder" (empty: none)
    int32_t simulatedBoards = 0; // "Simulated Zarn Boards", 0 to 4

    static ZarnBoardSettings Read();
};

class CZarnBoardLibrary
{
public:
    static constexpr const char* kLibraryName = "zarnboard.so";
    static constexpr int32_t kMissingEntry = 0x7FFF;

    CZarnBoardLibrary();
    ~CZarnBoardLibrary();
    CZarnBoardLibrary(const CZarnBoardLibrary&) = delete;
    CZarnBoardLibrary& operator=(const CZarnBoardLibrary&) = delete;

    // The library could be loaded with these settings (loaded and released).
    static bool CanLoad(const ZarnBoardSettings& settings);
    // Loads it and hands it the function that sets the program's named
    // events; true when loaded (already, or now).
    bool Load(const ZarnBoardSettings& settings, VardoEventFn setEvent, void* context);
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }

    int32_t BdInit(int32_t board, ZarnBoardRecord* info) const;
    int32_t GetInfo(int32_t board, ZarnBoardRecord* info) const;
    int32_t GetUartDev(int32_t board, int32_t port, int32_t* deviceId) const;
    int32_t GetGpiDev(int32_t board, int32_t channel, int32_t* gpiId) const;
    int32_t DevConnect(int32_t id, int32_t* handle) const;
    int32_t InitDev(int32_t handle, int32_t deviceId, const ZarnPortRecord& port) const;
    int32_t GpiInit(int32_t handle, int32_t gpiId, const ZarnGpiRecord& gpi) const;
    int32_t DevDisconnect(int32_t handle, int32_t id) const;
    int32_t DDRCom(int32_t handle, int32_t deviceId, int32_t command, int32_t first, int32_t second) const;
    int32_t DDRComAt(int32_t handle, int32_t deviceId, int32_t command, int32_t first, int32_t second,
                     int32_t third) const;
    int32_t GetDDRStat(int32_t handle, int32_t deviceId, uint8_t* status) const;
    int32_t GpiCom(int32_t handle, int32_t gpiId, int32_t first, int32_t second, int32_t third) const;
    int32_t GpiInput(int32_t handle, int32_t gpiId, const uint16_t* eventName) const;
    int32_t TCGetInfo(int32_t board, uint8_t* record) const;
    int32_t TCConnect(int32_t board, int32_t* handle) const;
    int32_t TCInit(int32_t board, int32_t handle, const uint8_t* record) const;
    int32_t TCDisconnect(int32_t handle, int32_t board) const;
    int32_t Unmap(int32_t board, ZarnBoardRecord* record) const;

private:
    struct Entries;

    std::unique_ptr<CCheckedLibrary> m_library;
    std::unique_ptr<Entries> m_entries;
};

} // namespace orvia::devices
