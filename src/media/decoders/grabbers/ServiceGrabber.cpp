#include "media/decoders/grabbers/ServiceGrabber.h"

#include "platform/log/Logger.h"

namespace orvia {

CServiceGrabber::CServiceGrabber(const QString& path, const char* channel) : CGrabber(path), m_channel(channel) {}

CServiceGrabber::~CServiceGrabber()
{
    DropService();
}

void CServiceGrabber::SetService(std::unique_ptr<IAvService> service)
{
    DropService();
    m_service = std::move(service);
}

void CServiceGrabber::DropService()
{
    if (m_service)
        m_service->Shutdown();
    m_service.reset();
}

void CServiceGrabber::ReadShape()
{
    uint32_t width = static_cast<uint32_t>(GetWidth());
    uint32_t height = static_cast<uint32_t>(GetHeight());
    uint32_t depth = static_cast<uint32_t>(GetBitDepth());
    m_service->GetWidth(&width);
    m_service->GetHeight(&height);
    m_service->GetBitDepth(&depth);
    SetShape(static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<int32_t>(depth));
    uint32_t count = static_cast<uint32_t>(GetFrameCount());
    m_service->GetFrameCount(&count);
    SetFrameCount(static_cast<int32_t>(count));
    float rate = GetFrameRate();
    m_service->GetFrameRate(&rate);
    SetFrameRate(rate);
    uint32_t channels = static_cast<uint32_t>(GetAudioChannels());
    uint32_t sampleRate = static_cast<uint32_t>(GetAudioSampleRate());
    uint32_t samples = static_cast<uint32_t>(GetAudioSampleCount());
    m_service->GetAudioChannels(&channels);
    m_service->GetAudioSampleRate(&sampleRate);
    m_service->GetAudioSampleCount(&samples);
    SetAudioShape(static_cast<int32_t>(channels), static_cast<int32_t>(sampleRate), static_cast<int32_t>(samples));
}

const uint8_t* CServiceGrabber::Fetch(int32_t frame)
{
    if (!m_service)
        return nullptr;
    void* pixels = nullptr;
    const HRESULT hr = m_service->Fetch(frame, &pixels);
    CLogger::Instance().LogTimed(m_channel, "Fetch %d", frame);
    return Succeeded(hr) ? static_cast<const uint8_t*>(pixels) : nullptr;
}

bool CServiceGrabber::Release(const uint8_t*)
{
    if (!m_service)
        return false;
    const HRESULT hr = m_service->Release();
    CLogger::Instance().LogTimed(m_channel, "Release");
    return Succeeded(hr);
}

void CServiceGrabber::Prefetch(int32_t count)
{
    if (!m_service)
        return;
    m_service->Prefetch(count);
    CLogger::Instance().LogTimed(m_channel, "Prefetch %d", count);
}

bool CServiceGrabber::Start(bool start)
{
    if (!m_service)
        return false;
    const HRESULT hr = start ? m_service->Start() : m_service->Stop();
    CLogger::Instance().LogTimed(m_channel, start ? "Start" : "Stop");
    return Succeeded(hr);
}

void CServiceGrabber::OnPlayRangeSet()
{
    if (!m_service)
        return;
    const GrabberPlayRange& range = GetPlayRange();
    m_service->SetReadAheadRange(range.first, range.last, range.loopsLeft != 0 ? range.loopTo : -1);
}

bool CServiceGrabber::Wait(int32_t timeoutMs)
{
    if (!m_service)
        return false;
    const HRESULT hr = m_service->Wait(timeoutMs);
    CLogger::Instance().LogTimed(m_channel, "Wait %d", timeoutMs);
    return Succeeded(hr);
}

} // namespace orvia
