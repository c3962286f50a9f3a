#pragma once

// CAvLocalPipeClient: a movie decoded in the media service orvia-avsvc, a
// process of its own per movie, so that a decoder that dies on a damaged file
// takes only that process with it. Initialize starts the service by absolute
// path from this program's folder and connects to it; each operation is one
// request and one reply over the pipe; frames and sound arrive through the
// shared memory the service creates (docs/formats/media-service.md).
//
// The service is checked on both sides: the socket reached must belong to the
// process started (and to this user), and the shared memory must be this
// user's, private, and as large as the service said. A service that does not
// create its socket within the connect time-out is ended (E_ABORT); one that
// dies gives E_BROKENPIPE to the request that finds it gone, never a hang.
// One thread uses a client at a time.

#include "media/decoders/AvService.h"
#include "media/ipc/NamedPipeClient.h"
#include "platform/ipc/SharedMemory.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace orvia {

class CAvLocalPipeClient : public IAvService
{
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kShutdownWaitMs = 5000;

    CAvLocalPipeClient();
    ~CAvLocalPipeClient() override;
    CAvLocalPipeClient(const CAvLocalPipeClient&) = delete;
    CAvLocalPipeClient& operator=(const CAvLocalPipeClient&) = delete;

    // The service program; absolute, or a bare name looked for in this
    // program's folder (the default: "orvia-avsvc").
    void SetServicePath(const std::string& path) { m_servicePath = path; }
    const std::string& GetServicePath() const { return m_servicePath; }
    pid_t GetServiceProcess() const { return m_service; }

    HRESULT Initialize() override;
    // Not offered by the pipe: E_NOTIMPL.
    HRESULT Uninitialize() override;
    HRESULT Open(const char* path) override;
    HRESULT Close() override;
    HRESULT Prefetch(int32_t count) override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT Fetch(int32_t frame, void** pixels) override;
    HRESULT Shutdown() override;
    HRESULT Wait(int32_t timeoutMs) override;
    HRESULT SeekFrame(int32_t frame) override;
    // Nothing to send: S_OK.
    HRESULT Release() override;
    HRESULT ExtractAudio(CAudioBlock& block) override;
    HRESULT GetWidth(uint32_t* width) override;
    HRESULT GetHeight(uint32_t* height) override;
    HRESULT GetBitDepth(uint32_t* depth) override;
    HRESULT GetFrameCount(uint32_t* count) override;
    HRESULT GetFrameRate(float* rate) override;
    HRESULT GetCodecTag(uint32_t* tag) override;
    HRESULT GetAudioChannels(uint32_t* channels) override;
    HRESULT GetAudioSampleRate(uint32_t* rate) override;
    HRESULT GetAudioSampleCount(uint32_t* count) override;

    // Reads a reply of `size` bytes: its HRESULT, and for getters (`value`
    // not null) the second word, stored only when the HRESULT is not
    // negative. A reply too short for what it must hold is E_FAIL.
    static HRESULT ParseReply(const uint8_t* reply, size_t size, uint32_t* value);

private:
    std::string ResolvedServicePath() const;
    HRESULT ConnectToService();
    // One request and its reply.
    HRESULT Transact(const uint8_t* request, size_t size, uint32_t* value);
    HRESULT Command(uint32_t command, uint32_t* value = nullptr);
    HRESULT CommandWithWord(uint32_t command, uint32_t word);
    HRESULT Getter(uint32_t command, uint32_t* out);
    void EndService(int waitMs);

    std::string m_servicePath;
    pid_t m_service = -1;
    INamedPipeClient m_pipe;
    SharedMemory m_memory;
    uint64_t m_frameBytes = 0;
};

} // namespace orvia
