#include "pel/stream/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvia::pel {

CMemoryStream* CMemoryStream::Create()
{
    return new (std::nothrow) CMemoryStream();
}

HRESULT CMemoryStream::QueryInterface(const Guid& iid, void** out)
{
    if (!out)
        return PEL_E_INVALIDARG;
    if (iid == IID_IStream || iid == IID_IUnknown) {
        *out = static_cast<IStream*>(this);
        AddRef();
        return PEL_OK;
    }
    *out = nullptr;
    return PEL_E_NOINTERFACE;
}

long CMemoryStream::AddRef()
{
    return ++m_count;
}

long CMemoryStream::Release()
{
    const long count = --m_count;
    if (count == 0)
        delete this;
    return count;
}

HRESULT CMemoryStream::Read(void* buffer, int32_t count, int32_t* read)
{
    if (count < 0)
        return PEL_E_NEGATIVECOUNT;
    if (!buffer && count > 0)
        return PEL_E_INVALIDARG;
    const uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    const auto n = static_cast<int32_t>(std::min<uint64_t>(available, static_cast<uint64_t>(count)));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
    m_position += static_cast<uint64_t>(n);
    if (read)
        *read = n;
    return n < count ? 1 : PEL_OK;
}

HRESULT CMemoryStream::Write(const void* buffer, int32_t count, int32_t* written)
{
    if (count < 0)
        return PEL_E_NEGATIVECOUNT;
    if (!buffer && count > 0)
        return PEL_E_INVALIDARG;
    try {
        const uint64_t end = m_position + static_cast<uint64_t>(count);
        if (end > m_bytes.size())
            m_bytes.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
        return PEL_E_OUTOFMEMORY;
    }
    if (count > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, static_cast<size_t>(count));
    m_position += static_cast<uint64_t>(count);
    if (written)
        *written = count;
    return PEL_OK;
}

HRESULT CMemoryStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition)
{
    int64_t base = 0;
    if (origin == STREAM_SEEK_CUR)
        base = static_cast<int64_t>(m_position);
    else if (origin != STREAM_SEEK_SET)
        base = static_cast<int64_t>(m_bytes.size());
    const int64_t target = base + move;
    if (target < 0)
        return PEL_STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(target);
    if (newPosition)
        *newPosition = m_position;
    return PEL_OK;
}

HRESULT CMemoryStream::SetSize(uint64_t size)
{
    try {
        m_bytes.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {
        return PEL_E_OUTOFMEMORY;
    }
    return PEL_OK;
}

HRESULT CMemoryStream::CopyTo(IStream* destination, int64_t count, uint64_t* read, uint64_t* written)
{
    if (!destination)
        return PEL_E_PLATFORM_INVALIDARG;
    const uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    uint64_t n = count < 0 ? available : std::min<uint64_t>(available, static_cast<uint64_t>(count));
    uint64_t done = 0;
    while (done < n) {
        const auto chunk = static_cast<int32_t>(std::min<uint64_t>(n - done, 1u << 20));
        int32_t w = 0;
        const HRESULT hr = destination->Write(m_bytes.data() + m_position + done, chunk, &w);
        if (Failed(hr))
            return hr;
        done += static_cast<uint64_t>(w);
        if (w < chunk)
            break;
    }
    m_position += n;
    if (read)
        *read = n;
    if (written)
        *written = done;
    return PEL_OK;
}

HRESULT CMemoryStream::Commit(uint32_t) { return PEL_OK; }
HRESULT CMemoryStream::Revert() { return PEL_E_NOTIMPL; }
HRESULT CMemoryStream::LockRegion(uint64_t, uint64_t, uint32_t) { return PEL_E_NOTIMPL; }
HRESULT CMemoryStream::UnlockRegion(uint64_t, uint64_t, uint32_t) { return PEL_E_NOTIMPL; }

HRESULT CMemoryStream::Stat(StreamStat* stat, uint32_t)
{
    if (!stat)
        return PEL_E_INVALIDARG;
    *stat = StreamStat{};
    stat->type = STGTY_STREAM;
    stat->size = m_bytes.size();
    return PEL_OK;
}

HRESULT CMemoryStream::Clone(IStream**) { return PEL_E_NOTIMPL; }

} // namespace orvia::pel
