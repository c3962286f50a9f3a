#pragma once

// CCustomPropertiesProxy: the namespaces registered for one object class,
// as the root object's "CustomProperties" (class name) hands them out. It
// reads the registry at each call, which the application keeps from
// start-up to shutdown.
//
// Members: "Count" (the namespaces whose class list applies to the class)
// and "Get" (index: a new CCustomPropertiesContext of the applying
// namespace at that position; nothing out of range).

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::plugins {

class CCustomProperties;

class CCustomPropertiesProxy : public CDispatchObject
{
public:
    CCustomPropertiesProxy(const CCustomProperties& registry, int32_t classId)
        : m_registry(registry), m_classId(classId)
    {
    }

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCustomPropertiesProxy"; }

    int32_t GetCount();
    CDispatchObject* Get(int32_t index);

protected:
    ~CCustomPropertiesProxy() override = default;

private:
    const CCustomProperties& m_registry;
    int32_t m_classId;
};

} // namespace orvia::plugins
