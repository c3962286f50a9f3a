#include "plugins/properties/MasterCustPropVal.h"

#include <utility>

CMasterCustPropVal::CMasterCustPropVal(const QString& name, uint32_t type, const orvia::Variant& defaultValue,
                                       const QString& options, orvia::plugins::ClassIdList classIds)
    : CCustPropVal(name, type), m_default(defaultValue), m_classIds(std::move(classIds))
{
    SetOptions(options);
    SetValue(defaultValue);
}

void CMasterCustPropVal::AddClassIds(const orvia::plugins::ClassIdList& ids)
{
    for (const int32_t id : ids) {
        if (!orvia::plugins::ListsClass(m_classIds, id)) {
            m_classIds.push_back(id);
        }
    }
}
