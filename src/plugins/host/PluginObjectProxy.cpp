#include "plugins/host/PluginObjectProxy.h"

#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "plugins/host/ClassDescription.h"
#include "plugins/host/GivenObjects.h"
#include "plugins/host/PluginArguments.h"
#include "plugins/host/PluginLibrary.h"

namespace orvia::plugins {

namespace {

// The object's answer as an automation value: texts copied (they stay the
// object's), lent objects not taken (they are only lent for the call).
Variant AnswerOf(const OrviaValue& answer)
{
    switch (answer.type) {
    case ORVIA_VT_I4: return Variant::FromI4(answer.integer);
    case ORVIA_VT_UI4: return Variant::FromI4(answer.integer);
    case ORVIA_VT_BOOL: return Variant::FromBool(answer.integer != 0);
    case ORVIA_VT_ERROR: return Variant::FromError(answer.integer);
    case ORVIA_VT_BSTR: return Variant::FromString(QString::fromUtf8(answer.text ? answer.text : ""));
    default: return Variant();
    }
}

} // namespace

CPluginObjectProxy::CPluginObjectProxy(std::weak_ptr<OrviaObject> object, const QStringList& functions,
                                       std::weak_ptr<CGivenObjects> answers)
    : m_object(std::move(object)), m_answers(std::move(answers))
{
    for (const QString& function : functions) {
        DispatchMember member;
        member.name = function;
        member.kind = DispatchMemberKind::Method;
        member.parameters.assign(kMaxArguments, VT_VARIANT);
        member.result = VT_VARIANT;
        member.get = [function](CDispatchObject& self, DispatchCall& call) {
            return static_cast<CPluginObjectProxy&>(self).Call(function, call);
        };
        m_map.Add(std::move(member));
    }
}

CPluginObjectProxy* CPluginObjectProxy::ForClass(std::weak_ptr<OrviaObject> object, const CPluginLibrary* library,
                                                 const QString& clsid, std::weak_ptr<CGivenObjects> answers)
{
    QStringList functions;
    OrviaClassDescriptionFn describe = library ? library->ClassDescription() : nullptr;
    const char* description = describe ? describe() : nullptr;
    QString error;
    if (description && !ReadClassFunctions(QByteArray(description), clsid, &functions, &error))
        CLogger::Instance().Log(7, "KOVA", "Class %s: %s", clsid.toUtf8().constData(), error.toUtf8().constData());
    return new CPluginObjectProxy(std::move(object), functions, std::move(answers));
}

void CPluginObjectProxy::OnFinalRelease()
{
    if (const std::shared_ptr<CGivenObjects> list = m_keptBy.lock())
        list->Drop(m_object);
    CDispatchObject::OnFinalRelease();
}

Variant CPluginObjectProxy::Call(const QString& name, const DispatchCall& arguments)
{
    const std::shared_ptr<OrviaObject> object = m_object.lock();
    if (!object)
        throw CDispatchException(E_UNEXPECTED, QStringLiteral("The plug-in object is no longer available"));
    int32_t id = -1;
    if (object->get_id(object->self, name.toUtf8().constData(), &id) < 0 || id == -1)
        throw CDispatchException(DISP_E_MEMBERNOTFOUND, QStringLiteral("The plug-in object has no member %1").arg(name));
    size_t given = arguments.Count();
    while (given > 0 && arguments.Arg(given - 1).IsMissing())
        --given;
    PluginArguments values;
    for (size_t i = 0; i < given; ++i)
        values.Value(arguments.Arg(i));
    OrviaValue answer{};
    const int32_t hr = object->invoke(object->self, id, values.Data(), values.Count(), &answer);
    values.WriteBack();
    std::shared_ptr<OrviaObject> givenObject = CGivenObjects::TakeGiven(answer);
    if (hr < 0)
        throw CDispatchException(hr, QStringLiteral("The plug-in object's %1 failed").arg(name));
    if (givenObject) {
        // Without a list to keep it (or once the plug-in is gone) the given
        // reference goes straight back.
        const std::shared_ptr<CGivenObjects> answers = m_answers.lock();
        return answers ? DispatchValue(answers->Bridge(std::move(givenObject), QString::fromUtf8(answer.text ? answer.text : "")))
                       : Variant();
    }
    return AnswerOf(answer);
}

} // namespace orvia::plugins
