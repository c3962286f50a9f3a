#include "media/ipc/NamedPipe.h"

#include <cstring>
#include <limits>
#include <new>

namespace orvia {

INamedPipe::~INamedPipe()
{
    Close();
}

HRESULT INamedPipe::Close()
{
    if (m_socket.IsConnected())
        m_socket.Close();
    FreeBuffer();
    return S_OK;
}

HRESULT INamedPipe::Write(const void* data, uint32_t size)
{
    if (!m_socket.IsConnected())
        return E_BROKENPIPE;
    if (!data || size == 0)
        return E_INVALIDARG;
    switch (m_socket.Send(data, size)) {
    case IpcStatus::Ok: return S_OK;
    case IpcStatus::TimedOut: return E_ABORT;
    case IpcStatus::Closed: return E_BROKENPIPE;
    default: return E_FAIL;
    }
}

HRESULT INamedPipe::Read(uint32_t& count)
{
    count = 0;
    if (!m_socket.IsConnected())
        return E_BROKENPIPE;
    switch (m_socket.Receive(m_message, m_replyTimeoutMs)) {
    case IpcStatus::Ok: break;
    case IpcStatus::TimedOut: return E_ABORT;
    case IpcStatus::Closed: return E_BROKENPIPE;
    default: return E_FAIL;
    }
    if (m_message.size() > std::numeric_limits<uint32_t>::max() / 2)
        return E_FAIL;
    const auto size = static_cast<uint32_t>(m_message.size());
    if (m_bufferSize == 0)
        m_bufferSize = kInitialBufferSize;
    HRESULT result = m_buffer.size() < m_bufferSize ? AllocBuffer() : S_OK;
    while (Succeeded(result) && size > m_bufferSize)
        result = SetBufferSize(m_bufferSize * 2);
    if (Failed(result))
        return result;
    std::memcpy(m_buffer.data(), m_message.data(), size);
    count = size;
    return S_OK;
}

HRESULT INamedPipe::SetBufferSize(uint32_t size)
{
    m_bufferSize = size;
    return AllocBuffer();
}

HRESULT INamedPipe::AllocBuffer()
{
    if (m_bufferSize == 0)
        return FreeBuffer();
    try {
        m_buffer.resize(m_bufferSize);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT INamedPipe::FreeBuffer()
{
    if (m_buffer.empty())
        return S_FALSE;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return S_OK;
}

} // namespace orvia
