#include "media/service/MediaService.h"

#include "media/ipc/FastMemCopy.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

using P = MediaServiceProtocol;

constexpr size_t kCommandOnly = 4;
constexpr size_t kCommandAndWord = 8;

bool IsGetter(MediaCommand command)
{
    switch (command) {
    case MediaCommand::GetWidth:
    case MediaCommand::GetHeight:
    case MediaCommand::GetBitDepth:
    case MediaCommand::GetFrameCount:
    case MediaCommand::GetFrameRate:
    case MediaCommand::GetCodecTag:
    case MediaCommand::GetAudioChannels:
    case MediaCommand::GetAudioSampleRate:
    case MediaCommand::GetAudioSampleCount: return true;
    default: return false;
    }
}

HRESULT CallGetter(IAvService& decoder, MediaCommand command, uint32_t& value)
{
    switch (command) {
    case MediaCommand::GetWidth: return decoder.GetWidth(&value);
    case MediaCommand::GetHeight: return decoder.GetHeight(&value);
    case MediaCommand::GetBitDepth: return decoder.GetBitDepth(&value);
    case MediaCommand::GetFrameCount: return decoder.GetFrameCount(&value);
    case MediaCommand::GetFrameRate: {
        float rate = 0;
        const HRESULT result = decoder.GetFrameRate(&rate);
        std::memcpy(&value, &rate, sizeof value);
        return result;
    }
    case MediaCommand::GetCodecTag: return decoder.GetCodecTag(&value);
    case MediaCommand::GetAudioChannels: return decoder.GetAudioChannels(&value);
    case MediaCommand::GetAudioSampleRate: return decoder.GetAudioSampleRate(&value);
    case MediaCommand::GetAudioSampleCount: return decoder.GetAudioSampleCount(&value);
    default: return E_INVALIDARG;
    }
}

} // namespace

CMediaService::CMediaService(IAvService& decoder, std::string channel)
    : m_decoder(decoder), m_channel(std::move(channel))
{
}

void CMediaService::Reply(std::vector<uint8_t>& reply, HRESULT result, const uint32_t* value)
{
    reply.assign(value && Succeeded(result) ? kCommandAndWord : kCommandOnly, 0);
    P::PutWord(reply.data(), static_cast<uint32_t>(result));
    if (value && Succeeded(result))
        P::PutWord(reply.data() + 4, *value);
}

bool CMediaService::Answer(const uint8_t* request, size_t size, std::vector<uint8_t>& reply)
{
    if (!request || size < kCommandOnly) {
        Reply(reply, E_INVALIDARG);
        return true;
    }
    const auto command = static_cast<MediaCommand>(P::GetWord(request));
    const uint32_t word = size >= kCommandAndWord ? P::GetWord(request + 4) : 0;
    auto sized = [&](size_t expected) { return size == expected; };

    if (IsGetter(command) && sized(kCommandOnly)) {
        uint32_t value = 0;
        const HRESULT result = CallGetter(m_decoder, command, value);
        Reply(reply, result, &value);
        return true;
    }
    switch (command) {
    case MediaCommand::Open:
        if (sized(P::kOpenRequestBytes)) {
            const char* field = reinterpret_cast<const char*>(request + 4);
            const size_t length = strnlen(field, P::kOpenPathBytes);
            // A path without its NUL inside the field would have been cut.
            if (length == 0 || length == P::kOpenPathBytes)
                break;
            uint32_t mapped = 0;
            const HRESULT result = Open(std::string(field, length), mapped);
            Reply(reply, result, &mapped);
            return true;
        }
        break;
    case MediaCommand::OpenLongPath:
        if (size >= kCommandAndWord && word >= 1 && word <= P::kMaxLongPathBytes && sized(kCommandAndWord + word)) {
            const std::string path(reinterpret_cast<const char*>(request + kCommandAndWord), word);
            if (path.find('\0') != std::string::npos)
                break;
            uint32_t mapped = 0;
            const HRESULT result = Open(path, mapped);
            Reply(reply, result, &mapped);
            return true;
        }
        break;
    case MediaCommand::Close:
        if (sized(kCommandOnly)) {
            m_memory.Close();
            m_audio = CAudioBlock();
            m_audioExtracted = false;
            Reply(reply, m_decoder.Close());
            return true;
        }
        break;
    case MediaCommand::Prefetch:
        if (sized(kCommandAndWord)) {
            Reply(reply, m_decoder.Prefetch(static_cast<int32_t>(word)));
            return true;
        }
        break;
    case MediaCommand::Start:
        if (sized(kCommandOnly)) {
            Reply(reply, m_decoder.Start());
            return true;
        }
        break;
    case MediaCommand::Stop:
        if (sized(kCommandOnly)) {
            Reply(reply, m_decoder.Stop());
            return true;
        }
        break;
    case MediaCommand::Fetch:
        if (sized(P::kFetchRequestBytes)) {
            Reply(reply, Fetch(static_cast<int32_t>(word)));
            return true;
        }
        break;
    case MediaCommand::Wait:
        if (sized(kCommandAndWord)) {
            Reply(reply, m_decoder.Wait(static_cast<int32_t>(word)));
            return true;
        }
        break;
    case MediaCommand::SeekFrame:
        if (sized(kCommandAndWord)) {
            Reply(reply, m_decoder.SeekFrame(static_cast<int32_t>(word)));
            return true;
        }
        break;
    case MediaCommand::AudioChunk:
        if (sized(kCommandOnly)) {
            uint32_t chunk = 0;
            const HRESULT result = NextAudioChunk(chunk);
            Reply(reply, result, &chunk);
            return true;
        }
        break;
    case MediaCommand::Shutdown:
        if (sized(kCommandOnly)) {
            m_decoder.Stop();
            m_decoder.Close();
            m_memory.Close();
            Reply(reply, m_decoder.Shutdown());
            return false;
        }
        break;
    default: break;
    }
    Reply(reply, E_INVALIDARG);
    return true;
}

