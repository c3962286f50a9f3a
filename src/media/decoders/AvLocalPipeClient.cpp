#include "media/decoders/AvLocalPipeClient.h"

#include "media/decoders/AudioChunkAssembler.h"
#include "media/service/MediaServiceProtocol.h"
#include "platform/ipc/Process.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvia {

namespace {

using P = MediaServiceProtocol;

// The first retries of a connection come quickly (the service usually
// listens within milliseconds); later ones back off to this.
constexpr auto kFirstRetry = std::chrono::milliseconds(1);
constexpr auto kLongestRetry = std::chrono::milliseconds(50);
constexpr int kTerminateGraceMs = 1000;

uint32_t Cmd(MediaCommand command)
{
    return static_cast<uint32_t>(command);
}

} // namespace

CAvLocalPipeClient::CAvLocalPipeClient() : m_servicePath(P::kServiceName) {}

CAvLocalPipeClient::~CAvLocalPipeClient()
{
    if (m_service > 0)
        Shutdown();
}

std::string CAvLocalPipeClient::ResolvedServicePath() const
{
    if (!m_servicePath.empty() && m_servicePath.front() == '/')
        return m_servicePath;
    if (m_servicePath.empty() || m_servicePath.find('/') != std::string::npos)
        return {};
    const std::string folder = orvia::ServiceOrDefault<PathService>().ProgramFolder();
    return folder.empty() ? std::string() : folder + "/" + m_servicePath;
}

HRESULT CAvLocalPipeClient::Initialize()
{
    if (m_service > 0)
        return S_FALSE;
    const std::string path = ResolvedServicePath();
    if (path.empty())
        return E_INVALIDARG;
    std::string error;
    SpawnOptions options;
    options.silenceStdio = true;
    m_service = SpawnProcess(path, {std::to_string(getpid())}, options, &error);
    if (m_service <= 0) {
        m_service = -1;
        CLogger::Instance().Log(7, "FFmpeg", "Cannot start the media service %s: %s", path.c_str(), error.c_str());
        return E_FAIL;
    }
    const HRESULT connected = ConnectToService();
    if (Failed(connected))
        EndService(0);
    return connected;
}

