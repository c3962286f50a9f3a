#pragma once

// A stream over a growable byte buffer that it owns and frees on its last
// release. Created with one reference for the caller.

#include "pel/stream/Stream.h"

#include <atomic>
#include <string>
#include <vector>

namespace orvia::pel {

class CMemoryStream final : public IStream {
public:
    // A new empty stream (count 1), or null when memory runs out.
    static CMemoryStream* Create();

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    long AddRef() override;
    long Release() override;

    HRESULT Read(void* buffer, int32_t count, int32_t* read) override;
    HRESULT Write(const void* buffer, int32_t count, int32_t* written) override;
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
    HRESULT SetSize(uint64_t size) override;
    HRESULT CopyTo(IStream* destination, int64_t count, uint64_t* read, uint64_t* written) override;
    HRESULT Commit(uint32_t flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t type) override;
    HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t type) override;
    HRESULT Stat(StreamStat* stat, uint32_t flags) override;
    HRESULT Clone(IStream** out) override;

    // The whole content, whatever the position.
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    std::string BytesAsString() const { return std::string(m_bytes.begin(), m_bytes.end()); }

private:
    CMemoryStream() = default;
    ~CMemoryStream() = default;

    std::atomic<long> m_count{1};
    std::vector<unsigned char> m_bytes;
    uint64_t m_position = 0;
};

} // namespace orvia::pel
