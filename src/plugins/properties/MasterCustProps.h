#pragma once

// CMasterCustProps: one registered namespace of custom properties: its
// CMasterCustPropVal records in the namespace's map, the object classes
// that registered properties in it (one entry per registration), its name
// and the context-menu command that edits it.
//
// It is also the namespace's automation object (the root object's
// "Namespace"): reference counted, the registry holding one reference and
// every client its own, so that a namespace a client still holds outlives
// the registry's clearing. Members: "PropertyCount" (hidden properties
// included), "Name", "Property" (index: a new CRegisteredProperty; nothing
// out of range).

#include "platform/dispatch/DispatchObject.h"
#include "plugins/properties/ClassIdList.h"
#include "plugins/properties/CustProps.h"

#include <QString>

#include <cstdint>

class CMasterCustPropVal;

class CMasterCustProps : public CCustProps, public orvia::CDispatchObject
{
public:
    CMasterCustProps(const QString& name, int32_t commandId) : m_name(name), m_commandId(commandId) {}

    static const orvia::CDispatchMap& Map();
    const orvia::CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CMasterCustProps"; }

    const QString& GetName() const { return m_name; }
    int32_t GetCommandId() const { return m_commandId; }
    const orvia::plugins::ClassIdList& GetClassIds() const { return m_classIds; }
    void AppendClassIds(const orvia::plugins::ClassIdList& ids);

    // The registered property of the name, or null.
    CMasterCustPropVal* FindRegistered(const QString& name) const;
    // The registered property at a position of the map's order, or null.
    CMasterCustPropVal* RegisteredAt(int32_t index) const;

    // ---- automation members ----
    int32_t GetPropertyCount();
    QString GetNameMember();
    // A new CRegisteredProperty of the property at `index`, or null.
    orvia::CDispatchObject* GetProperty(int32_t index);

protected:
    ~CMasterCustProps() override = default;

private:
    QString m_name;
    int32_t m_commandId = 0;
    orvia::plugins::ClassIdList m_classIds;
};
