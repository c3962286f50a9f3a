#pragma once

// IPluginList: the loaded plug-ins as the root object and the plug-in
// proxies reach them: counted and walked in the order they were loaded,
// found by ProgID or title, the plug-in whose OnInitialize runs, menu
// items registered by it, and per plug-in its identity, its methods called
// by name and its texture source. The plug-in host implements it and
// installs it as a service; without one no plug-in is loaded.
//
// Plug-ins stay loaded until shutdown, so the pointers stay valid while
// automation calls arrive. Every call comes on the user-interface thread.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "automation/ports/PluginTextureSources.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>


namespace orvia::automation {

class IAutomationPlugin
{
public:
    virtual ~IAutomationPlugin() = default;
    virtual QString Title() const = 0;
    virtual QString ProgID() const = 0;
    virtual QString Vendor() const = 0;
    // The library file as the host loaded it.
    virtual QString Filename() const = 0;
    // The key text the plug-in keeps for its serialised records (empty: none).
    virtual QByteArray StoredKeyText() const = 0;
    // Calls the plug-in's method `method` with the one argument (its result
    // dropped); nothing when the plug-in has no such method.
    virtual void Execute(const QString& method, const Variant& argument) = 0;
    // Calls `method` with the arguments in order (its result dropped; the
    // objects among them keep their references); false when the plug-in
    // has no such method or refused the call.
    virtual bool ExecuteWith(const QString& method, const std::vector<Variant>& arguments)
    {
        (void)method;
        (void)arguments;
        return false;
    }
    // Calls `method` with `object` as its one argument, taking the caller's
    // reference on it and dropping it after the call.
    void CallWithObject(const QString& method, CDispatchObject* object);
    // The plug-in's texture source: made once, with its three integers
    // (false when it has one already); null before it is made.
    virtual bool CreateTextureSource(const QString& name, const std::array<int32_t, 3>& integers) = 0;
    virtual IPluginTextureSource* TextureSource() = 0;
    // The object that the plug-in's method `method`, called without
    // arguments, gives back, with the plug-in's reference, for the caller
    // to release; it stays valid until then (after an unload its calls
    // fail). Null when the plug-in lacks the method or gives no object.
    virtual CDispatchObject* GetObject(const QString& method)
    {
        (void)method;
        return nullptr;
    }
    // The plug-in's own automation object (the instance it was bound
    // through) with a new reference; null when it holds none.
    virtual CDispatchObject* AutomationObject() { return nullptr; }
    // The root automation object the plug-in was initialised with (its
    // client context is the plug-in's), with a new reference; null when it
    // holds none.
    virtual CDispatchObject* RootObject() { return nullptr; }
};

inline void IAutomationPlugin::CallWithObject(const QString& method, CDispatchObject* object)
{
    Execute(method, Variant::FromDispatch(object));
    if (object)
        object->Release();
}

class IPluginList
{
public:
    virtual ~IPluginList() = default;
    virtual size_t Count() const = 0;
    // The plug-in at `position` counted from 0 in load order; null past the end.
    virtual IAutomationPlugin* At(size_t position) const = 0;
    // The first plug-in whose ProgID (or title) equals `name` without
    // regard to case; null when none does.
    virtual IAutomationPlugin* FindByProgID(const QString& name) const = 0;
    virtual IAutomationPlugin* FindByTitle(const QString& name) const = 0;
    // The plug-in whose OnInitialize runs now; null at any other time.
    virtual IAutomationPlugin* InInitialization() const = 0;
    // A menu command for the plug-in whose OnInitialize runs, with the next
    // plug-in command id: `location` the menu place, `text` the item,
    // `method` the plug-in method the command calls. False when it was
    // refused or no OnInitialize runs.
    virtual bool RegisterMenuItem(const QString& text, const QString& location, const QString& method) = 0;
};

inline IPluginList* PluginList()
{
    return Service<IPluginList>();
}

} // namespace orvia::automation
