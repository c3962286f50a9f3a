#pragma once

// CDataProviderAutomation: a data-driven object's provider as automation
// sets it up (orvia::automation::IOrviaDataObject). The provider type
// ("csv", "xml", "odbc") and the provider and filter properties edit a
// configuration of the form of docs/formats/data-source.md, taken from the
// provider's own when it has one; only a complete one is given out, and
// OpenWithConfiguration hands it to the provider, which reads the source. Provider properties:
// "File", "Record", "DSN", "Table", "Columns", "Name"; filter properties:
// "Column", "Value" (names in any case). Fields bind to targets by name, so
// the binding properties hold nothing.

#include "automation/ports/DataObjects.h"
#include "objects2d/data/DataSourceConfig.h"

class DataObjectPrimitive;

namespace orvia {

class CDataProviderAutomation final : public automation::IOrviaDataObject
{
public:
    // Works on `object`'s provider from now on (the one it has, or none).
    void Bind(DataObjectPrimitive* object);

    void SetProviderType(const QString& type) override;
    void GetProviderProperty(const QString& name, Variant* value) override;
    void SetProviderProperty(const QString& name, const Variant& value) override;
    void GetFilterProperty(const QString& name, Variant* value) override;
    void SetFilterProperty(const QString& name, const Variant& value) override;
    void GetBindingProperty(const QString& name, Variant* value) override;
    void SetBindingProperty(const QString& name, const Variant& value) override;
    HRESULT Open() override;
    HRESULT Close() override;
    HRESULT GetConfiguration(QString* configuration) override;
    HRESULT OpenWithConfiguration(const QString& configuration) override;

private:
    QString* ProviderField(const QString& name);
    QString* FilterField(const QString& name);

    DataObjectPrimitive* m_object = nullptr;
    DataSourceConfig m_config;
};

} // namespace orvia
