#pragma once

// IOutputPlugins: the loaded plug-ins as the output back-ends see them. An
// output of a device library is associated with the first plug-in whose
// file lies in the library's folder (that plug-in then answers the
// output's system events); a board back-end finds
// its control plug-in by title. The answers name a plug-in by its
// identity (never a pointer), so an output that keeps one across calls
// finds it again, or finds it gone, through the same service. A board
// back-end asks its plug-in things by method name (CallPlugin).
//
// Asked on the user-interface thread (outputs open and close there).
//
// Implemented by: the plug-in host (src/plugins/host/PluginHostOutputs.cpp)

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

class Variant;

struct OutputPluginIdentity
{
    QString progId;   // unique among the loaded plug-ins
    QString title;
    QString fileName; // the library's full path
    bool IsNull() const { return progId.isEmpty(); }
};

class IOutputPlugins
{
public:
    virtual ~IOutputPlugins() = default;
    // The first loaded plug-in whose library lies directly in `folder`
    // (compared without regard to case), else a null identity.
    virtual OutputPluginIdentity FindPluginByFolder(const QString& folder) const = 0;
    // The loaded plug-in titled `title` (exact), else a null identity.
    virtual OutputPluginIdentity FindPluginByTitle(const QString& title) const = 0;
    // Calls method `method` of the loaded plug-in `plugin` with `arguments`:
    // true when the plug-in took the call, its numeric answer in `*answer`
    // (0 when it gave none); false when it is no longer loaded, lacks the
    // method, refused the call or failed it.
    virtual bool CallPlugin(const OutputPluginIdentity& plugin, const QString& method,
                            const std::vector<Variant>& arguments, int32_t* answer) const = 0;
};

} // namespace orvia
