#include "plugins/properties/MasterCustProps.h"

#include "plugins/properties/MasterCustPropVal.h"

void CMasterCustProps::AppendClassIds(const orvia::plugins::ClassIdList& ids)
{
    m_classIds.insert(m_classIds.end(), ids.begin(), ids.end());
}

// Every record of a registered namespace is a CMasterCustPropVal: only the
// registry adds to it.
CMasterCustPropVal* CMasterCustProps::FindRegistered(const QString& name) const
{
    return static_cast<CMasterCustPropVal*>(Find(name));
}

CMasterCustPropVal* CMasterCustProps::RegisteredAt(int32_t index) const
{
    QString name;
    return static_cast<CMasterCustPropVal*>(GetPropertyAt(index, &name));
}
