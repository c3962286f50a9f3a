#pragma once

// CGivenObjects: the objects one plug-in has given to the program as call
// results (ORVIA_VT_GIVEN_DISPATCH, docs/formats/plugin-abi.md), each with
// the one reference the plug-in gave. The list holds that reference while an
// automation client holds the object's bridge (a CPluginObjectProxy, which
// reaches the object weakly) and gives it back through the object's
// `release` when the client lets the bridge go, or when the plug-in is
// unloaded (DropAll, while its library is still open): a bridge that outlives
// its plug-in then answers every call with E_UNEXPECTED and gives back
// nothing.

#include "plugins/abi/OrviaPluginAbi.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class CPluginLibrary;

class CGivenObjects : public std::enable_shared_from_this<CGivenObjects>
{
public:
    // `library` describes the objects' classes; it stays open while the list lives.
    explicit CGivenObjects(const CPluginLibrary* library) : m_library(library) {}
    ~CGivenObjects();
    CGivenObjects(const CGivenObjects&) = delete;
    CGivenObjects& operator=(const CGivenObjects&) = delete;

    // The object a result carries when the plug-in gave it (its reference
    // then owned by the answer: the object's `release` runs when the last
    // copy goes); null for any other result.
    static std::shared_ptr<OrviaObject> TakeGiven(const OrviaValue& result);

    // A new automation object over `object` (kept here until the bridge's
    // last reference goes), whose members are the functions that the class
    // description gives class `clsid`. Null for a null object.
    CDispatchObject* Bridge(std::shared_ptr<OrviaObject> object, const QString& clsid);
    // Gives back the object `kept` names (the bridge let it go).
    void Drop(const std::weak_ptr<OrviaObject>& kept);
    // Gives back every object (the plug-in is unloaded).
    void DropAll();

private:
    const CPluginLibrary* m_library;
    std::mutex m_keptLock; // guards m_kept
    std::vector<std::shared_ptr<OrviaObject>> m_kept;
};

} // namespace orvia::plugins
