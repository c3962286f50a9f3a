// CBlixInterface: the board's two field buffers, their lock, and the field
// event the board signals at every field.

#include "output/sdboard/BlixInterface.h"

#include "output/sdboard/FieldWriter.h"

#include "platform/log/Logger.h"

#include <chrono>

namespace orvia {

namespace {

constexpr int32_t kFieldBuffers = 2;
constexpr int32_t kFieldLogOk = 1;
constexpr int32_t kFieldLogNote = 7;
constexpr int32_t kFieldBoardShift = 65536;

} // namespace

void CBlixInterface::SignalField(void* context)
{
    auto* channel = static_cast<CBlixInterface*>(context);
    {
        std::lock_guard lock(channel->m_fieldLock);
        ++channel->m_fieldsSignalled;
    }
    channel->m_fieldSignal.notify_all();
}

bool CBlixInterface::PrepareFieldMemory()
{
    if (m_fieldCount > 0)
        return true;
    if (!m_environment.entries
        || m_environment.entries->FieldAlloc(kFieldBuffers, &m_fieldTable, &m_fieldSize, m_lines625 ? 1 : 0) == 0)
        return false;
    m_fieldCount = kFieldBuffers;
    if (m_eventRegistration == 0) {
        const std::string name = "BlixFieldEvent" + std::to_string(m_board);
        m_environment.entries->RegisterEvent(m_board, name.c_str(), SignalField, this, &m_eventRegistration);
    }
    return EnsureFieldThread();
}

void CBlixInterface::ReleaseFieldMemory()
{
    if (m_fieldPlaybackRunning.load())
        Break();
    // The writer leaves its pass at the next field and is joined before
    // the buffers it writes go.
    m_fieldStop.store(true);
    if (m_writer) {
        m_writer->Join();
        m_writer.reset();
    }
    LockFieldMemory(false);
    // The board stops signalling this channel before its memory can go.
    if (m_eventRegistration != 0 && m_environment.entries) {
        const std::string name = "BlixFieldEvent" + std::to_string(m_board);
        m_environment.entries->RegisterEvent(m_board, name.c_str(), nullptr, nullptr, &m_eventRegistration);
        m_eventRegistration = 0;
    }
    if (m_fieldCount > 0 && m_environment.entries)
        m_environment.entries->FieldFree(m_fieldCount, &m_fieldTable, &m_fieldSize);
    m_fieldCount = 0;
    m_fieldTable = nullptr;
    m_fieldSize = 0;
}

bool CBlixInterface::LockFieldMemory(bool lock)
{
    const CSdBoardEntries* entries = m_environment.entries;
    const std::string fb = "FB" + std::to_string(OwnerNumber());
    if (lock && !m_fieldsLocked && entries) {
        CLogger::Instance().LogToChannel(fb + " locking BLIX memory", "BLIXCmd", kFieldLogNote);
        std::lock_guard channel(*m_environment.channelLock);
        if (entries->LockFields(m_board, kFieldBuffers, &m_fieldTable, &m_fieldSize, m_lines625 ? 1 : 0,
                                &m_frameTable, &m_fieldHandle)
            == 0) {
            m_fieldHandle = 0;
            m_frameTable = nullptr;
            entries->FieldFree(kFieldBuffers, &m_fieldTable, &m_fieldSize);
            m_fieldCount = 0;
            return false;
        }
        if (m_frameTable)
            m_frameTable[0] = -1;
        m_fieldsLocked = true;
    } else if (!lock && m_fieldsLocked && entries) {
        CLogger::Instance().LogToChannel(fb + " unlocking BLIX memory", "BLIXCmd", kFieldLogNote);
        std::lock_guard channel(*m_environment.channelLock);
        entries->UnlockFields(m_fieldCount, &m_fieldTable, &m_fieldSize,
                              m_board * kFieldBoardShift + (m_lines625 ? 1 : 0), &m_fieldHandle);
        m_fieldHandle = 0;
        m_fieldsLocked = false;
    }
    return true;
}

bool CBlixInterface::WaitForField(int32_t frame, bool odd, int32_t milliseconds)
{
    std::unique_lock lock(m_fieldLock);
    const int64_t seen = m_fieldsSignalled;
    const bool signalled = m_fieldSignal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                                  [&] { return m_fieldsSignalled != seen; });
    lock.unlock();
    if (!signalled || frame < 0)
        CLogger::Instance().Log(signalled ? kFieldLogOk : kFieldLogNote, "BLIXCmd", "FB%d WaitForSync (%ld, %s) %s",
                                OwnerNumber(), static_cast<long>(frame), odd ? "Odd" : "Even",
                                signalled ? "succeeded" : "TIMED OUT");
    return signalled;
}

} // namespace orvia
