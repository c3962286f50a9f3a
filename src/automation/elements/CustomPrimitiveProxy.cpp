#include "automation/elements/CustomPrimitiveProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementKinds.h"
#include "automation/root/OrviaObject.h"
#include "document/message/CustomPrimitive.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"

namespace orvia::automation {

namespace {

using CustomP = CCustomPrimitiveProxy;

constexpr char kNamespaceSeparator[] = "::";
constexpr int32_t kReleaseLogLevel = 1;

CDispatchMap MakeCustomPrimitiveMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddReadOnly<CustomP>(map, "ID", VT_I4, [](CustomP& p) { return Variant::FromI4(p.GetId()); });
    AddReadOnly<CustomP>(map, "Class", VT_BSTR, [](CustomP& p) { return Variant::FromString(p.GetClass()); });
    AddReadOnly<CustomP>(map, "Scene", VT_DISPATCH, [](CustomP& p) { return DispatchValue(p.GetScene()); });
    return map;
}

} // namespace

CCustomPrimitiveProxy::CCustomPrimitiveProxy(CCustomPrimitive* object, CDispatchObject* root, CDispatchObject* scene)
    : CElementProxy(object, nullptr), m_object(object), m_alive(object ? object->Liveness() : nullptr), m_root(root),
      m_scene(scene)
{
    m_kind = elementkind::kStatic;
    for (CDispatchObject* held : {m_root, m_scene}) {
        if (held)
            held->AddRef();
    }
}

const CDispatchMap& CCustomPrimitiveProxy::Map()
{
    static const CDispatchMap map = MakeCustomPrimitiveMap();
    return map;
}

template <class Body>
void CCustomPrimitiveProxy::WithObject(Body&& body) const
{
    if (!m_alive)
        return;
    if (!m_alive->Access([&] { body(*m_object); }))
        CElementTarget::ThrowGone();
}

int32_t CCustomPrimitiveProxy::GetId()
{
    return RunMember(this, "CCustomPrimitiveProxy::ID", EntryLine("CCustomPrimitiveProxy::ID", this), [&] {
        int32_t id = 0;
        WithObject([&](CCustomPrimitive& object) { id = object.GetId(); });
        return id;
    });
}

QString CCustomPrimitiveProxy::GetClass()
{
    return RunMember(this, "CCustomPrimitiveProxy::Class", EntryLine("CCustomPrimitiveProxy::Class", this), [&] {
        QString name;
        WithObject([&](CCustomPrimitive& object) { name = object.GetClassName(); });
        return name;
    });
}

CDispatchObject* CCustomPrimitiveProxy::GetScene()
{
    return RunMember(this, "CCustomPrimitiveProxy::Scene", EntryLine("CCustomPrimitiveProxy::Scene", this),
                     [&]() -> CDispatchObject* {
                         if (m_scene)
                             m_scene->AddRef();
                         return m_scene;
                     });
}

QString CCustomPrimitiveProxy::ClientContext() const
{
    // A root object's context ends with the separator already.
    const auto* root = dynamic_cast<const COrviaObject*>(m_root);
    const QString separator = QLatin1String(kNamespaceSeparator);
    const QString context = root ? root->GetContext() : QString();
    return context.endsWith(separator) ? context : context + separator;
}

void CCustomPrimitiveProxy::Update()
{
    RunMember(this, "CCustomPrimitiveProxy::Update", EntryLine("CCustomPrimitiveProxy::Update", this),
              [&] { WithObject([](CCustomPrimitive& object) { object.FireUpdate(); }); });
}

CDispatchObject* CCustomPrimitiveProxy::Properties(const QString& name)
{
    return RunMember(this, "CCustomPrimitiveProxy::Properties",
                     EntryLine("CCustomPrimitiveProxy::Properties", this,
                               QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* property = nullptr;
                         WithObject([&](CCustomPrimitive& object) {
                             // A bare name belongs to the namespace of the client
                             // the proxy was made for.
                             const QString separator = QLatin1String(kNamespaceSeparator);
                             property = PropertyOf(object, name.contains(separator) ? name : ClientContext() + name);
                         });
                         return property;
                     });
}

void CCustomPrimitiveProxy::OnFinalRelease()
{
    CLogger::Instance().Log(kReleaseLogLevel, "KOVA", "CCustomPrimitiveProxy::OnFinalRelease(this:%p)",
                            static_cast<const void*>(this));
    for (CDispatchObject** held : {&m_root, &m_scene}) {
        if (*held)
            (*held)->Release();
        *held = nullptr;
    }
    CDispatchObject::OnFinalRelease();
}

} // namespace orvia::automation
