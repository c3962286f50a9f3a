#pragma once

// CSdBoardEntries: the bound entry points of the SD board access library
// (SdBoardAbi.h) and the calls through them. Every call checks its entry
// first: a library that lacks one is not called through null; the call
// fails (0, or null) and the missing entry is logged once, on the channel
// "BLIXCmd". The table is filled by the board library's load
// (CSdBoardLibrary) in the order below; a fuzz target or a test fills one of
// its own with fakes.

#include "output/sdboard/SdBoardAbi.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvia {

class CSdBoardEntries
{
public:
    // The entry pointers, in the order they are resolved.
    struct Table
    {
        DGetNumpcBLIXFn getNumBoards = nullptr;
        do_DBootFn boot = nullptr;
        DCloseFn close = nullptr;
        DBltPixelsFn bltPixels = nullptr;
        DWriteMemPCBLIXRTFn writeCommand = nullptr;
        DGetBLIXInfoFn getInfo = nullptr;
        DBreakPCBLIXFn breakBoard = nullptr;
        DPCBLIXMsgFn replyWaiting = nullptr;
        DReadStatPCBLIXFn replyLength = nullptr;
        DReadMemPCBLIXFn readReply = nullptr;
        DGetBLIXBufPtrFn getBufferWord = nullptr;
        DTranslateMemPtrFn translateAddress = nullptr;
        DGetBLIXTypeFn getProductCode = nullptr;
        DSetSSIFn setSsi = nullptr;
        DRegisterGPIOCallBackFn registerGpio = nullptr;
        DRegisterAPIALERTCallBackFn registerAlert = nullptr;
        DRespondPCBLIXFn respond = nullptr;
        DLoadFieldMemoryFn loadFieldMemory = nullptr;
        DVideoFieldAllocFn fieldAlloc = nullptr;
        DLockAndLoadFieldMemoryFn lockFieldMemory = nullptr;
        DUnLockFieldMemoryFn unlockFieldMemory = nullptr;
        DVideoFieldFreeFn fieldFree = nullptr;
        DRegisterBLIXEventFn registerEvent = nullptr;
    };
    static constexpr int32_t kEntryCount = 23;
    // The entry names, in the table's order.
    static const char* const kNames[kEntryCount];

    CSdBoardEntries() = default;
    explicit CSdBoardEntries(const Table& table) : m_table(table) {}

    const Table& Entries() const { return m_table; }
    Table& MutableEntries() { return m_table; }
    // Every entry back to null (the library is gone); the once-only notes are kept.
    void Clear() { m_table = Table(); }
    // The entry `index` (kNames's order), or null.
    void* EntryAt(int32_t index) const;
    void SetEntryAt(int32_t index, void* entry);

    int32_t BoardCount() const;
    int32_t Boot(int32_t board, const char* path, int32_t warm) const;
    int32_t Close(int32_t board) const;
    int32_t Blt(int32_t board, int32_t negativeLines, uint32_t* pixels, int32_t direction) const;
    int32_t Write(int32_t board, int32_t length, const char* text) const;
    int32_t Info(int32_t board, uint8_t* block) const;
    int32_t Break(int32_t board) const;
    int32_t ReplyWaiting(int32_t board) const;
    int32_t ReplyLength(int32_t board) const;
    int32_t ReadReply(int32_t board, int32_t length, char* buffer) const;
    int32_t BufferWord(int32_t board, uint32_t* word, int32_t selector) const;
    const void* Translate(int32_t board, uint32_t address) const;
    int32_t ProductCode(int32_t board) const;
    bool HasProductCode() const { return m_table.getProductCode != nullptr; }
    int32_t SetSsi(int32_t board, uint32_t value) const;
    int32_t FieldAlloc(int32_t count, uint32_t*** table, uint32_t* size, uint8_t lines625) const;
    int32_t LockFields(int32_t board, int32_t count, uint32_t*** table, uint32_t* size, uint8_t lines625,
                       int32_t** frameTable, intptr_t* handle) const;
    int32_t UnlockFields(int32_t count, uint32_t*** table, uint32_t* size, int32_t boardAnd625,
                         intptr_t* handle) const;
    int32_t FieldFree(int32_t count, uint32_t*** table, uint32_t* size) const;
    int32_t RegisterEvent(int32_t board, const char* name, BlixFieldSignal signal, void* context,
                          int32_t* registration) const;
    // The board's GPI changes to `callback` (null: no more).
    int32_t RegisterGpio(int32_t board, BlixGpioCallback callback, void* context) const;

private:
    // True when the entry is bound; else logs its absence (once per entry).
    bool Bound(const void* entry, int32_t index) const;

    Table m_table;
    mutable std::array<std::atomic<bool>, kEntryCount> m_missingLogged{};
};

} // namespace orvia
