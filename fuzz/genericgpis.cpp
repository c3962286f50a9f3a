// Fuzz target: the "Generic GPIs" settings value (CDialogLEGpioMgr::
// SerializeBanks loading) on a simulated machine of two SD boards, a
// generic device of 24 pins in three banks and an HD board.
//
// Input: the value's bytes.
//
// Checked besides crashes: a refused value throws CArchiveException; an
// accepted one leaves every pin numbered as start-up numbered it, and the
// settings store and read back to the same bytes.

#include "FuzzSupport.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Stored(CDialogLEGpioMgr& manager)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager.SerializeBanks(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static orvia::events::SimulatedGpiBoard* board = [] {
        auto* made = new orvia::events::SimulatedGpiBoard;
        made->AddSdBoard(1);
        made->AddSdBoard(2);
        made->AddGenericDevice({24, 8, {8, 8, 8}});
        made->AddHdBoard(1);
        return made;
    }();
    static CDialogLEGpioMgr& manager = *new CDialogLEGpioMgr(board, nullptr);
    {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        try {
            manager.SerializeBanks(ar);
        } catch (const CArchiveException& e) {
            orvia::fuzz::Note("value refused: %s", e.what());
        }
        ar.Abort();
    }
    for (int32_t number = 1; number <= manager.GetTotalPinCount(); ++number) {
        if (!manager.FindPin(number)) {
            Fail("GPI %d lost its pin", number);
        }
    }
    const std::vector<uint8_t> stored = Stored(manager);
    CMemFile file{std::span<const uint8_t>(stored)};
    CArchive ar(&file, CArchive::load);
    try {
        manager.SerializeBanks(ar);
    } catch (const CArchiveException& e) {
        Fail("stored settings do not read back: %s", e.what());
    }
    ar.Abort();
    if (Stored(manager) != stored) {
        Fail("stored settings read back into settings that store differently");
    }
    return 0;
}
