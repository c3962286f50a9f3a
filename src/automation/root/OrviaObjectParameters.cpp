// The root object's members for the data provider's named parameters: the
// application's list and new lists and parameters, each handed out as a new
// proxy that holds what it wraps.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ParameterListProxy.h"
#include "automation/appproxies/ParameterProxy.h"
#include "automation/ports/ParameterLists.h"

namespace orvia::automation {

namespace {

CDispatchObject* ListProxy(std::shared_ptr<IAutomationParameterList> list)
{
    return list ? new CParameterListProxy(std::move(list)) : nullptr;
}

} // namespace

CDispatchObject* COrviaObject::GetParameterList()
{
    return RunMember(this, "COrviaObject::GetParameterList", EntryLine("COrviaObject::GetParameterList", this), [] {
        IParameterLibrary* library = ParameterLibrary();
        return library ? ListProxy(library->ApplicationList()) : nullptr;
    });
}

CDispatchObject* COrviaObject::NewParameterList()
{
    return RunMember(this, "COrviaObject::NewParameterList", EntryLine("COrviaObject::NewParameterList", this), [] {
        IParameterLibrary* library = ParameterLibrary();
        return library ? ListProxy(library->CreateList()) : nullptr;
    });
}

CDispatchObject* COrviaObject::NewParameter()
{
    return RunMember(this, "COrviaObject::NewParameter", EntryLine("COrviaObject::NewParameter", this),
                     []() -> CDispatchObject* {
                         IParameterLibrary* library = ParameterLibrary();
                         std::shared_ptr<IAutomationParameter> parameter = library ? library->CreateParameter() : nullptr;
                         return parameter ? new CParameterProxy(std::move(parameter)) : nullptr;
                     });
}

} // namespace orvia::automation
