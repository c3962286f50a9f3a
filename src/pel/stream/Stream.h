#pragma once

// A byte stream in the manner of a COM stream: the XML writers, the text
// helpers and the transform read and write through it. Positions and sizes
// are 64-bit.

#include "pel/stream/Unknown.h"

#include <cstdint>

namespace orvia::pel {

// Seek origins.
constexpr uint32_t STREAM_SEEK_SET = 0;
constexpr uint32_t STREAM_SEEK_CUR = 1;
constexpr uint32_t STREAM_SEEK_END = 2;

// Stat flags: 1 = no name wanted.
constexpr uint32_t STATFLAG_NONAME = 1;
// Stat record type of a stream.
constexpr uint32_t STGTY_STREAM = 2;

struct StreamStat {
    uint32_t type = 0;
    uint64_t size = 0;
    uint64_t modificationTime = 0; // file times: 100 ns since 1601 (UTC)
    uint64_t creationTime = 0;
    uint64_t accessTime = 0;
    uint32_t mode = 0;
};

class IStream : public IUnknown {
public:
    // count is signed: a negative count is refused.
    virtual HRESULT Read(void* buffer, int32_t count, int32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, int32_t count, int32_t* written) = 0;
    virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    // A negative count copies the whole stream.
    virtual HRESULT CopyTo(IStream* destination, int64_t count, uint64_t* read, uint64_t* written) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t type) = 0;
    virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t type) = 0;
    virtual HRESULT Stat(StreamStat* stat, uint32_t flags) = 0;
    virtual HRESULT Clone(IStream** out) = 0;

protected:
    ~IStream() = default;
};

} // namespace orvia::pel
