#pragma once

// CCustomPropertiesContext: one registered namespace as an object class's
// namespace collection (CCustomPropertiesProxy's "Get") hands it out. It
// holds a reference to the namespace.
//
// Members: "Name", "CommandID" (the namespace's context-menu command),
// "PropertyCount", "Property" (index: a new CRegisteredProperty; nothing out
// of range).

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

class CMasterCustProps;

namespace orvia::plugins {

class CCustomPropertiesContext : public CDispatchObject
{
public:
    explicit CCustomPropertiesContext(CMasterCustProps* nameSpace);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCustomPropertiesContext"; }

    QString GetName();
    int32_t GetCommandID();
    int32_t GetPropertyCount();
    CDispatchObject* GetProperty(int32_t index);

protected:
    ~CCustomPropertiesContext() override;

private:
    CMasterCustProps* m_namespace; // one reference of its own
};

} // namespace orvia::plugins
