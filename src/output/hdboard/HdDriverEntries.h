#pragma once

// CHdDriverEntries: the bound entry points of the HD board driver library
// (HdDriverAbi.h) and the calls through them. Every call checks its entry
// first: a call whose entry is missing is skipped and answers 0 (a frame
// write answers kMissingWrite, so the frame counts as failed and is
// dropped); each missing entry is logged once, on the channel "SolvaneHD".
// The library binding (CHdDriverLibrary) fills the table by name; a fuzz
// target or a test fills one with fakes.

#include "output/hdboard/HdDriverAbi.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvia {

class CHdDriverEntries
{
public:
    // What a write answers when the library has no write entry.
    static constexpr int32_t kMissingWrite = -1024;

    enum Entry : int32_t
    {
        kOpen, kClose, kSetRegister, kGetRegister, kGetVideoStandard, kSetVideoStandard, kGetFrameValues,
        kWriteFrame, kWriteFrameExt, kEnterAnimation, kExitAnimation, kStopAnimation, kStartAnimation,
        kSetGpioState, kSetGpio, kGetGpio, kStoreSettings, kCountCards, kCaptureFrame, kLoadAudioFile,
        kPlayAudioFile, kStopPlayAudioFile, kSetNotifyFunc, kCreateGpioEvent, kCreateDmaEvent,
        kDeleteGpioEvent, kDeleteDmaEvent, kReStoreSettings, kSetBgra, kUnLoadAudioFile,
        kEntryCount
    };
    // The entry names, in Entry's order.
    static const char* const kNames[kEntryCount];

    CHdDriverEntries() = default;
    CHdDriverEntries(const CHdDriverEntries& other);
    CHdDriverEntries& operator=(const CHdDriverEntries& other);

    // Every entry back to null (the library is gone); the once-only notes are kept.
    void Clear() { m_entries.fill(nullptr); }
    void Set(Entry entry, void* address) { m_entries[static_cast<size_t>(entry)] = address; }
    bool Has(Entry entry) const { return m_entries[static_cast<size_t>(entry)] != nullptr; }

    int32_t Open(int32_t board, char* buffer) const;
    int32_t Close(int32_t board) const;
    int32_t SetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t value, int32_t operation) const;
    // Nonzero when read; *value is 0 when it was not.
    int32_t GetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t* value) const;
    int32_t GetVideoStandard(int32_t board, int32_t* code) const;
    int32_t SetVideoStandard(int32_t board, int32_t code, char* buffer) const;
    int32_t GetFrameValues(int32_t board, uint32_t* frameBytes, uint32_t* width, uint32_t* height) const;
    // The extended write when the library has it (with the frame number),
    // else the plain one; kMissingWrite without either.
    int32_t WriteFrame(int32_t board, const uint8_t* frame, int32_t frameNumber) const;
    // The plain write only (stills, black and cleared frames).
    int32_t WritePlainFrame(int32_t board, const uint8_t* frame) const;
    int32_t EnterAnimation(int32_t board) const;
    int32_t ExitAnimation(int32_t board) const;
    int32_t StopAnimation(int32_t board) const;
    int32_t StartAnimation(int32_t board) const;
    int32_t SetGpioState(int32_t board, uint32_t state) const;
    int32_t SetGpio(int32_t board, int32_t pin, int32_t level) const;
    int32_t GetGpio(int32_t board, uint32_t* inputs) const;
    int32_t StoreSettings(int32_t board) const;
    // The number of boards (0 without the entry).
    int32_t CountCards() const;
    int32_t CaptureFrame(int32_t board, uint8_t* destination, int32_t firstSwitch, int32_t secondSwitch,
                         int32_t argument) const;
    int32_t SetNotifyFunc(int32_t board, SolvaneHDNotifyFn notify) const;
    int32_t CreateGpioEvent(int32_t board, int32_t* descriptor) const;
    int32_t DeleteGpioEvent(int32_t board, int32_t descriptor) const;
    // The board's embedded audio: a sound file loaded, played and stopped
    // beside the pictures; nonzero when the driver did it.
    int32_t LoadAudioFile(int32_t board, const char* file) const;
    int32_t PlayAudioFile(int32_t board) const;
    int32_t StopPlayAudioFile(int32_t board) const;

private:
    // The entry's address, or null after logging its absence (once).
    void* Bound(Entry entry) const;
    template <typename Fn>
    Fn As(Entry entry) const
    {
        return reinterpret_cast<Fn>(Bound(entry));
    }

    std::array<void*, kEntryCount> m_entries{};
    mutable std::array<std::atomic<bool>, kEntryCount> m_missingLogged{};
};

} // namespace orvia
