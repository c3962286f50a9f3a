#pragma once

// CPluginLibrary: one plug-in library, opened by absolute path from the
// program's own "Plugins" folder and nowhere else: the path must name a
// regular file inside that folder (after resolving links), neither the file
// nor the folder may be writable by everyone, and the library is opened with
// its full path, so no search of the current folder or the loader's search
// path can put another library in its place. Closed when the last holder
// lets it go (the plug-ins bound from it keep it).

#include "plugins/abi/OrviaPluginAbi.h"

#include <memory>
#include <string>

namespace orvia::plugins {

class CPluginLibrary
{
public:
    // Why Open failed.
    enum class OpenFailure
    {
        None,
        Refused,      // outside the folder, not a regular file, writable by everyone
        NotLoadable,  // the loader refused it
    };

    // The library, or null with *failure and *error set.
    static std::shared_ptr<CPluginLibrary> Open(const std::string& path, const std::string& pluginsFolder,
                                                OpenFailure* failure, std::string* error);
    ~CPluginLibrary();
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;

    // The exported symbol `name`, or null.
    void* Symbol(const char* name) const;
    const std::string& Path() const { return m_path; }

    OrviaDllRegisterServerFn RegisterServer() const;
    OrviaClassDescriptionFn ClassDescription() const;
    OrviaCreateInstanceFn CreateInstance() const;
    // The version the library was built for (0 when it exports none).
    uint32_t AbiVersion() const;

private:
    CPluginLibrary(void* handle, std::string path);

    void* m_handle;
    std::string m_path;
};

} // namespace orvia::plugins
