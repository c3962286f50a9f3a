#pragma once

// CRegisteredProperty: one registered custom property for scripts, made by
// a registered namespace's "Property" or a namespace description's
// "Property". It holds a reference to its namespace and finds the property
// by name at each call, so it stays safe when the registry is cleared or
// the property unregistered (it then answers as one without a property).
//
// Members: "Default", "Type", "Options", "Name", "Value", "ObjectCount" (the
// entries of the class list, 0 without a property) and "ObjectName" (index:
// the registered class name of that entry; an index out of range raises
// the invalid-argument script error).

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

class CMasterCustProps;
class CMasterCustPropVal;

namespace orvia::plugins {

class CRegisteredProperty : public CDispatchObject
{
public:
    CRegisteredProperty(CMasterCustProps* nameSpace, QString propertyName);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CRegisteredProperty"; }

    Variant GetDefault();
    int32_t GetType();
    QString GetOptions();
    QString GetName();
    Variant GetValue();
    int32_t GetObjectCount();
    QString GetObjectName(int32_t index);

protected:
    ~CRegisteredProperty() override;

private:
    const CMasterCustPropVal* Property() const;

    CMasterCustProps* m_namespace; // one reference of its own
    QString m_propertyName;
};

} // namespace orvia::plugins
