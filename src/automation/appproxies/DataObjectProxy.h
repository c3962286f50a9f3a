#pragma once

// DataObjectProxy: the element proxy of a data-driven object (type 41):
// through it a script picks the data provider, reads and writes the
// provider's, the filter's and the binding's named properties, opens and
// closes the provider, and previews the data. The object and its provider
// come through ports/DataObjects.h; the provider is made on first use.
//
// Open: the provider's configuration is read first and recorded in the
// object, then the provider is opened and opened again with that
// configuration; E_POINTER (0x80004003) without a provider or when it
// cannot give its configuration, else the first failing code.
//
// Members other than PreviewOnRead catch every failure inside them without
// a log line, also while a macro runs: Open and Close then answer E_FAIL,
// Preview FALSE, the getters an empty value, the setters nothing.
//
// Members after the element's, in map order: Provider (write only),
// GetProviderProperty, SetProviderProperty, GetFilterProperty,
// SetFilterProperty, GetBindingProperty, SetBindingProperty, Open, Close,
// Preview, PreviewOnRead.

#include "automation/elements/ElementProxy.h"
#include "platform/dispatch/HResult.h"

#include <QString>

namespace orvia::automation {

class IDataObjectElement;
class IOrviaDataObject;

class DataObjectProxy : public CElementProxy
{
public:
    DataObjectProxy(CPrimitive* primitive, CNode* node) : CElementProxy(primitive, node) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "DataObjectProxy"; }

    // Which of the provider's property sets a member reaches.
    enum class PropertySet
    {
        kProvider,
        kFilter,
        kBinding,
    };

    void SetProvider(const Variant& type);
    Variant GetProperty(PropertySet set, const QString& name);
    void SetProperty(PropertySet set, const QString& name, const Variant& value);
    HRESULT Open();
    HRESULT Close();
    bool Preview();
    bool GetPreviewOnRead();
    void SetPreviewOnRead(bool on);

protected:
    ~DataObjectProxy() override = default;

private:
    // Runs body(object) when the element is a data-driven object.
    template <class Body>
    void WithObject(Body&& body);
    // Runs body(provider) with the object's provider (made when missing).
    template <class Body>
    void WithProvider(Body&& body);
};

} // namespace orvia::automation
