#pragma once

// CDataObjectAutomation: the data-driven objects as their automation proxy
// finds them (orvia::automation::IDataObjects, a service): the object of a
// primitive of type 41, its provider set up through
// CDataProviderAutomation, its stored configuration and its preview. Both
// are bound again to the primitive at every Find (automation runs on the
// user-interface thread, one call at a time).

#include "app/DataProviderAutomation.h"
#include "automation/ports/DataObjects.h"

class DataObjectPrimitive;

namespace orvia {

class CDataObjectAutomation final : public automation::IDataObjects, public automation::IDataObjectElement
{
public:
    automation::IDataObjectElement* Find(CPrimitive& primitive) override;

    automation::IOrviaDataObject* GetProvider(bool create) override;
    void StoreProviderConfiguration(automation::IOrviaDataObject& provider, const QString& configuration) override;
    bool Preview(bool force) override;
    bool GetPreviewOnRead() const override;
    void SetPreviewOnRead(bool on) override;

private:
    DataObjectPrimitive* m_object = nullptr;
    CDataProviderAutomation m_provider;
};

} // namespace orvia
