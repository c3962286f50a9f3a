#pragma once

// The data-driven objects (primitives of type 41) as their automation
// proxy reaches them, and the data providers behind them.
//
// IOrviaDataObject: one provider of the data-provider library: its type,
// its own, its filter's and its binding's named properties, and its open
// and close with their result codes. The object owns its provider.
//
// IDataObjectElement: the data-driven object: its provider (made on first
// use when `create` is set; null when the library makes none), the record
// of a provider's configuration and data-source name in the object's named
// properties ("_Configuration", "_Data Source"), its preview of the data,
// and the preview-on-read switch.
//
// IDataObjects: finds the data-driven object of a primitive of type 41; the
// data-driven objects install it as a service. Without one a data-object
// proxy has no object (its members answer their empty results).
//
// Implemented by: the data provider (src/objects2d/data/DataProvider.h) and its
// automation object (src/app/DataProviderAutomation.h)

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

class CPrimitive;

namespace orvia::automation {

class IOrviaDataObject
{
public:
    virtual ~IOrviaDataObject() = default;
    virtual void SetProviderType(const QString& type) = 0;
    virtual void GetProviderProperty(const QString& name, Variant* value) = 0;
    virtual void SetProviderProperty(const QString& name, const Variant& value) = 0;
    virtual void GetFilterProperty(const QString& name, Variant* value) = 0;
    virtual void SetFilterProperty(const QString& name, const Variant& value) = 0;
    virtual void GetBindingProperty(const QString& name, Variant* value) = 0;
    virtual void SetBindingProperty(const QString& name, const Variant& value) = 0;
    virtual HRESULT Open() = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT GetConfiguration(QString* configuration) = 0;
    virtual HRESULT OpenWithConfiguration(const QString& configuration) = 0;
};

class IDataObjectElement
{
public:
    virtual ~IDataObjectElement() = default;
    virtual IOrviaDataObject* GetProvider(bool create) = 0;
    // Records the provider's configuration text and data-source name.
    virtual void StoreProviderConfiguration(IOrviaDataObject& provider, const QString& configuration) = 0;
    // Previews the data (with `force`, whatever the preview-on-read switch);
    // returns once the preview has ended.
    virtual bool Preview(bool force) = 0;
    virtual bool GetPreviewOnRead() const = 0;
    virtual void SetPreviewOnRead(bool on) = 0;
};

class IDataObjects
{
public:
    virtual ~IDataObjects() = default;
    // The data-driven object of the primitive; null for any other primitive.
    virtual IDataObjectElement* Find(CPrimitive& primitive) = 0;
};

} // namespace orvia::automation
