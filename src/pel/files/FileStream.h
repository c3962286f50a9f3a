#pragma once

// A stream over a file. A temporary stream works on a file of its own: it
// refuses an existing path, makes up a name (prefix "PEL", mode 0600) when
// none is given, deletes the file when destroyed, and stops being temporary
// when SaveAs gives the file its final name. Positions are 64-bit.

#include "pel/files/FileObject.h"
#include "pel/stream/Stream.h"
#include "pel/strings/String.h"

namespace orvia::pel {

class IFileStream : public IStream {
public:
    virtual HRESULT Open(const WChar* path, const WChar* mode) = 0;
    virtual HRESULT SaveAs(const WChar* path) = 0;
    virtual HRESULT GetPath(IString** out) = 0;

protected:
    ~IFileStream() = default;
};

class CFileStream : public CObject, public IFileStream {
public:
    // A new stream without a file (count 1). endOfFileResult is what Read
    // answers when it reads nothing at the end of the file.
    static CFileStream* Create(bool temporary, HRESULT endOfFileResult = 1);

    WString GetClassName() const override;
    long AddRef() override;
    long Release() override;
    HRESULT QueryInterface(const Guid& iid, void** out) override;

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

    HRESULT Open(const WChar* path, const WChar* mode) override;
    HRESULT SaveAs(const WChar* path) override;
    HRESULT GetPath(IString** out) override;

    bool IsTemporary() const { return m_temporary; }

protected:
    CFileStream(bool temporary, HRESULT endOfFileResult);
    ~CFileStream() override;

private:
    std::FILE* OpenFile() const;
    HRESULT OpenTemporary(const WChar* path, const WChar* mode, CFileObject* file);

    CFileObject* m_file = nullptr;
    bool m_temporary = false;
    HRESULT m_endOfFileResult = 1;
};

} // namespace orvia::pel
