#include "pel/files/FileStream.h"

#include "pel/files/PathHelpers.h"
#include "pel/files/TempFile.h"
#include "pel/strings/TextConversions.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvia::pel {

namespace {

constexpr int32_t kCopyChunk = 256;
constexpr int kMaxPendingRetries = 100;

// The mode after a move: every 'w' becomes "r+" (a '+' right after it is skipped).
WString ReopenMode(const WString& mode)
{
    WString out;
    for (size_t i = 0; i < mode.size(); ++i) {
        if (mode[i] == u'w') {
            out += u"r+";
            if (i + 1 < mode.size() && mode[i + 1] == u'+')
                ++i;
        } else {
            out.push_back(mode[i]);
        }
    }
    return out;
}

bool CopyFileContents(const std::string& from, const std::string& to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = ok && std::fwrite(buffer, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

// Moves a file, replacing an existing one, copying across file systems.
bool MoveFile(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!CopyFileContents(from, to))
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

CFileStream* CFileStream::Create(bool temporary, HRESULT endOfFileResult)
{
    return new (std::nothrow) CFileStream(temporary, endOfFileResult);
}

CFileStream::CFileStream(bool temporary, HRESULT endOfFileResult)
    : m_temporary(temporary), m_endOfFileResult(endOfFileResult)
{
}

CFileStream::~CFileStream()
{
    if (m_temporary && m_file)
        m_file->Delete();
    SafeRelease(m_file);
    m_file = nullptr;
    CObject::Close();
}

WString CFileStream::GetClassName() const
{
    return u"CFileStream";
}

long CFileStream::AddRef()
{
    return CObject::AddRef();
}

long CFileStream::Release()
{
    return CObject::Release();
}

HRESULT CFileStream::QueryInterface(const Guid& iid, void** out)
{
    if (!out)
        return PEL_E_INVALIDARG;
    if (iid == IID_IStream || iid == IID_IUnknown || iid == IID_IFileStream) {
        *out = static_cast<IFileStream*>(this);
        AddRef();
        return PEL_OK;
    }
    return PEL_E_NOINTERFACE;
}

std::FILE* CFileStream::OpenFile() const
{
    return m_file ? m_file->GetFile() : nullptr;
}

HRESULT CFileStream::Read(void* buffer, int32_t count, int32_t* read)
{
    std::FILE* file = OpenFile();
    if (!file)
        return PEL_E_NOTOPEN;
    if (count < 0)
        return PEL_E_NEGATIVECOUNT;
    const size_t n = count > 0 ? std::fread(buffer, 1, static_cast<size_t>(count), file) : 0;
    const bool atEnd = std::feof(file) != 0;
    if (n < static_cast<size_t>(count) && !atEnd) {
        if (read)
            *read = static_cast<int32_t>(n);
        return PEL_E_READFAULT;
    }
    if (n == 0 && count > 0 && atEnd)
        return m_endOfFileResult;
    if (read)
        *read = static_cast<int32_t>(n);
    return PEL_OK;
}

HRESULT CFileStream::Write(const void* buffer, int32_t count, int32_t* written)
{
    std::FILE* file = OpenFile();
    if (!file)
        return PEL_E_NOTOPEN;
    if (count < 0)
        return PEL_E_NEGATIVECOUNT;
    const size_t n = count > 0 ? std::fwrite(buffer, 1, static_cast<size_t>(count), file) : 0;
    if (written)
        *written = static_cast<int32_t>(n);
    return n < static_cast<size_t>(count) ? PEL_E_WRITEFAULT : PEL_OK;
}

HRESULT CFileStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition)
{
    std::FILE* file = OpenFile();
    if (!file)
        return PEL_E_NOTOPEN;
    const int whence = origin == STREAM_SEEK_SET ? SEEK_SET : origin == STREAM_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (::fseeko(file, static_cast<off_t>(move), whence) != 0)
        return PEL_STG_E_INVALIDFUNCTION;
    if (newPosition)
        *newPosition = static_cast<uint64_t>(::ftello(file));
    return PEL_OK;
}

HRESULT CFileStream::SetSize(uint64_t) { return PEL_E_NOTIMPL; }
HRESULT CFileStream::Commit(uint32_t) { return PEL_E_NOTIMPL; }
HRESULT CFileStream::Revert() { return PEL_E_NOTIMPL; }
HRESULT CFileStream::LockRegion(uint64_t, uint64_t, uint32_t) { return PEL_E_NOTIMPL; }
HRESULT CFileStream::UnlockRegion(uint64_t, uint64_t, uint32_t) { return PEL_E_NOTIMPL; }
HRESULT CFileStream::Clone(IStream**) { return PEL_E_NOTIMPL; }

HRESULT CFileStream::CopyTo(IStream* destination, int64_t count, uint64_t* read, uint64_t* written)
{
    if (!destination)
        return PEL_E_PLATFORM_INVALIDARG;
    if (read)
        *read = 0;
    if (written)
        *written = 0;
    HRESULT hr = Seek(0, STREAM_SEEK_SET, nullptr);
    if (Failed(hr))
        return hr;
    uint64_t remaining = 0;
    if (count < 0) {
        StreamStat stat;
        hr = Stat(&stat, STATFLAG_NONAME);
        if (Failed(hr))
            return hr;
        remaining = stat.size;
    } else {
        remaining = static_cast<uint64_t>(count);
    }
    char buffer[kCopyChunk];
    while (remaining > 0) {
        const auto want = static_cast<int32_t>(remaining < kCopyChunk ? remaining : kCopyChunk);
        int32_t got = 0;
        hr = Read(buffer, want, &got);
        if (Failed(hr))
            return hr;
        if (hr != PEL_OK || got <= 0)
            break;
        remaining -= static_cast<uint64_t>(got);
        if (read)
            *read += static_cast<uint64_t>(got);
        int32_t offset = 0;
        int retries = 0;
        while (offset < got) {
            int32_t w = 0;
            hr = destination->Write(buffer + offset, got - offset, &w);
            if (hr == PEL_E_PENDING && retries < kMaxPendingRetries) {
                ++retries;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (Failed(hr))
                return hr;
            retries = 0;
            offset += w;
            if (written)
                *written += static_cast<uint64_t>(w);
            if (w <= 0)
                break;
        }
    }
    return PEL_OK;
}

HRESULT CFileStream::Stat(StreamStat* stat, uint32_t flags)
{
    if (flags != STATFLAG_NONAME)
        return PEL_E_NOTIMPL;
    if (!stat)
        return PEL_E_INVALIDARG;
    std::FILE* file = OpenFile();
    struct stat st {};
    if (!file || ::fstat(::fileno(file), &st) != 0)
        return PEL_E_NOTOPEN;
    std::fflush(file);
    ::fstat(::fileno(file), &st);
    *stat = StreamStat{};
    stat->type = STGTY_STREAM;
    stat->size = static_cast<uint64_t>(st.st_size);
    TimeToFileTime(st.st_mtime, stat->modificationTime);
    TimeToFileTime(st.st_ctime, stat->creationTime);
    TimeToFileTime(st.st_atime, stat->accessTime);
    stat->mode = st.st_mode;
    return PEL_OK;
}

HRESULT CFileStream::OpenTemporary(const WChar* path, const WChar* mode, CFileObject* file)
{
    std::string narrowMode;
    ToUtf8(narrowMode, mode);
    std::string native;
    int fd = -1;
    if (!path) {
        fd = CreateTempFile(native);
    } else {
        native = NativePath(path);
        fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return errno == EEXIST ? PEL_E_ACCESSDENIED : ErrorFromErrno(errno);
    std::FILE* stream = ::fdopen(fd, narrowMode.c_str());
    if (!stream) {
        const int error = errno;
        ::close(fd);
        ::unlink(native.c_str());
        return ErrorFromErrno(error);
    }
    WString widePath;
    FromUtf8(widePath, native.c_str());
    return file->Adopt(stream, widePath, mode);
}

HRESULT CFileStream::Open(const WChar* path, const WChar* mode)
{
    if (m_file)
        return PEL_E_FAIL;
    if (!mode || (!path && !m_temporary))
        return PEL_E_INVALIDARG;
    auto* file = new (std::nothrow) CFileObject();
    if (!file)
        return PEL_E_OUTOFMEMORY;
    const HRESULT hr = m_temporary ? OpenTemporary(path, mode, file) : file->Open(path, mode);
    if (Failed(hr)) {
        file->Release();
        return hr;
    }
    m_file = file;
    return PEL_OK;
}

HRESULT CFileStream::SaveAs(const WChar* path)
{
    if (!path)
        return PEL_E_INVALIDARG;
    if (!m_file)
        return PEL_E_NOTOPEN;
    const bool wasOpen = m_file->GetFile() != nullptr;
    WString oldPath;
    WString oldMode;
    m_file->GetPath(oldPath);
    m_file->GetMode(oldMode);
    m_file->CloseFile();
    if (!MoveFile(NativePath(oldPath), NativePath(path)))
        return PEL_E_MOVEFAILED;
    m_temporary = false;
    m_file->Moved(path);
    if (wasOpen) {
        const WString mode = ReopenMode(oldMode);
        const HRESULT hr = m_file->Open(path, mode.c_str());
        if (Failed(hr))
            return hr;
    }
    return PEL_OK;
}

HRESULT CFileStream::GetPath(IString** out)
{
    if (!out)
        return PEL_E_INVALIDARG;
    if (!m_file)
        return PEL_E_NOTFOUND;
    WString path;
    m_file->GetPath(path);
    auto* text = new (std::nothrow) CString(path);
    if (!text)
        return PEL_E_OUTOFMEMORY;
    *out = text;
    return PEL_OK;
}

} // namespace orvia::pel
