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

void CServiceGrabber::SetBorrowedService(IAvService* service)
{
    DropService();
    m_borrowed = service;
}

void CServiceGrabber::DropService()
{
    if (m_service)
        m_service->Shutdown();
    m_service.reset();
    m_borrowed = nullptr;
}

void CServiceGrabber::ReadShape()
{
    uint32_t width = static_cast<uint32_t>(GetWidth());
    uint32_t height = static_cast<uint32_t>(GetHeight());
    uint32_t depth = static_cast<uint32_t>(GetBitDepth());
    Active()->GetWidth(&width);
    Active()->GetHeight(&height);
    Active()->GetBitDepth(&depth);
    SetShape(static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<int32_t>(depth));
    uint32_t count = static_cast<uint32_t>(GetFrameCount());
    Active()->GetFrameCount(&count);
    SetFrameCount(static_cast<int32_t>(count));
    float rate = GetFrameRate();
    Active()->GetFrameRate(&rate);
    SetFrameRate(rate);
    uint32_t channels = static_cast<uint32_t>(GetAudioChannels());
    uint32_t sampleRate = static_cast<uint32_t>(GetAudioSampleRate());
    uint32_t samples = static_cast<uint32_t>(GetAudioSampleCount());
    Active()->GetAudioChannels(&channels);
    Active()->GetAudioSampleRate(&sampleRate);
    Active()->GetAudioSampleCount(&samples);
    SetAudioShape(static_cast<int32_t>(channels), static_cast<int32_t>(sampleRate), static_cast<int32_t>(samples));
}

const uint8_t* CServiceGrabber::Fetch(int32_t frame)
{
    if (!Active())
        return nullptr;
    void* pixels = nullptr;
    const HRESULT hr = Active()->Fetch(frame, &pixels);
    CLogger::Instance().LogTimed(m_channel, "Fetch %d", frame);
    return Succeeded(hr) ? static_cast<const uint8_t*>(pixels) : nullptr;
}

const uint8_t* CServiceGrabber::FetchIfReady(int32_t frame, int32_t& given, bool& pending)
{
    pending = false;
    given = frame;
    if (!Active())
        return nullptr;
    void* pixels = nullptr;
    const HRESULT hr = Active()->FetchIfReady(frame, &pixels, &given);
    CLogger::Instance().LogTimed(m_channel, "FetchIfReady %d gave %d (%X)", frame, given, static_cast<uint32_t>(hr));
    pending = hr == IAvService::kNotYetDecoded;
    return Succeeded(hr) ? static_cast<const uint8_t*>(pixels) : nullptr;
}

bool CServiceGrabber::Release(const uint8_t*)
{
    if (!Active())
        return false;
    const HRESULT hr = Active()->Release();
    CLogger::Instance().LogTimed(m_channel, "Release");
    return Succeeded(hr);
}

void CServiceGrabber::Prefetch(int32_t count)
{
    if (!Active())
        return;
    Active()->Prefetch(count);
    CLogger::Instance().LogTimed(m_channel, "Prefetch %d", count);
}

bool CServiceGrabber::Start(bool start)
{
    if (!Active())
        return false;
    const HRESULT hr = start ? Active()->Start() : Active()->Stop();
    CLogger::Instance().LogTimed(m_channel, start ? "Start" : "Stop");
    return Succeeded(hr);
}

void CServiceGrabber::OnPlayRangeSet()
{
    if (!Active())
        return;
    const GrabberPlayRange& range = GetPlayRange();
    Active()->SetReadAheadRange(range.first, range.last, range.loopsLeft != 0 ? range.loopTo : -1);
}

bool CServiceGrabber::Wait(int32_t timeoutMs)
{
    if (!Active())
        return false;
    const HRESULT hr = Active()->Wait(timeoutMs);
    CLogger::Instance().LogTimed(m_channel, "Wait %d", timeoutMs);
    return Succeeded(hr);
}

} // namespace orvia
