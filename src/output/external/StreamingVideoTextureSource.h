#pragma once

// CStreamingVideoTextureSource: a live video input of a device library
// (IStreamingVideo) offered to scenes as a texture source. The stream is
// attached for the source's life (Attach at construction, Detach at
// destruction). Each thread that draws the source registers with it
// (BeginUse, EndUse); for the frame being rendered the source holds one
// frame of the stream (LockFrame, UnlockFrame, strictly alternating), which
// registered threads get; any other thread gets the stream's default frame.
//
// Without a stream every stream operation is E_POINTER (BeginUse still
// registers the thread, EndUse still forgets it). The thread list is
// guarded by `m_threadsLock`; LockFrame, UnlockFrame and CheckFrame come
// from the one thread that renders the frame and take no lock.

#include "output/ports/StreamingTextureSource.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace orvia {

class IStreamingVideo;

class CStreamingVideoTextureSource : public IStreamingTextureSource
{
public:
    // The frame record of GetFrameInfo: two words the stream leaves 0, then the frame.
    struct FrameRecord
    {
        uint32_t reserved[2] = {0, 0};
        uint32_t frame = 0;
    };
    static constexpr uint32_t kHeldFrame = 0x1; // GetFrameInfo flag: the frame held for this render

    CStreamingVideoTextureSource(QString name, QString defaultName, IStreamingVideo* stream);
    ~CStreamingVideoTextureSource() override;
    CStreamingVideoTextureSource(const CStreamingVideoTextureSource&) = delete;
    CStreamingVideoTextureSource& operator=(const CStreamingVideoTextureSource&) = delete;

    QString GetName() const override { return m_name; }
    QString GetDefaultName() const override { return m_defaultName; }
    FrameRecord GetFrameInfo(uint32_t flags);
    int32_t BeginUse(uint32_t* handle) override;
    int32_t EndUse() override;
    int32_t LockFrame() override;
    int32_t UnlockFrame() override;
    int32_t CheckFrame() override;
    bool IsValid() const { return m_valid != 0; }
    // The texture of the frame the calling thread is to draw.
    StreamingTexture GetCurrentTexture() override;
    bool IsAvailable() const override { return IsValid(); }
    IStreamingVideo* GetStream() const { return m_stream; }

private:
    bool IsUsingThread(std::thread::id id) const;

    QString m_name;
    QString m_defaultName;
    int32_t m_valid = 1;
    std::atomic<uint32_t> m_heldFrame{0}; // written by the rendering thread only
    // Whether the stream holds a frame for this source: the frame number a
    // device hands out may be 0. Written by the rendering thread only.
    std::atomic<bool> m_frameLocked{false};
    std::atomic<uint32_t> m_defaultFrame{0};
    IStreamingVideo* m_stream;
    mutable std::shared_mutex m_threadsLock; // guards m_threads
    std::vector<std::thread::id> m_threads;
};

} // namespace orvia
