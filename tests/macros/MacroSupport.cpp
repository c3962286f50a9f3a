#include "macros/MacroSupport.h"

#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"
#include "support/WidgetApplication.h"

#include <QCoreApplication>

namespace orvia::test {

namespace {

CMacroTestRoot& RootOf(CDispatchObject& object)
{
    return static_cast<CMacroTestRoot&>(object);
}

CDispatchMap MakeMacroTestRootMap()
{
    CDispatchMap map;
    DispatchMember status;
    status.name = QStringLiteral("Status");
    status.kind = DispatchMemberKind::Property;
    status.result = VT_BSTR;
    status.get = [](CDispatchObject& self, DispatchCall&) {
        return Variant::FromString(RootOf(self).statuses.value(RootOf(self).statuses.size() - 1));
    };
    status.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        RootOf(self).statuses.append(value.String());
    };
    map.Add(status);
    DispatchMember nested;
    nested.name = QStringLiteral("Nested");
    nested.parameters = {VT_BSTR};
    nested.get = [](CDispatchObject& self, DispatchCall& call) {
        CMacroTestRoot& root = RootOf(self);
        root.nestedResult = root.host->ExecuteStatement(call.Text(0));
        return Variant();
    };
    map.Add(nested);
    DispatchMember addNested;
    addNested.name = QStringLiteral("AddNested");
    addNested.parameters = {VT_BSTR};
    addNested.get = [](CDispatchObject& self, DispatchCall& call) {
        CMacroTestRoot& root = RootOf(self);
        root.nestedResult = root.host->ScriptSite()->AddCode(call.Text(0));
        root.escapeRegistrationsInside = root.host->ScriptSite()->EscapeRegistrations();
        return Variant();
    };
    map.Add(addNested);
    DispatchMember ask;
    ask.name = QStringLiteral("Ask");
    ask.get = [](CDispatchObject& self, DispatchCall&) {
        PromptRequest request;
        request.text = QStringLiteral("Go on?");
        request.buttons = PromptButtons::YesNo;
        RootOf(self).askAnswer = orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return Variant();
    };
    map.Add(ask);
    return map;
}

} // namespace

const CDispatchMap& CMacroTestRoot::DispatchMap() const
{
    static const CDispatchMap map = MakeMacroTestRootMap();
    return map;
}

void EnsureMacroTestApplication()
{
    // A widget application: the macro documents' editors and the shot box
    // need one, and a process has only one application.
    if (!QCoreApplication::instance())
        WidgetApplication();
}

} // namespace orvia::test
