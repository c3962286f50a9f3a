#include "output/sdboard/SdBoardEntries.h"

#include "platform/log/Logger.h"

#include <cstring>

namespace orvia {

namespace {

// The positions of the entries in the table (kNames's order).
enum SdEntryIndex : int32_t
{
    kSdGetNum, kSdBoot, kSdClose, kSdBlt, kSdWrite, kSdInfo, kSdBreak, kSdMsg, kSdStat, kSdRead,
    kSdBufPtr, kSdTranslate, kSdType, kSdSsi, kSdGpio, kSdAlert, kSdRespond, kSdLoadFields,
    kSdFieldAlloc, kSdLockFields, kSdUnlockFields, kSdFieldFree, kSdRegisterEvent,
};

static_assert(sizeof(CSdBoardEntries::Table) == CSdBoardEntries::kEntryCount * sizeof(void*),
              "one pointer per entry");

} // namespace

const char* const CSdBoardEntries::kNames[kEntryCount] = {
    "DGetNumpcBLIX", "do_DBoot", "DClose", "DBltPixels", "DWriteMemPCBLIXRT", "DGetBLIXInfo", "DBreakPCBLIX",
    "DPCBLIXMsg", "DReadStatPCBLIX", "DReadMemPCBLIX", "DGetBLIXBufPtr", "DTranslateMemPtr", "DGetBLIXType",
    "DSetSSI", "DRegisterGPIOCallBack", "DRegisterAPIALERTCallBack", "DRespondPCBLIX", "DLoadFieldMemory",
    "DVideoFieldAlloc", "DLockAndLoadFieldMemory", "DUnLockFieldMemory", "DVideoFieldFree", "DRegisterBLIXEvent",
};

void* CSdBoardEntries::EntryAt(int32_t index) const
{
    if (index < 0 || index >= kEntryCount)
        return nullptr;
    void* entries[kEntryCount];
    std::memcpy(entries, &m_table, sizeof entries);
    return entries[index];
}

void CSdBoardEntries::SetEntryAt(int32_t index, void* entry)
{
    if (index < 0 || index >= kEntryCount)
        return;
    void* entries[kEntryCount];
    std::memcpy(entries, &m_table, sizeof entries);
    entries[index] = entry;
    std::memcpy(&m_table, entries, sizeof entries);
}

bool CSdBoardEntries::Bound(const void* entry, int32_t index) const
{
    if (entry)
        return true;
    if (!m_missingLogged[static_cast<size_t>(index)].exchange(true))
        CLogger::Instance().Log(7, "BLIXCmd", "The SD board library has no entry %s: its calls fail",
                                kNames[index]);
    return false;
}

int32_t CSdBoardEntries::BoardCount() const
{
    return Bound(reinterpret_cast<const void*>(m_table.getNumBoards), kSdGetNum) ? m_table.getNumBoards() : 0;
}

int32_t CSdBoardEntries::Boot(int32_t board, const char* path, int32_t warm) const
{
    return Bound(reinterpret_cast<const void*>(m_table.boot), kSdBoot) ? m_table.boot(board, path, warm) : 0;
}

int32_t CSdBoardEntries::Close(int32_t board) const
{
    return Bound(reinterpret_cast<const void*>(m_table.close), kSdClose) ? m_table.close(board) : 0;
}

int32_t CSdBoardEntries::Blt(int32_t board, int32_t negativeLines, uint32_t* pixels, int32_t direction) const
{
    constexpr int32_t kBoardLineWidth = 720;
    if (!Bound(reinterpret_cast<const void*>(m_table.bltPixels), kSdBlt))
        return 0;
    return m_table.bltPixels(board, 0, 0, negativeLines, kBoardLineWidth, pixels, direction, direction);
}

int32_t CSdBoardEntries::Write(int32_t board, int32_t length, const char* text) const
{
    return Bound(reinterpret_cast<const void*>(m_table.writeCommand), kSdWrite)
               ? m_table.writeCommand(board, length, text)
               : 0;
}

int32_t CSdBoardEntries::Info(int32_t board, uint8_t* block) const
{
    return Bound(reinterpret_cast<const void*>(m_table.getInfo), kSdInfo) ? m_table.getInfo(board, block) : 0;
}

int32_t CSdBoardEntries::Break(int32_t board) const
{
    return Bound(reinterpret_cast<const void*>(m_table.breakBoard), kSdBreak) ? m_table.breakBoard(board) : 0;
}

int32_t CSdBoardEntries::ReplyWaiting(int32_t board) const
{
    return Bound(reinterpret_cast<const void*>(m_table.replyWaiting), kSdMsg) ? m_table.replyWaiting(board) : 0;
}

int32_t CSdBoardEntries::ReplyLength(int32_t board) const
{
    return Bound(reinterpret_cast<const void*>(m_table.replyLength), kSdStat) ? m_table.replyLength(board) : 0;
}

int32_t CSdBoardEntries::ReadReply(int32_t board, int32_t length, char* buffer) const
{
    return Bound(reinterpret_cast<const void*>(m_table.readReply), kSdRead) ? m_table.readReply(board, length, buffer)
                                                                           : 0;
}

int32_t CSdBoardEntries::BufferWord(int32_t board, uint32_t* word, int32_t selector) const
{
    return Bound(reinterpret_cast<const void*>(m_table.getBufferWord), kSdBufPtr)
               ? m_table.getBufferWord(board, word, selector)
               : 0;
}

const void* CSdBoardEntries::Translate(int32_t board, uint32_t address) const
{
    return Bound(reinterpret_cast<const void*>(m_table.translateAddress), kSdTranslate)
               ? m_table.translateAddress(board, address)
               : nullptr;
}

int32_t CSdBoardEntries::ProductCode(int32_t board) const
{
    return Bound(reinterpret_cast<const void*>(m_table.getProductCode), kSdType) ? m_table.getProductCode(board) : 0;
}

int32_t CSdBoardEntries::SetSsi(int32_t board, uint32_t value) const
{
    return Bound(reinterpret_cast<const void*>(m_table.setSsi), kSdSsi) ? m_table.setSsi(board, value) : 0;
}

int32_t CSdBoardEntries::FieldAlloc(int32_t count, uint32_t*** table, uint32_t* size, uint8_t lines625) const
{
    return Bound(reinterpret_cast<const void*>(m_table.fieldAlloc), kSdFieldAlloc)
               ? m_table.fieldAlloc(count, table, size, lines625)
               : 0;
}

int32_t CSdBoardEntries::LockFields(int32_t board, int32_t count, uint32_t*** table, uint32_t* size,
                                    uint8_t lines625, int32_t** frameTable, intptr_t* handle) const
{
    return Bound(reinterpret_cast<const void*>(m_table.lockFieldMemory), kSdLockFields)
               ? m_table.lockFieldMemory(board, count, table, size, lines625, frameTable, handle)
               : 0;
}

int32_t CSdBoardEntries::UnlockFields(int32_t count, uint32_t*** table, uint32_t* size, int32_t boardAnd625,
                                      intptr_t* handle) const
{
    return Bound(reinterpret_cast<const void*>(m_table.unlockFieldMemory), kSdUnlockFields)
               ? m_table.unlockFieldMemory(count, table, size, boardAnd625, handle)
               : 0;
}

int32_t CSdBoardEntries::FieldFree(int32_t count, uint32_t*** table, uint32_t* size) const
{
    return Bound(reinterpret_cast<const void*>(m_table.fieldFree), kSdFieldFree)
               ? m_table.fieldFree(count, table, size)
               : 0;
}

int32_t CSdBoardEntries::RegisterEvent(int32_t board, const char* name, BlixFieldSignal signal, void* context,
                                       int32_t* registration) const
{
    return Bound(reinterpret_cast<const void*>(m_table.registerEvent), kSdRegisterEvent)
               ? m_table.registerEvent(board, name, signal, context, registration)
               : 0;
}

int32_t CSdBoardEntries::RegisterGpio(int32_t board, BlixGpioCallback callback, void* context) const
{
    return Bound(reinterpret_cast<const void*>(m_table.registerGpio), kSdGpio) ? m_table.registerGpio(board, callback, context)
                                                                              : 0;
}

} // namespace orvia
