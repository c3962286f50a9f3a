#include "app/AutomationParameter.h"

namespace orvia {

bool CAutomationParameter::SetName(const QString& name)
{
    if (name.isEmpty())
        return false;
    m_name = name;
    return true;
}

bool CAutomationParameter::SetValue(const QString& value)
{
    m_value = value;
    return true;
}

} // namespace orvia
