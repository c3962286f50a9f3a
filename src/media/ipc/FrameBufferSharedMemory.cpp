#include "media/ipc/FrameBufferSharedMemory.h"

#include "media/ipc/FastMemCopy.h"
#include "platform/log/Logger.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <new>
#include <set>
#include <utility>

#include <sys/mman.h>

namespace orvia {

QString CFrameBufferSharedMemory::DataName(int32_t number, int32_t suffix)
{
    return QStringLiteral("OrviaFB%1FrameData%2").arg(number).arg(suffix);
}

QString CFrameBufferSharedMemory::IndexName(int32_t number, int32_t suffix)
{
    return QStringLiteral("OrviaFB%1FrameIndex%2").arg(number).arg(suffix);
}

bool CFrameBufferSharedMemory::Refuse(SharedMemory& memory, const QString& name, const QString& why)
{
    // One name passed over; the next suffix is tried.
    m_lastError = QStringLiteral("%1: %2").arg(name, why);
    CLogger::Instance().Log(3, "FB", "Cannot create shared memory %s", qPrintable(m_lastError));
    memory.Close();
    return false;
}

bool CFrameBufferSharedMemory::OpenOrCreate(SharedMemory& memory, const QString& name, size_t size)
{
    const std::string key = name.toStdString();
    m_madeEmpty = false;
    if (memory.Create(key, size)) {
        m_madeEmpty = true;
        return true;
    }
    if (memory.LastErrorCode() == SharedMemory::Error::Exists) {
        // Left by a writer that ended (the caller holds the index's writer
        // lock): reused when it is ours, private and of the same size (Open
        // checks the owner and the mode), replaced when it is ours.
        if (memory.Open(key, size) && memory.Size() == size) {
            memory.RemoveNameOnClose();
            return true;
        }
        if (memory.LastErrorCode() != SharedMemory::Error::NotOurs) {
            memory.Close();
            SharedMemory::CreateOptions replace;
            replace.replaceExisting = true;
            if (memory.Create(key, size, replace)) {
                m_madeEmpty = true;
                return true;
            }
        }
    }
    return Refuse(memory, name, QString::fromStdString(memory.LastError()));
}

bool CFrameBufferSharedMemory::OpenIndexAsWriter(int32_t number, int32_t suffix, size_t size)
{
    const QString name = IndexName(number, suffix);
    const std::string key = name.toStdString();
    if (!m_index.Create(key, size)) {
        if (m_index.LastErrorCode() != SharedMemory::Error::Exists)
            return Refuse(m_index, name, QString::fromStdString(m_index.LastError()));
        // Another writer's, live or ended: its writer lock tells.
        if (!m_index.Open(key, 1) && m_index.LastErrorCode() == SharedMemory::Error::NotOurs)
            return Refuse(m_index, name, QString::fromStdString(m_index.LastError()));
        if (m_index.IsValid() && !m_index.TryLockWriter())
            return Refuse(m_index, name,
                          QStringLiteral("another Orvia of this user publishes FB%1's shared frames (%2)")
                              .arg(number)
                              .arg(QString::fromStdString(m_index.LastError())));
        if (m_index.IsValid() && m_index.Size() == size) {
            m_index.RemoveNameOnClose();
            return true;
        }
        // Of another size (or not sized yet): replaced.
        m_index.Close();
        SharedMemory::CreateOptions replace;
        replace.replaceExisting = true;
        if (!m_index.Create(key, size, replace))
            return Refuse(m_index, name, QString::fromStdString(m_index.LastError()));
    }
    if (!m_index.TryLockWriter())
        return Refuse(m_index, name,
                      QStringLiteral("another Orvia of this user publishes FB%1's shared frames (%2)")
                          .arg(number)
                          .arg(QString::fromStdString(m_index.LastError())));
    return true;
}

int32_t CFrameBufferSharedMemory::ReclaimStale()
{
    static const QRegularExpression kName(QStringLiteral("^OrviaFB(\\d+)Frame(Data|Index)(\\d)$"));
    std::set<std::pair<int32_t, int32_t>> sets; // frame buffer, suffix
    for (const std::string& name : SharedMemory::Names("OrviaFB")) {
        const QRegularExpressionMatch match = kName.match(QString::fromStdString(name));
        bool ok = false;
        bool suffixOk = false;
        const int32_t number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
        const int32_t suffix = match.hasMatch() ? match.captured(3).toInt(&suffixOk) : -1;
        if (ok && suffixOk && suffix < kSuffixCount)
            sets.insert({number, suffix});
    }
    int32_t reclaimed = 0;
    for (const auto& [number, suffix] : sets) {
        const std::string index = IndexName(number, suffix).toStdString();
        const std::string data = DataName(number, suffix).toStdString();
        SharedMemory held;
        if (!held.Open(index, 1) && held.LastErrorCode() == SharedMemory::Error::NotOurs)
            continue;   // another user's: not ours to remove
        if (held.IsValid() && !held.TryLockWriter())
            continue;   // its writer runs
        // No writer: the names go while the lock (if any) is held, so that
        // no writer starting now takes them over meanwhile.
        SharedMemory frames;
        const size_t bytes = (held.IsValid() ? held.Size() : 0) + (frames.Open(data, 1) ? frames.Size() : 0);
        frames.Close();
        SharedMemory::Unlink(index);
        SharedMemory::Unlink(data);
        CLogger::Instance().Log(3, "FB", "Removed FB%d's shared frames (%zu bytes) that an Orvia which ended left behind",
                                number, bytes);
        ++reclaimed;
    }
    return reclaimed;
}

bool CFrameBufferSharedMemory::Create(int32_t number, int32_t frameCount, uint32_t pixelFormat, int32_t width,
                                      int32_t height, int32_t stride)
{
    Close();
    if (frameCount < 1 || width < 1 || height < 1 || stride < width * 4) {
        m_lastError = QStringLiteral("bad shared frame geometry");
        return false;
    }
    const size_t frameSize = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // The index first: its writer lock says who publishes these frames. A
    // name another writer holds (or another user owns) passes to the next.
    QStringList passedOver;
    int32_t chosen = -1;
    for (int32_t suffix = 0; suffix < kSuffixCount && chosen < 0; ++suffix) {
        if (OpenIndexAsWriter(number, suffix, FrameIndexLayout::SizeFor(static_cast<uint32_t>(frameCount))) &&
            OpenOrCreate(m_data, DataName(number, suffix), frameSize * static_cast<size_t>(frameCount))) {
            chosen = suffix;
        } else {
            passedOver << m_lastError;
            Close();
        }
    }
    if (chosen < 0) {
        m_lastError = QStringLiteral("none of FB%1's %2 shared-frame names is free (%3)")
                          .arg(number)
                          .arg(kSuffixCount)
                          .arg(passedOver.join(QStringLiteral("; ")));
        CLogger::Instance().Log(7, "FB", "Cannot create shared memory: %s", qPrintable(m_lastError));
        return false;
    }
    m_lastError.clear();
    m_writes.fetch_add(1, std::memory_order_relaxed); // frames made (or taken over) count as written
    PrefaultFrames();
    m_number = number;
    m_suffix = chosen;
    m_frameCount = frameCount;
    m_frameSize = frameSize;
    m_width = width;
    m_height = height;
    m_pixelFormat = pixelFormat;
    // A fresh index: the block is zero-filled or reused; either way it is
    // started anew (readers see the publication count go back to 0).
    std::memset(m_index.Data(), 0, m_index.Size());
    FrameIndexLayout* index = new (m_index.Data()) FrameIndexLayout{};
    index->frameCount = static_cast<uint32_t>(frameCount);
    index->width = static_cast<uint32_t>(width);
    index->height = static_cast<uint32_t>(height);
    index->stride = static_cast<uint32_t>(stride);
    index->pixelFormat = pixelFormat;
    for (int32_t i = 0; i < frameCount; ++i)
        index->slots[i].frame.store(-1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::atomic_ref<uint32_t>(index->magic).store(FrameIndexLayout::kMagic, std::memory_order_release);
    return true;
}

void CFrameBufferSharedMemory::PrefaultFrames()
{
    // The frames' pages are made present and writable now, their contents
    // kept (a reused block holds another play's frames that a reader may be
    // showing): otherwise the first frames of the first play fault in every
    // page of each shared frame as they are copied on air (2,025 pages a 1080
    // frame). A kernel without the request leaves the faults to the play.
    if (m_data.Data() && m_data.Size() > 0)
        madvise(m_data.Data(), m_data.Size(), MADV_POPULATE_WRITE);
}

CFrameBufferSharedMemory::~CFrameBufferSharedMemory()
{
    Close();
}

void CFrameBufferSharedMemory::Close()
{
    // Readers that still map these frames learn that they are gone.
    if (m_index.IsWritable() && m_index.Size() >= FrameIndexLayout::SizeFor(1))
        std::atomic_ref<uint32_t>(Index()->magic).store(FrameIndexLayout::kWithdrawn, std::memory_order_release);
    m_data.Close();
    m_index.Close();
    m_frameCount = 0;
    m_frameSize = 0;
    m_suffix = -1;
}

HRESULT CFrameBufferSharedMemory::Read(void* destination, size_t size) const
{
    if (!destination || size > m_data.Size())
        return E_INVALIDARG;
    if (!m_data.IsValid())
        return E_POINTER;
    FastMemCopy(destination, m_data.Data(), size == 0 ? m_data.Size() : size);
    return S_OK;
}

HRESULT CFrameBufferSharedMemory::Write(const void* source, size_t size)
{
    if (!source || size > m_data.Size())
        return E_INVALIDARG;
    if (!m_data.IsValid())
        return E_POINTER;
    if (!m_data.IsWritable())
        return E_ACCESSDENIED;
    m_writes.fetch_add(1, std::memory_order_relaxed);
    FastMemCopy(m_data.Data(), source, size == 0 ? m_data.Size() : size);
    return S_OK;
}

uint8_t* CFrameBufferSharedMemory::GetFrame(int32_t slot) const
{
    if (!IsValid() || slot < 0 || slot >= m_frameCount)
        return nullptr;
    return GetBase() + m_frameSize * static_cast<size_t>(slot);
}

void CFrameBufferSharedMemory::BeginWrite(int32_t slot)
{
    if (!IsValid() || slot < 0 || slot >= m_frameCount)
        return;
    m_writes.fetch_add(1, std::memory_order_relaxed);
    FrameIndexLayout::SlotState& state = Index()->slots[slot];
    state.sequence.fetch_add(1, std::memory_order_acq_rel); // odd: being written
    std::atomic_thread_fence(std::memory_order_release);
}

void CFrameBufferSharedMemory::EndWrite(int32_t slot, int32_t frame)
{
    if (!IsValid() || slot < 0 || slot >= m_frameCount)
        return;
    FrameIndexLayout::SlotState& state = Index()->slots[slot];
    state.frame.store(frame, std::memory_order_relaxed);
    state.sequence.fetch_add(1, std::memory_order_release); // even: whole
}

void CFrameBufferSharedMemory::Publish(int32_t slot, int32_t frame)
{
    if (!IsValid())
        return;
    FrameIndexLayout* index = Index();
    const uint64_t number = index->published.load(std::memory_order_relaxed) + 1;
    FrameIndexLayout::Publication& entry = index->log[number % FrameIndexLayout::kLogLength];
    entry.number.store(0, std::memory_order_relaxed);
    entry.slot.store(slot, std::memory_order_relaxed);
    entry.frame.store(frame, std::memory_order_relaxed);
    entry.number.store(number, std::memory_order_release);
    index->published.store(number, std::memory_order_release);
}

uint64_t CFrameBufferSharedMemory::GetPublishedCount() const
{
    return IsValid() ? Index()->published.load(std::memory_order_acquire) : 0;
}

} // namespace orvia
