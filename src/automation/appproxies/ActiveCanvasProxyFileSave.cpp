// CActiveCanvasProxy: the file-save objects of the canvas's animation export.

#include "automation/appproxies/ActiveCanvasProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/FileSaveProxy.h"

namespace orvia::automation {

namespace {

// The argument that asks for the settings of the view's last export.
constexpr int64_t kTakeLastExport = 1;

bool AsksForLastExport(const Variant& argument)
{
    const Variant* value = &argument;
    if (value->IsByRef() && value->ByRef())
        value = value->ByRef();
    const VARTYPE type = value->Type();
    return (type == VT_I2 || type == VT_I4 || type == VT_INT) && value->Int64() == kTakeLastExport;
}

} // namespace

CDispatchObject* CActiveCanvasProxy::GetFileSave()
{
    return RunMember(this, "CActiveCanvasProxy::GetFileSave", EntryLine("CActiveCanvasProxy::GetFileSave", this),
                     [&]() -> CDispatchObject* { return new CFileSaveProxy(this, false); });
}

CDispatchObject* CActiveCanvasProxy::ActiveFileSave(const Variant& active)
{
    return RunMember(this, "CActiveCanvasProxy::ActiveFileSave", EntryLine("CActiveCanvasProxy::ActiveFileSave", this),
                     [&]() -> CDispatchObject* { return new CFileSaveProxy(this, AsksForLastExport(active)); });
}

} // namespace orvia::automation
