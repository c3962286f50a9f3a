#pragma once

// The plug-in host and the automation root as a plug-in's object kind (a
// proxy-based primitive) reaches them.
//
// IPrimitivePlugin: one loaded plug-in. CustomPrimitive asks it to run its
// method "CustomPrimitive" with the kind name, the automation root and the
// primitive's access object (both dispatch objects the plug-in may keep
// with references of its own); it answers the external object that will
// take the primitive's calls, with one reference for the caller, or null.
// The host decides from which thread it may call into the plug-in.
//
// IPluginHost: finds loaded plug-ins by ProgID (exact text), knows the
// primitive type number of a registered plug-in object class (the kind
// name) and the application's custom-property definitions.
//
// IAutomationRootFactory: makes a new automation root object and tells
// whether a macro is executing now (automation members then hand their
// exceptions on to the script).
//
// Without a host no plug-in is loaded and no kind is registered; without a
// root factory the plug-in gets no root object and no macro runs.
//
// Implemented by: the plug-in host (src/plugins/host/PrimitivePluginHost.h,
// each loaded plug-in a src/plugins/host/OrviaPlugin.h) and the automation
// root (src/app/AutomationRootHost.h).

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CClipData;

namespace orvia {

class CDispatchObject;
class IPropertyManager;

class IPrimitivePlugin
{
public:
    virtual ~IPrimitivePlugin() = default;
    // The plug-in's title, as the log lines name it.
    virtual QString GetTitle() const = 0;
    virtual CDispatchObject* CustomPrimitive(const QString& kind, CDispatchObject* root, CDispatchObject* access) = 0;

    // The plug-in's clip device: a plug-in that offers clip-device methods
    // describes its clip ("GetClipData") and takes a description
    // ("SetClipData"); the method's HRESULT (E_NOTIMPL when the plug-in
    // lacks it). A plug-in without a clip device answers false and E_NOTIMPL.
    virtual bool HasClipDevice() const { return false; }
    virtual HRESULT GetClipData(CClipData& clip)
    {
        (void)clip;
        return E_NOTIMPL;
    }
    virtual HRESULT SetClipData(const CClipData& clip)
    {
        (void)clip;
        return E_NOTIMPL;
    }
};

class IPluginHost
{
public:
    virtual ~IPluginHost() = default;
    virtual IPrimitivePlugin* FindPluginByProgID(const QString& progId) = 0;
    // The loaded plug-in of that title (exact text); null when none.
    virtual IPrimitivePlugin* FindPluginByTitle(const QString& title)
    {
        (void)title;
        return nullptr;
    }
    // The primitive type number registered for the kind; -1 when the kind
    // is not registered.
    virtual int32_t LookupObjectType(const QString& kind) = 0;
    // The application's custom-property definitions exist.
    virtual bool HasCustomPropertyDefinitions() = 0;
    // Adds to the container of `key` every property that the definitions
    // declare for the primitive type (or for all types) and the container
    // lacks, with its default; the number added.
    virtual int32_t AddMissingCustomProperties(IPropertyManager& manager, const QString& key,
                                               int32_t primitiveType) = 0;
};

class IAutomationRootFactory
{
public:
    virtual ~IAutomationRootFactory() = default;
    // A new root object, the caller's reference; null when none can be made.
    virtual CDispatchObject* NewRootObject() = 0;
    virtual bool IsMacroExecuting() = 0;
};

} // namespace orvia
