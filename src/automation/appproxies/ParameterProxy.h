#pragma once

// CParameterProxy: one parameter of the data-provider library as a script
// reaches it: its name and its value, both texts (a value given as a number
// is stored as its text). It holds the parameter, which may be shared.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <memory>

namespace orvia::automation {

class IAutomationParameter;

class CParameterProxy : public CDispatchObject
{
public:
    explicit CParameterProxy(std::shared_ptr<IAutomationParameter> parameter) : m_parameter(std::move(parameter)) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CParameterProxy"; }

    Variant GetName();
    void SetName(const Variant& name);
    Variant GetValue();
    void SetValue(const Variant& value);

    const std::shared_ptr<IAutomationParameter>& Parameter() const { return m_parameter; }

protected:
    ~CParameterProxy() override = default;

private:
    std::shared_ptr<IAutomationParameter> m_parameter;
};

// An automation value as the text a parameter stores: empty when it does
// not convert to one.
QString ParameterText(const Variant& value);

} // namespace orvia::automation
