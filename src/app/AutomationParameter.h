#pragma once

// CAutomationParameter: one named parameter as a script makes it
// (the root object's Parameter) and fills it from a list (Item); it
// belongs to no list.

#include "automation/ports/ParameterLists.h"

namespace orvia {

class CAutomationParameter : public automation::IAutomationParameter
{
public:
    QString Name() const override { return m_name; }
    // An empty name is refused: no list holds one.
    bool SetName(const QString& name) override;
    QString Value() const override { return m_value; }
    bool SetValue(const QString& value) override;

private:
    QString m_name;
    QString m_value;
};

} // namespace orvia
