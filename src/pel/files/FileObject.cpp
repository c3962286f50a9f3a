#include "pel/files/FileObject.h"

#include "pel/object/LiveCounters.h"
#include "pel/strings/TextConversions.h"

#include <cerrno>
#include <unistd.h>

namespace orvia::pel {

std::string NativePath(const WString& path)
{
    std::string out;
    ToUtf8(out, path.c_str());
    return out;
}

CFileObject::CFileObject()
{
    ++GetLiveCounters().fileObjects;
}

CFileObject::~CFileObject()
{
    CloseFile();
    --GetLiveCounters().fileObjects;
}

WString CFileObject::GetClassName() const
{
    return u"CFileObject";
}

HRESULT CFileObject::Open(const WChar* path, const WChar* mode)
{
    if (!path || !mode)
        return PEL_E_INVALIDARG;
    std::string narrowMode;
    ToUtf8(narrowMode, mode);
    errno = 0;
    std::FILE* file = std::fopen(NativePath(path).c_str(), narrowMode.c_str());
    if (!file)
        return ErrorFromErrno(errno);
    CloseFile();
    m_file = file;
    m_path = path;
    m_mode = mode;
    return PEL_OK;
}

HRESULT CFileObject::Adopt(std::FILE* file, const WString& path, const WString& mode)
{
    if (!file)
        return PEL_E_INVALIDARG;
    CloseFile();
    m_file = file;
    m_path = path;
    m_mode = mode;
    return PEL_OK;
}

HRESULT CFileObject::CloseFile()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    return PEL_OK;
}

HRESULT CFileObject::Delete()
{
    CloseFile();
    return ::unlink(NativePath(m_path).c_str()) == 0 ? PEL_OK : PEL_E_ACCESSDENIED;
}

} // namespace orvia::pel
