#include "media/ipc/NamedPipeClient.h"

namespace orvia {

HRESULT INamedPipeClient::Connect()
{
    if (IsOpen())
        return S_OK;
    if (GetName().empty())
        return E_INVALIDARG;
    if (!m_socket.Connect(GetName(), static_cast<int>(m_connectTimeoutMs))) {
        switch (m_socket.LastStatus()) {
        case IpcStatus::Closed: return FileNotFound();
        case IpcStatus::Refused: return E_ACCESSDENIED;
        case IpcStatus::TimedOut: return E_ABORT;
        default: return E_FAIL;
        }
    }
    return AllocBuffer();
}

} // namespace orvia
