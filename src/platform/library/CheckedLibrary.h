#pragma once

// CCheckedLibrary: a shared library opened by absolute path from one folder
// the program trusts, and from nowhere else. The path must name a regular
// file inside that folder (after resolving links), neither the file nor the
// folder may be writable by everyone, and the library is opened with its
// full path, so no search of the current folder or of the loader's search
// path can put another library in its place, and the process's current
// folder never changes. Closed when the object goes.
//
// CheckFileInFolder makes the same checks for a file that is read rather
// than loaded (a board's boot image).

#include <memory>
#include <string>

namespace orvia {

class CCheckedLibrary
{
public:
    // Why Open failed.
    enum class Failure
    {
        None,
        Refused,      // not absolute, outside the folder, not a regular file, writable by everyone
        NotLoadable,  // the loader refused it
    };

    // The library, or null with *failure and *error set; `folderName` names
    // the folder in the error texts ("plug-in folder").
    static std::unique_ptr<CCheckedLibrary> Open(const std::string& path, const std::string& folder,
                                                 const std::string& folderName, Failure* failure,
                                                 std::string* error);
    ~CCheckedLibrary();
    CCheckedLibrary(const CCheckedLibrary&) = delete;
    CCheckedLibrary& operator=(const CCheckedLibrary&) = delete;

    // The exported symbol `name`, or null.
    void* Symbol(const char* name) const;
    // The resolved path the library was opened from.
    const std::string& Path() const { return m_path; }

private:
    CCheckedLibrary(void* handle, std::string path);

    void* m_handle;
    std::string m_path;
};

// True when `path` is an absolute path of a regular file inside `folder`
// that passes CCheckedLibrary's checks; *resolved is then its resolved path.
// Otherwise false with the reason in *error.
bool CheckFileInFolder(const std::string& path, const std::string& folder, const std::string& folderName,
                       std::string* resolved, std::string* error);

} // namespace orvia
