#pragma once

// The Zarn device over one simulated board for the device tests: the
// stored configuration that allocates its decks (the deck protocol's line
// settings) and GPIs, written before the device is made, and waits for the
// board's frame-by-frame updates.

#include "devices/zarn/ZarnBoardAbi.h"
#include "devices/zarn/ZarnHardware.h"
#include "platform/registry/RegistryStore.h"
#include "support/SimZarnBoards.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace orvia::test {

struct ZarnGpiSetup
{
    int number;
    int direction;
};

// Writes "Zarn Config": the listed devices and GPIs in use (state 1), the
// decks on the deck protocol at 38400 baud, 8 data bits, odd parity, one
// stop bit (`slowLineDevice` at 9600 baud, which its deck does not understand).
inline void WriteZarnConfig(const std::vector<int>& devices, const std::vector<ZarnGpiSetup>& gpis,
                            int systemTimeCode = 0, int slowLineDevice = 0)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = devices::CZarnHardware::kConfigKey;
    store.DeleteKey(key);
    store.CreateKey(key);
    std::array<ZarnBoardRecord, ZARN_MAX_BOARDS> boards{};
    std::array<int32_t, 16> deviceStates{};
    std::array<int32_t, 32> gpiStates{};
    for (int device : devices) {
        ZarnPortRecord& port = boards[static_cast<size_t>((device - 1) / 4)].ports[static_cast<size_t>((device - 1) % 4)];
        port = {-1, 0, device == slowLineDevice ? 9600 : 38400, 8, 1, 1, 1, 1, 0, 0, 0};
        deviceStates[static_cast<size_t>(device - 1)] = 1;
    }
    for (const ZarnGpiSetup& gpi : gpis) {
        boards[static_cast<size_t>((gpi.number - 1) / 8)].gpis[static_cast<size_t>((gpi.number - 1) % 8)].direction =
            gpi.direction;
        gpiStates[static_cast<size_t>(gpi.number - 1)] = 1;
    }
    const auto bytes = [](const void* data, size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(begin, begin + size);
    };
    store.SetDword(key, QStringLiteral("SystemTC"), static_cast<uint32_t>(systemTimeCode));
    store.SetBinary(key, QStringLiteral("VardoHW"), bytes(boards.data(), sizeof boards));
    store.SetBinary(key, QStringLiteral("DevDesc"), std::vector<uint8_t>(512, 0));
    store.SetBinary(key, QStringLiteral("DevConnect"), bytes(deviceStates.data(), sizeof deviceStates));
    store.SetBinary(key, QStringLiteral("GpiDesc"), std::vector<uint8_t>(1024, 0));
    store.SetBinary(key, QStringLiteral("GpiConnect"), bytes(gpiStates.data(), sizeof gpiStates));
}

// True once `done` holds, checked every few milliseconds for `limitMs`.
inline bool ZarnWaitFor(const std::function<bool()>& done, int limitMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// One simulated board; decks 1 and 3 allocated (3 on a line set to 9600
// baud), GPI 1 an input, GPI 2 an output.
class ZarnBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteZarnConfig({1, 3}, {{1, 0}, {2, 1}}, SystemTimeCodeMode(), 3);
        m_zarn = std::make_unique<devices::CZarnHardware>();
        ASSERT_FALSE(m_zarn->IsClosed());
        ASSERT_TRUE(SimZarnBoards::Loaded());
    }
    void TearDown() override { m_zarn.reset(); }
    virtual int SystemTimeCodeMode() const { return 0; }

    // The deck of device 1 has reached `frame`, as the board shows it.
    bool DeckShows(int32_t frame)
    {
        return ZarnWaitFor([&] { return m_zarn->GetTimeCode(1) == frame; });
    }

    SimZarnBoards m_sim{1};
    std::unique_ptr<devices::CZarnHardware> m_zarn;
};

} // namespace orvia::test
