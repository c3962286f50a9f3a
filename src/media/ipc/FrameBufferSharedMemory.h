#pragma once

// CFrameBufferSharedMemory: the frames of a frame buffer published for other
// programs of the same user. Two shared-memory objects (platform SharedMemory:
// a per-user name, created exclusively with mode 0600), each name followed by
// the first free suffix from 0 to 4:
//
//   "OrviaFB%dFrameData%d"   frame count x frame size bytes, no header: the
//                            frames, bottom row first, in the pixel format
//                            given (GL_BGRA or GL_RGBA);
//   "OrviaFB%dFrameIndex%d"  which frame each slot holds and in which order
//                            the slots were published (FrameIndexLayout
//                            below), so that a reader finds every frame once,
//                            in order.
//
// The writer holds the index's writer lock (SharedMemory::TryLockWriter) for
// as long as it publishes: a second writer of the same frame buffer (another
// Orvia of this user in the same IPC namespace) takes the next suffix, and
// with all five held by others it is refused with a log line. An object left
// by a writer that ended (its lock is free) is reused only when it is this
// user's, private and of exactly the size needed; any other is passed over
// (another user's) or replaced (ours, of another size); ReclaimStale removes
// such objects at start-up. Readers map both read-only (CSharedFrameReader);
// the automation proxy tells them the name in use (GetDataName).

#include "platform/dispatch/HResult.h"
#include "platform/ipc/SharedMemory.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace orvia {

// The index block's layout, shared with the readers.
struct FrameIndexLayout
{
    static constexpr uint32_t kMagic = 0x4F465849; // "OFXI"
    // Written over the signature when the writer gives the frames up (a
    // resized output makes new objects of the same names): a reader that
    // still maps these finds no signature and opens the frames again.
    static constexpr uint32_t kWithdrawn = 0x4F465844; // "OFXD"
    static constexpr uint32_t kLogLength = 256;

    struct SlotState
    {
        // Odd while the slot is written, even when its pixels are whole.
        std::atomic<uint64_t> sequence;
        std::atomic<int32_t> frame;
        int32_t reserved;
    };
    struct Publication
    {
        std::atomic<uint64_t> number; // publication number (from 1); 0: none yet
        std::atomic<int32_t> slot;
        std::atomic<int32_t> frame;
    };

    uint32_t magic;
    uint32_t frameCount;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    uint32_t pixelFormat;
    std::atomic<uint64_t> published; // publications so far
    Publication log[kLogLength];     // publication n is at log[n % kLogLength]
    SlotState slots[1];              // frameCount entries

    static size_t SizeFor(uint32_t frameCount)
    {
        return sizeof(FrameIndexLayout) + sizeof(SlotState) * (frameCount > 0 ? frameCount - 1 : 0);
    }
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the shared index needs lock-free 64-bit atomics");

class CFrameBufferSharedMemory
{
public:
    // The suffixes a frame buffer's names may take, from 0.
    static constexpr int32_t kSuffixCount = 5;

    // "OrviaFB%dFrameData%d" and "OrviaFB%dFrameIndex%d" of frame buffer
    // `number` with `suffix`.
    static QString DataName(int32_t number, int32_t suffix = 0);
    static QString IndexName(int32_t number, int32_t suffix = 0);

    // Removes the shared frames of every frame buffer that writers which
    // ended left behind (no writer lock held), and logs each; how many.
    static int32_t ReclaimStale();

    CFrameBufferSharedMemory() = default;
    // Withdraws the frames (Close).
    ~CFrameBufferSharedMemory();
    CFrameBufferSharedMemory(const CFrameBufferSharedMemory&) = delete;
    CFrameBufferSharedMemory& operator=(const CFrameBufferSharedMemory&) = delete;

    // Creates (or reuses, see above) both objects for `frameCount` frames of
    // `stride` x `height` bytes under the first suffix whose names are free.
    // False with LastError() when no suffix is (nothing is held then).
    bool Create(int32_t number, int32_t frameCount, uint32_t pixelFormat, int32_t width, int32_t height,
                int32_t stride);
    // Gives the frames up: the index's signature becomes kWithdrawn, then
    // both objects are unmapped (and their names removed).
    void Close();
    bool IsValid() const { return m_data.IsValid() && m_index.IsValid(); }

    int32_t GetNumber() const { return m_number; }
    // The suffix and the frames' name in use; -1 and empty while closed.
    int32_t GetSuffix() const { return IsValid() ? m_suffix : -1; }
    QString GetDataName() const { return IsValid() ? DataName(m_number, m_suffix) : QString(); }
    // The 32-bit identifier of the frames in use, as an export hands it to a
    // plug-in: the frame buffer's number times 256 plus the suffix (so the
    // frames are DataName(identifier / 256, identifier % 256)); -1 while
    // closed.
    static constexpr int32_t kIdentifierSuffixes = 256;
    int32_t GetIdentifier() const { return IsValid() ? m_number * kIdentifierSuffixes + m_suffix : -1; }
    int32_t GetFrameCount() const { return m_frameCount; }
    size_t GetFrameSize() const { return m_frameSize; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint32_t GetPixelFormat() const { return m_pixelFormat; }
    uint8_t* GetBase() const { return static_cast<uint8_t*>(m_data.Data()); }
    uint8_t* GetFrame(int32_t slot) const;
    // Whether the last Create made the frames anew (the system fills them
    // with zero bytes: transparent black) rather than reusing frames an
    // ended writer left, which hold what it wrote.
    bool MadeEmpty() const { return IsValid() && m_madeEmpty; }
    // Writes begun in the frames over this object's life (each Create,
    // BeginWrite and Write counts one): a writer that keeps what it knows of
    // the frames' pixels learns that another wrote or made them again.
    uint64_t WriteCount() const { return m_writes.load(std::memory_order_relaxed); }

    // Copies `size` bytes (0: the whole block) from the start of the frames
    // into `destination`, or from `source` into them, with FastMemCopy.
    // E_INVALIDARG for a null pointer or a size beyond the block, E_POINTER
    // while closed, E_ACCESSDENIED for a block mapped read-only.
    HRESULT Read(void* destination, size_t size) const;
    HRESULT Write(const void* source, size_t size);

    // Around the writing of a slot's pixels: readers skip a slot being written.
    void BeginWrite(int32_t slot);
    void EndWrite(int32_t slot, int32_t frame);
    // Tells readers that `slot` now holds `frame`, in publication order.
    void Publish(int32_t slot, int32_t frame);
    uint64_t GetPublishedCount() const;

    const QString& LastError() const { return m_lastError; }

private:
    bool OpenOrCreate(SharedMemory& memory, const QString& name, size_t size);
    // The index of frame buffer `number` under `suffix`, made or taken over
    // with its writer lock held.
    bool OpenIndexAsWriter(int32_t number, int32_t suffix, size_t size);
    // Notes and logs why `name` cannot be used; false.
    bool Refuse(SharedMemory& memory, const QString& name, const QString& why);
    void PrefaultFrames();
    FrameIndexLayout* Index() const { return static_cast<FrameIndexLayout*>(m_index.Data()); }

    SharedMemory m_data;
    SharedMemory m_index;
    int32_t m_number = -1;
    int32_t m_suffix = -1;
    int32_t m_frameCount = 0;
    size_t m_frameSize = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_pixelFormat = 0;
    bool m_madeEmpty = false;
    std::atomic<uint64_t> m_writes{0};
    QString m_lastError;
};

} // namespace orvia
