#pragma once

// CPluginLibrary: one plug-in library, opened by absolute path from the
// program's own "Plugins" folder and nowhere else, through the platform's
// checked loader (platform/library/CheckedLibrary.h: a regular file inside
// that folder, neither writable by everyone, opened by its full path).
// Closed when the last holder lets it go (the plug-ins bound from it keep it).

#include "plugins/abi/OrviaPluginAbi.h"

#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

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
    const std::string& Path() const;

    OrviaDllRegisterServerFn RegisterServer() const;
    OrviaClassDescriptionFn ClassDescription() const;
    OrviaCreateInstanceFn CreateInstance() const;
    // The version the library was built for (0 when it exports none).
    uint32_t AbiVersion() const;

private:
    explicit CPluginLibrary(std::unique_ptr<CCheckedLibrary> library);

    std::unique_ptr<CCheckedLibrary> m_library;
};

} // namespace orvia::plugins
