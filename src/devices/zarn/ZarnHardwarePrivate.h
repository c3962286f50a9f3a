#pragma once

// The Zarn device's state (ZarnHardware.h), included only by its own files.

#include "devices/zarn/ZarnBoardAbi.h"
#include "devices/zarn/ZarnBoardLibrary.h"
#include "devices/zarn/ZarnBoardMemory.h"
#include "devices/zarn/ZarnGpiEvents.h"
#include "devices/zarn/ZarnHardware.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace orvia::devices {

inline constexpr size_t kZarnDescriptionBytes = 32;
using ZarnDescription = std::array<char, kZarnDescriptionBytes>;

struct ZarnBoardAndIndex
{
    int32_t board = -1;
    int32_t index = -1;
};

struct ZarnHardwareState
{
    std::atomic<bool> closed{true};
    CGlobalGpiControl* globalGpis = nullptr;
    std::atomic<bool> dropFrame{false};
    int32_t timeCodeBoard = -1;
    std::array<ZarnBoardRecord, CZarnHardware::kBoards> boards{};
    ZarnBoardRecord boardInfo{};
    ZarnBoardAndIndex currentDevice;
    ZarnBoardAndIndex currentGpi;
    int32_t systemTimeCodeMode = 0;
    std::array<int32_t, CZarnHardware::kBoards> timeCodeHandles{};
    std::array<uint8_t, CZarnHardware::kDevices> deviceChanged{};
    std::array<uint8_t, CZarnHardware::kDevices> deviceAllocated{};
    std::array<int32_t, CZarnHardware::kDevices> deviceState{};
    std::array<ZarnDescription, CZarnHardware::kDevices> deviceDescriptions{};
    std::array<uint8_t, CZarnHardware::kGpis> gpiChanged{};
    std::array<uint8_t, CZarnHardware::kGpis> gpiAllocated{};
    std::array<int32_t, CZarnHardware::kGpis> gpiState{};
    std::array<ZarnDescription, CZarnHardware::kGpis> gpiDescriptions{};
    std::array<CZarnBoardMemory, CZarnHardware::kBoards> memory;
    CZarnBoardLibrary library;
    CZarnGpiEvents events;
    // The hardware sheet's snapshot while it is open.
    std::unique_ptr<std::array<ZarnBoardRecord, CZarnHardware::kBoards>> backupBoards;
    int32_t backupTimeCodeMode = 0;
    mutable std::mutex windowLock; // guards gpiMainWindow
    ReceiverRef gpiMainWindow;
};

inline int32_t ZarnDeviceIndex(int32_t board, int32_t port)
{
    return board * CZarnHardware::kPortsPerBoard + port;
}

inline int32_t ZarnGpiIndex(int32_t board, int32_t index)
{
    return board * CZarnHardware::kGpisPerBoard + index;
}

inline bool ZarnBoardInRange(int32_t board)
{
    return board >= 0 && board < CZarnHardware::kBoards;
}

// The description as text (at most 31 characters).
QString ZarnDescriptionText(const ZarnDescription& description);

} // namespace orvia::devices
