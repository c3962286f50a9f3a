#include "output/external/StreamingVideoTextureSource.h"

#include "output/external/StreamingVideo.h"
#include "output/external/abi/OrviaDeviceLibrary.h"

#include <algorithm>
#include <mutex>

namespace orvia {

CStreamingVideoTextureSource::CStreamingVideoTextureSource(QString name, QString defaultName, IStreamingVideo* stream)
    : m_name(std::move(name)), m_defaultName(std::move(defaultName)), m_stream(stream)
{
    if (m_stream)
        m_stream->Attach();
}

CStreamingVideoTextureSource::~CStreamingVideoTextureSource()
{
    if (m_stream)
        m_stream->Detach();
}

bool CStreamingVideoTextureSource::IsUsingThread(std::thread::id id) const
{
    std::shared_lock hold(m_threadsLock);
    return std::find(m_threads.begin(), m_threads.end(), id) != m_threads.end();
}

CStreamingVideoTextureSource::FrameRecord CStreamingVideoTextureSource::GetFrameInfo(uint32_t flags)
{
    if ((flags & kHeldFrame) && IsUsingThread(std::this_thread::get_id())) {
        FrameRecord held;
        held.frame = m_heldFrame.load();
        return held;
    }
    if (m_defaultFrame.load() == 0 && m_stream) {
        uint32_t frame = 0;
        m_stream->GetDefaultFrame(&frame);
        m_defaultFrame.store(frame);
    }
    FrameRecord record;
    record.frame = m_defaultFrame.load();
    return record;
}

int32_t CStreamingVideoTextureSource::BeginUse(uint32_t* handle)
{
    {
        std::unique_lock hold(m_threadsLock);
        const std::thread::id self = std::this_thread::get_id();
        if (std::find(m_threads.begin(), m_threads.end(), self) == m_threads.end())
            m_threads.push_back(self);
    }
    if (!m_stream)
        return ORVIA_DEV_E_POINTER;
    uint32_t value = 0;
    const int32_t hr = m_stream->BeginUse(&value);
    if (handle)
        *handle = value;
    return hr;
}

int32_t CStreamingVideoTextureSource::EndUse()
{
    {
        std::unique_lock hold(m_threadsLock);
        std::erase(m_threads, std::this_thread::get_id());
    }
    return m_stream ? m_stream->EndUse() : ORVIA_DEV_E_POINTER;
}

int32_t CStreamingVideoTextureSource::LockFrame()
{
    if (!m_stream || m_frameLocked.load())
        return ORVIA_DEV_E_POINTER;
    uint32_t frame = 0;
    const int32_t hr = m_stream->LockFrame(&frame);
    m_heldFrame.store(frame);
    m_frameLocked.store(true);
    return hr;
}

int32_t CStreamingVideoTextureSource::UnlockFrame()
{
    if (!m_stream || !m_frameLocked.load())
        return ORVIA_DEV_E_POINTER;
    uint32_t frame = m_heldFrame.load();
    const int32_t hr = m_stream->UnlockFrame(&frame);
    m_heldFrame.store(0);
    m_frameLocked.store(false);
    return hr;
}

int32_t CStreamingVideoTextureSource::CheckFrame()
{
    if (!m_stream || m_frameLocked.load())
        return ORVIA_DEV_E_POINTER;
    return m_stream->CheckFrame();
}

StreamingTexture CStreamingVideoTextureSource::GetCurrentTexture()
{
    const FrameRecord record = GetFrameInfo(kHeldFrame);
    StreamingTexture texture;
    texture.textureId = record.frame;
    texture.values[0] = static_cast<int32_t>(record.reserved[0]);
    texture.values[1] = static_cast<int32_t>(record.reserved[1]);
    return texture;
}

} // namespace orvia
