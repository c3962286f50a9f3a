#pragma once

// CMasterCustPropVal: one registered custom property: the record objects
// are given a copy of (name, editor type, options, the default as its
// value), with the object classes it applies to and its default. Nothing of
// it is stored: registrations are made anew at every start.

#include "platform/dispatch/Variant.h"
#include "plugins/properties/ClassIdList.h"
#include "plugins/properties/CustPropVal.h"

#include <QString>

#include <cstdint>

class CMasterCustPropVal : public CCustPropVal
{
public:
    CMasterCustPropVal(const QString& name, uint32_t type, const orvia::Variant& defaultValue, const QString& options,
                       orvia::plugins::ClassIdList classIds);

    const orvia::Variant& GetDefault() const { return m_default; }
    const orvia::plugins::ClassIdList& GetClassIds() const { return m_classIds; }
    // Adds each id the list does not hold yet.
    void AddClassIds(const orvia::plugins::ClassIdList& ids);

private:
    orvia::Variant m_default;
    orvia::plugins::ClassIdList m_classIds;
};
