#pragma once

// CPluginObjectProxy: an object of a plug-in library (a plug-in's own
// instance, or the control a plug-in window hosts) as an automation client
// reaches it: its members are the functions its class description lists,
// each a method of up to kMaxArguments values that goes to the object's
// `invoke` with the values given (trailing missing ones left out).
//
// The object belongs to its holder (the plug-in, the window, or the list of
// objects a plug-in gave, CGivenObjects): the proxy holds it weakly, and
// once the holder has let it go every call fails with E_UNEXPECTED instead
// of reaching a released object. An object that a function gives as its
// answer becomes a proxy of its own in the plug-in's list of given objects.

#include "platform/dispatch/DispatchObject.h"
#include "plugins/abi/OrviaPluginAbi.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace orvia::plugins {

class CGivenObjects;
class CPluginLibrary;

class CPluginObjectProxy : public CDispatchObject
{
public:
    // Nine: a clip device's "GetClipData" takes a name and eight numbers.
    static constexpr size_t kMaxArguments = 9;

    // `answers` keeps the objects the functions give (none without it).
    CPluginObjectProxy(std::weak_ptr<OrviaObject> object, const QStringList& functions,
                       std::weak_ptr<CGivenObjects> answers = {});
    // A proxy over `object`, an instance of class `clsid` of `library`, with
    // the functions the library's class description gives that class (none
    // when the description cannot be read, which is logged).
    static CPluginObjectProxy* ForClass(std::weak_ptr<OrviaObject> object, const CPluginLibrary* library,
                                        const QString& clsid, std::weak_ptr<CGivenObjects> answers = {});
    // The object is one of `list`'s: the proxy's last release gives it back.
    void SetKeptBy(std::weak_ptr<CGivenObjects> list) { m_keptBy = std::move(list); }
    // Keeps `companion` (what the object was lent at its making) until the
    // proxy goes.
    void KeepWhileAlive(std::shared_ptr<const void> companion) { m_companions.push_back(std::move(companion)); }

    const CDispatchMap& DispatchMap() const override { return m_map; }
    const char* ClassName() const override { return "CPluginObjectProxy"; }

    // Calls the object's function `name` with `arguments`: its answer (a
    // number, a text, a boolean, an error value or a given object; empty for
    // any other kind).
    // Raises the object's failure, or E_UNEXPECTED once it is gone.
    Variant Call(const QString& name, const DispatchCall& arguments);

protected:
    ~CPluginObjectProxy() override = default;
    void OnFinalRelease() override;

private:
    std::weak_ptr<OrviaObject> m_object;
    CDispatchMap m_map;
    std::weak_ptr<CGivenObjects> m_answers;
    std::weak_ptr<CGivenObjects> m_keptBy;
    std::vector<std::shared_ptr<const void>> m_companions;
};

} // namespace orvia::plugins
