#pragma once

// A named C-library file: the path and mode of its last successful Open.

#include "pel/object/Object.h"
#include "pel/object/Result.h"

#include <cstdio>

namespace orvia::pel {

class CFileObject : public CObject {
public:
    CFileObject();

    WString GetClassName() const override;

    HRESULT Open(const WChar* path, const WChar* mode);
    // Takes an already open file (a new temporary file) with its path and mode.
    HRESULT Adopt(std::FILE* file, const WString& path, const WString& mode);
    HRESULT CloseFile();
    // The file was moved while closed: it is now found at path.
    void Moved(const WString& path) { m_path = path; }
    // Closes the file, then deletes it at the stored path.
    HRESULT Delete();
    std::FILE* GetFile() const { return m_file; }
    void GetPath(WString& path) const { path = m_path; }
    void GetMode(WString& mode) const { mode = m_mode; }

protected:
    ~CFileObject() override;

private:
    WString m_path;
    WString m_mode;
    std::FILE* m_file = nullptr;
};

// The file-system form (UTF-8) of a 16-bit path.
std::string NativePath(const WString& path);

} // namespace orvia::pel
