#pragma once

// INamedPipeClient: the client end of an INamedPipe, connecting to a service
// that listens under the pipe's name. Connect answers at once: S_OK when
// connected (also when it was already), FileNotFound() while nobody listens
// under the name yet (the service is still starting), E_ACCESSDENIED for a
// server of another user, E_ABORT when the server's queue stayed full for the
// connect time-out.

#include "media/ipc/NamedPipe.h"

namespace orvia {

class INamedPipeClient : public INamedPipe
{
public:
    static constexpr uint32_t kDefaultConnectTimeoutMs = 5000;

    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND): nobody listens under the name.
    static constexpr HRESULT FileNotFound() { return static_cast<HRESULT>(0x80070002u); }

    HRESULT Connect() override;
    uint32_t GetConnectTimeout() const { return m_connectTimeoutMs; }
    void SetConnectTimeout(uint32_t timeoutMs) { m_connectTimeoutMs = timeoutMs; }

private:
    uint32_t m_connectTimeoutMs = kDefaultConnectTimeoutMs;
};

} // namespace orvia