HRESULT CMediaService::Open(const std::string& path, uint32_t& mappedBytes)
{
    m_memory.Close();
    m_audio = CAudioBlock();
    m_audioExtracted = false;
    const HRESULT opened = m_decoder.Open(path.c_str());
    if (Failed(opened))
        return opened;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    m_frameBytes = 0;
    if (Succeeded(m_decoder.GetWidth(&width)) && Succeeded(m_decoder.GetHeight(&height)) &&
        Succeeded(m_decoder.GetBitDepth(&depth))) {
        m_frameBytes = AvFrameBytes(width, height, depth);
        if (m_frameBytes == 0 || m_frameBytes > P::kMaxFrameBytes) {
            m_decoder.Close();
            return E_FAIL;
        }
    }
    const size_t bytes = std::max<size_t>(m_frameBytes, P::kAudioChunkBytes);
    if (!m_memory.Create(m_channel, bytes)) {
        CLogger::Instance().Log(7, "FFmpeg", "Cannot create the shared memory %s: %s", m_channel.c_str(),
                                m_memory.LastError().c_str());
        m_decoder.Close();
        return E_FAIL;
    }
    mappedBytes = static_cast<uint32_t>(bytes);
    return S_OK;
}

HRESULT CMediaService::Fetch(int32_t frame)
{
    if (!m_memory.IsValid() || m_frameBytes == 0)
        return E_POINTER;
    void* pixels = nullptr;
    const HRESULT fetched = m_decoder.Fetch(frame, &pixels);
    if (Failed(fetched))
        return fetched;
    FastMemCopy(m_memory.Data(), pixels, static_cast<size_t>(m_frameBytes));
    m_decoder.Release();
    return S_OK;
}

HRESULT CMediaService::NextAudioChunk(uint32_t& chunkBytes)
{
    if (!m_memory.IsValid())
        return E_POINTER;
    if (!m_audioExtracted) {
        const HRESULT extracted = m_decoder.ExtractAudio(m_audio);
        if (Failed(extracted))
            return extracted;
        m_audioExtracted = true;
        m_audioSent = 0;
    }
    const std::vector<uint8_t>& bytes = m_audio.GetBytes();
    if (bytes.empty())
        return E_FAIL;
    if (m_audioSent >= bytes.size())
        m_audioSent = 0;
    const size_t chunk = std::min<size_t>(bytes.size() - m_audioSent, P::kAudioChunkBytes);
    FastMemCopy(m_memory.Data(), bytes.data() + m_audioSent, chunk);
    m_audioSent += chunk;
    chunkBytes = static_cast<uint32_t>(chunk);
    return S_OK;
}

} // namespace orvia
