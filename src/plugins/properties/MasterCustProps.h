#pragma once

// CMasterCustProps: one registered namespace of custom properties: its
// CMasterCustPropVal records in the namespace's map, the object classes
// that registered properties in it (one entry per registration), its name
// and the context-menu command that edits it.

#include "plugins/properties/ClassIdList.h"
#include "plugins/properties/CustProps.h"

#include <QString>

#include <cstdint>

class CMasterCustPropVal;

class CMasterCustProps : public CCustProps
{
public:
    CMasterCustProps(const QString& name, int32_t commandId) : m_name(name), m_commandId(commandId) {}

    const QString& GetName() const { return m_name; }
    int32_t GetCommandId() const { return m_commandId; }
    const orvia::plugins::ClassIdList& GetClassIds() const { return m_classIds; }
    void AppendClassIds(const orvia::plugins::ClassIdList& ids);

    // The registered property of the name, or null.
    CMasterCustPropVal* FindRegistered(const QString& name) const;
    // The registered property at a position of the map's order, or null.
    CMasterCustPropVal* RegisteredAt(int32_t index) const;

private:
    QString m_name;
    int32_t m_commandId = 0;
    orvia::plugins::ClassIdList m_classIds;
};