HRESULT CAvLocalPipeClient::ConnectToService()
{
    m_pipe.SetName(P::ChannelName(m_service));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    auto retry = kFirstRetry;
    for (;;) {
        if (WaitProcess(m_service, 0) != IpcStatus::TimedOut) {
            m_service = -1; // ended (and reaped) before it listened
            return E_FAIL;
        }
        const HRESULT connected = m_pipe.Connect();
        if (connected != INamedPipeClient::FileNotFound()) {
            if (Failed(connected))
                return connected;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return E_ABORT;
        std::this_thread::sleep_for(retry);
        retry = std::min(retry * 2, kLongestRetry);
    }
    // The socket of that name must be the one of the process we started.
    if (m_pipe.GetPeerPid() != m_service) {
        CLogger::Instance().Log(7, "FFmpeg", "Refused the media service socket %s: it belongs to process %d",
                                m_pipe.GetName().c_str(), static_cast<int>(m_pipe.GetPeerPid()));
        m_pipe.Close();
        return E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT CAvLocalPipeClient::Uninitialize()
{
    return E_NOTIMPL;
}

HRESULT CAvLocalPipeClient::ParseReply(const uint8_t* reply, size_t size, uint32_t* value)
{
    if (!reply || size < 4)
        return E_FAIL;
    const auto result = static_cast<HRESULT>(P::GetWord(reply));
    if (Failed(result) || !value)
        return result;
    if (size < 8)
        return E_FAIL;
    *value = P::GetWord(reply + 4);
    return result;
}

HRESULT CAvLocalPipeClient::Transact(const uint8_t* request, size_t size, uint32_t* value)
{
    const HRESULT written = m_pipe.Write(request, static_cast<uint32_t>(size));
    if (Failed(written))
        return written;
    uint32_t count = 0;
    const HRESULT read = m_pipe.Read(count);
    if (Failed(read))
        return read;
    return ParseReply(m_pipe.GetBuffer(), count, value);
}

HRESULT CAvLocalPipeClient::Command(uint32_t command, uint32_t* value)
{
    uint8_t request[4];
    P::PutWord(request, command);
    return Transact(request, sizeof request, value);
}

HRESULT CAvLocalPipeClient::CommandWithWord(uint32_t command, uint32_t word)
{
    uint8_t request[8];
    P::PutWord(request, command);
    P::PutWord(request + 4, word);
    return Transact(request, sizeof request, nullptr);
}

HRESULT CAvLocalPipeClient::Getter(uint32_t command, uint32_t* out)
{
    if (!out)
        return E_INVALIDARG;
    uint32_t value = 0;
    const HRESULT result = Command(command, &value);
    if (Succeeded(result))
        *out = value;
    return result;
}

HRESULT CAvLocalPipeClient::Open(const char* path)
{
    if (!path || !*path)
        return E_INVALIDARG;
    const size_t length = std::strlen(path);
    std::vector<uint8_t> request;
    if (length < P::kOpenPathBytes) {
        request.assign(P::kOpenRequestBytes, 0);
        P::PutWord(request.data(), Cmd(MediaCommand::Open));
        std::memcpy(request.data() + 4, path, length);
    } else {
        if (length > P::kMaxLongPathBytes)
            return E_INVALIDARG;
        request.assign(8 + length, 0);
        P::PutWord(request.data(), Cmd(MediaCommand::OpenLongPath));
        P::PutWord(request.data() + 4, static_cast<uint32_t>(length));
        std::memcpy(request.data() + 8, path, length);
    }
    m_memory.Close();
    uint32_t mapped = 0;
    const HRESULT opened = Transact(request.data(), request.size(), &mapped);
    if (Failed(opened))
        return opened;
    if (!m_memory.Open(m_pipe.GetName(), mapped)) {
        CLogger::Instance().Log(7, "FFmpeg", "Cannot use the media service memory %s: %s", m_pipe.GetName().c_str(),
                                m_memory.LastError().c_str());
        return E_FAIL;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    m_frameBytes = 0;
    if (Succeeded(GetWidth(&width)) && Succeeded(GetHeight(&height)) && Succeeded(GetBitDepth(&depth)))
        m_frameBytes = AvFrameBytes(width, height, depth);
    if (m_frameBytes > m_memory.Size()) {
        m_memory.Close();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CAvLocalPipeClient::Close()
{
    const HRESULT closed = Command(Cmd(MediaCommand::Close));
    if (Succeeded(closed))
        m_memory.Close();
    return closed;
}

HRESULT CAvLocalPipeClient::Prefetch(int32_t count)
{
    return CommandWithWord(Cmd(MediaCommand::Prefetch), static_cast<uint32_t>(count));
}

HRESULT CAvLocalPipeClient::Start()
{
    return Command(Cmd(MediaCommand::Start));
}

HRESULT CAvLocalPipeClient::Stop()
{
    return Command(Cmd(MediaCommand::Stop));
}

HRESULT CAvLocalPipeClient::Wait(int32_t timeoutMs)
{
    return CommandWithWord(Cmd(MediaCommand::Wait), static_cast<uint32_t>(timeoutMs));
}

HRESULT CAvLocalPipeClient::SeekFrame(int32_t frame)
{
    return CommandWithWord(Cmd(MediaCommand::SeekFrame), static_cast<uint32_t>(frame));
}

HRESULT CAvLocalPipeClient::Release()
{
    return S_OK;
}

HRESULT CAvLocalPipeClient::Fetch(int32_t frame, void** pixels)
{
    if (!pixels)
        return E_INVALIDARG;
    uint8_t request[P::kFetchRequestBytes] = {};
    P::PutWord(request, Cmd(MediaCommand::Fetch));
    P::PutWord(request + 4, static_cast<uint32_t>(frame));
    const HRESULT fetched = Transact(request, sizeof request, nullptr);
    if (Failed(fetched))
        return fetched;
    if (!m_memory.IsValid() || m_frameBytes == 0)
        return E_POINTER;
    *pixels = m_memory.Data();
    return fetched;
}

HRESULT CAvLocalPipeClient::ExtractAudio(CAudioBlock& block)
{
    if (!m_memory.IsValid())
        return E_POINTER;
    CAudioChunkAssembler assembler(m_memory.Size());
    for (;;) {
        uint32_t chunk = 0;
        const HRESULT answered = Command(Cmd(MediaCommand::AudioChunk), &chunk);
        if (Failed(answered))
            return answered;
        switch (assembler.Add(static_cast<const uint8_t*>(m_memory.Data()), chunk, m_memory.Size())) {
        case CAudioChunkAssembler::Step::NeedMore: continue;
        case CAudioChunkAssembler::Step::Complete: return assembler.TakeBlock(block) ? answered : E_FAIL;
        case CAudioChunkAssembler::Step::Refused:
            CLogger::Instance().Log(7, "FFmpeg", "Refused a sound chunk of %u bytes from the media service", chunk);
            return E_FAIL;
        }
    }
}

HRESULT CAvLocalPipeClient::Shutdown()
{
    HRESULT result = S_OK;
    const bool hadPipe = m_pipe.IsOpen();
    if (hadPipe)
        result = Command(Cmd(MediaCommand::Shutdown));
    m_pipe.Close();
    m_memory.Close();
    EndService(hadPipe ? kShutdownWaitMs : 0);
    return result;
}

void CAvLocalPipeClient::EndService(int waitMs)
{
    if (m_service <= 0)
        return;
    if (WaitProcess(m_service, waitMs) != IpcStatus::Ok)
        TerminateProcess(m_service, kTerminateGraceMs);
    m_service = -1;
}

HRESULT CAvLocalPipeClient::GetWidth(uint32_t* width)
{
    return Getter(Cmd(MediaCommand::GetWidth), width);
}

HRESULT CAvLocalPipeClient::GetHeight(uint32_t* height)
{
    return Getter(Cmd(MediaCommand::GetHeight), height);
}

HRESULT CAvLocalPipeClient::GetBitDepth(uint32_t* depth)
{
    return Getter(Cmd(MediaCommand::GetBitDepth), depth);
}

HRESULT CAvLocalPipeClient::GetFrameCount(uint32_t* count)
{
    return Getter(Cmd(MediaCommand::GetFrameCount), count);
}

HRESULT CAvLocalPipeClient::GetFrameRate(float* rate)
{
    if (!rate)
        return E_INVALIDARG;
    uint32_t bits = 0;
    const HRESULT result = Getter(Cmd(MediaCommand::GetFrameRate), &bits);
    if (Succeeded(result))
        std::memcpy(rate, &bits, sizeof bits);
    return result;
}

HRESULT CAvLocalPipeClient::GetCodecTag(uint32_t* tag)
{
    return Getter(Cmd(MediaCommand::GetCodecTag), tag);
}

HRESULT CAvLocalPipeClient::GetAudioChannels(uint32_t* channels)
{
    return Getter(Cmd(MediaCommand::GetAudioChannels), channels);
}

HRESULT CAvLocalPipeClient::GetAudioSampleRate(uint32_t* rate)
{
    return Getter(Cmd(MediaCommand::GetAudioSampleRate), rate);
}

HRESULT CAvLocalPipeClient::GetAudioSampleCount(uint32_t* count)
{
    return Getter(Cmd(MediaCommand::GetAudioSampleCount), count);
}

} // namespace orvia
