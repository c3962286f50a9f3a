#include "scene/primitive/PrimitiveAccess.h"

#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/ProxyBasedPrimitive.h"

namespace {

using orvia::DispatchMember;
using orvia::DispatchMemberKind;
using orvia::Variant;

constexpr const char* kChannel = "KOVA";
constexpr int32_t kErrorLevel = 7;

QString Pointer(const void* p)
{
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

bool HandOnToMacro()
{
    orvia::IAutomationRootFactory* roots = orvia::Service<orvia::IAutomationRootFactory>();
    return roots && roots->IsMacroExecuting();
}

// The member frame: entry line, catch-all, exceptions handed on only to a
// running macro.
template <class Body>
auto InFrame(const char* logName, const QString& entry, Body&& body)
{
    return orvia::RunInMethodFrame(orvia::MethodFrame{logName, entry, &HandOnToMacro}, std::forward<Body>(body));
}

CPrimitiveAccess& Self(orvia::CDispatchObject& object)
{
    return static_cast<CPrimitiveAccess&>(object);
}

DispatchMember Property(const char* name, orvia::VARTYPE type, DispatchMember::Getter get, DispatchMember::Setter put)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = put ? DispatchMemberKind::Property : DispatchMemberKind::PropertyGet;
    member.result = type;
    member.get = std::move(get);
    member.put = std::move(put);
    return member;
}

DispatchMember Method(const char* name, std::vector<orvia::VARTYPE> parameters, DispatchMember::Getter body)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::Method;
    member.parameters = std::move(parameters);
    member.result = orvia::VT_EMPTY;
    member.get = std::move(body);
    return member;
}

orvia::CDispatchMap MakeMap()
{
    using orvia::CDispatchObject;
    using orvia::DispatchCall;
    orvia::CDispatchMap map;
    map.Add(Property(
        "WinDL", orvia::VT_I4, [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(Self(o).GetWinDL()); },
        [](CDispatchObject& o, DispatchCall&, const Variant& v) { Self(o).SetWinDL(static_cast<int32_t>(v.Int64())); }));
    map.Add(Property(
        "GenWinDL", orvia::VT_BOOL,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromBool(Self(o).GetGenWinDL()); },
        [](CDispatchObject& o, DispatchCall&, const Variant& v) {
            Self(o).SetGenWinDL(static_cast<int32_t>(v.Int64()));
        }));
    map.Add(Property(
        "ZarnDL", orvia::VT_I4, [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(Self(o).GetZarnDL()); },
        [](CDispatchObject& o, DispatchCall&, const Variant& v) { Self(o).SetZarnDL(static_cast<int32_t>(v.Int64())); }));
    map.Add(Property(
        "GenZarnDL", orvia::VT_BOOL,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromBool(Self(o).GetGenZarnDL()); },
        [](CDispatchObject& o, DispatchCall&, const Variant& v) {
            Self(o).SetGenZarnDL(static_cast<int32_t>(v.Int64()));
        }));
    map.Add(Method("Transform", {orvia::VT_VARIANT, orvia::VT_I4, orvia::VT_I4},
                   [](CDispatchObject& o, DispatchCall& call) {
                       Self(o).Transform(call.Arg(0), call.Long(1), call.Long(2));
                       return Variant();
                   }));
    map.Add(Property(
        "Node", orvia::VT_DISPATCH,
        [](CDispatchObject& o, DispatchCall&) { return orvia::DispatchValue(Self(o).GetNode()); }, nullptr));
    map.Add(Property(
        "FrameBuffer", orvia::VT_I4, [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(Self(o).GetFB()); },
        nullptr));
    map.Add(Property(
        "ObjectName", orvia::VT_BSTR,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromString(Self(o).GetObjectName()); }, nullptr));
    map.Add(Property(
        "SceneIndex", orvia::VT_I4,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(Self(o).GetSceneIndex()); }, nullptr));
    map.Add(Method("SetExtents", std::vector<orvia::VARTYPE>(6, orvia::VT_R4), [](CDispatchObject& o, DispatchCall& call) {
        const float extents[6] = {call.Float(0), call.Float(1), call.Float(2),
                                  call.Float(3), call.Float(4), call.Float(5)};
        Self(o).SetExtents(extents);
        return Variant();
    }));
    map.Add(Property(
        "UniqueID", orvia::VT_BSTR,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromString(Self(o).GetUniqueID()); }, nullptr));
    map.Add(Property(
        "RefreshID", orvia::VT_BSTR,
        [](CDispatchObject& o, DispatchCall&) { return Variant::FromString(Self(o).GetRefreshID()); }, nullptr));
    return map;
}

bool IsNumberKind(orvia::VARTYPE type)
{
    switch (type) {
    case orvia::VT_I1: case orvia::VT_I2: case orvia::VT_I4: case orvia::VT_I8: case orvia::VT_INT:
    case orvia::VT_UI1: case orvia::VT_UI2: case orvia::VT_UI4: case orvia::VT_UI8: case orvia::VT_UINT:
    case orvia::VT_R4: case orvia::VT_R8:
        return true;
    default:
        return false;
    }
}

} // namespace

CPrimitiveAccess::CPrimitiveAccess(CProxyBasedPrimitive* primitive)
    : m_primitive(primitive), m_liveness(primitive ? primitive->GetLivenessToken() : nullptr)
{
}

const orvia::CDispatchMap& CPrimitiveAccess::Map()
{
    static const orvia::CDispatchMap map = MakeMap();
    return map;
}

template <class Body>
bool CPrimitiveAccess::WithPrimitive(Body&& body)
{
    return m_liveness && m_liveness->Access([&] { body(*m_primitive); });
}

int32_t CPrimitiveAccess::GetWinDL()
{
    return InFrame("CPrimitiveAccess::GetWinDL", QStringLiteral("CPrimitiveAccess::GetWinDL(this:%1)").arg(Pointer(this)),
                   [this] {
                       int32_t list = 0;
                       WithPrimitive([&](CProxyBasedPrimitive& p) { list = static_cast<int32_t>(p.GetWinDL()); });
                       return list;
                   });
}

void CPrimitiveAccess::SetWinDL(int32_t list)
{
    InFrame("CPrimitiveAccess::SetWinDL",
            QStringLiteral("CPrimitiveAccess::SetWinDL(this:%1,dl=%2)").arg(Pointer(this)).arg(list), [&] {
                WithPrimitive([&](CProxyBasedPrimitive& p) { p.SetWinDL(static_cast<uint32_t>(list)); });
            });
}

bool CPrimitiveAccess::GetGenWinDL()
{
    return InFrame("CPrimitiveAccess::GetGenWinDL",
                   QStringLiteral("CPrimitiveAccess::GetGenWinDL(this:%1)").arg(Pointer(this)), [this] {
                       bool generate = false;
                       WithPrimitive([&](CProxyBasedPrimitive& p) { generate = p.GetGenWinDL(); });
                       return generate;
                   });
}

void CPrimitiveAccess::SetGenWinDL(int32_t generate)
{
    InFrame("CPrimitiveAccess::SetGenWinDL",
            QStringLiteral("CPrimitiveAccess::SetGenWinDL(this:%1,genDL=%2)").arg(Pointer(this)).arg(generate), [&] {
                WithPrimitive([&](CProxyBasedPrimitive& p) { p.SetGenWinDL(generate != 0); });
            });
}

int32_t CPrimitiveAccess::GetZarnDL()
{
    return InFrame("CPrimitiveAccess::GetZarnDL",
                   QStringLiteral("CPrimitiveAccess::GetZarnDL(this:%1)").arg(Pointer(this)), [this] {
                       int32_t list = 0;
                       WithPrimitive([&](CProxyBasedPrimitive& p) { list = static_cast<int32_t>(p.GetZarnDL()); });
                       return list;
                   });
}

void CPrimitiveAccess::SetZarnDL(int32_t list)
{
    InFrame("CPrimitiveAccess::SetZarnDL",
            QStringLiteral("CPrimitiveAccess::SetZarnDL(this:%1,dl=%2)").arg(Pointer(this)).arg(list), [&] {
                WithPrimitive([&](CProxyBasedPrimitive& p) { p.SetZarnDL(static_cast<uint32_t>(list)); });
            });
}

bool CPrimitiveAccess::GetGenZarnDL()
{
    return InFrame("CPrimitiveAccess::GetGenZarnDL",
                   QStringLiteral("CPrimitiveAccess::GetGenZarnDL(this:%1)").arg(Pointer(this)), [this] {
                       bool generate = false;
                       WithPrimitive([&](CProxyBasedPrimitive& p) { generate = p.GetGenZarnDL(); });
                       return generate;
                   });
}

void CPrimitiveAccess::SetGenZarnDL(int32_t generate)
{
    InFrame("CPrimitiveAccess::SetGenZarnDL",
            QStringLiteral("CPrimitiveAccess::SetGenZarnDL(this:%1,genDL=%2)").arg(Pointer(this)).arg(generate), [&] {
                WithPrimitive([&](CProxyBasedPrimitive& p) { p.SetGenZarnDL(generate != 0); });
            });
}

std::optional<CPrimitiveAccess::TransformValues> CPrimitiveAccess::TransformValuesOf(const orvia::Variant& objData)
{
    orvia::Variant value;
    if (objData.CopyDeref(&value) < 0 || !value.IsArray()) {
        throw orvia::CDispatchException(orvia::DISP_E_TYPEMISMATCH, QStringLiteral("Transform takes an array"));
    }
    const std::vector<orvia::Variant>& elements = value.Array();
    if (value.Dimensions() != 1 || elements.size() > kMaxTransformValues) {
        return std::nullopt;
    }
    TransformValues values{};
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!IsNumberKind(elements[i].Type()) || elements[i].ChangeTypeToR8(&values[i]) < 0) {
            return std::nullopt;
        }
    }
    return values;
}

void CPrimitiveAccess::Transform(const orvia::Variant& objData, int32_t frame, int32_t field)
{
    QString data;
    if (objData.ChangeTypeToString(&data) < 0) {
        data = QStringLiteral("<array>");
    }
    InFrame("CPrimitiveAccess::Transform",
            QStringLiteral("CPrimitiveAccess::Transform(this:%1,objData=\"%2\",frame=%3,field=%4)")
                .arg(Pointer(this), data)
                .arg(frame)
                .arg(field),
            [&] {
                const std::optional<TransformValues> values = TransformValuesOf(objData);
                if (!values) {
                    CLogger::Instance().Log(kErrorLevel, "Main",
                                            "Rejecting AnimationState provided by plugin in Transform");
                }
                WithPrimitive([&](CProxyBasedPrimitive& p) {
                    CNode* node = p.GetOwnerNode();
                    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
                    if (state && values) {
                        for (size_t id = 0; id < kMaxTransformValues; ++id) {
                            state->SetAttribute(static_cast<int32_t>(id), (*values)[id]);
                        }
                    }
                    p.Transform(state, frame, field, true, true, true, true);
                });
            });
}

orvia::CDispatchObject* CPrimitiveAccess::GetNode()
{
    return InFrame("CPrimitiveAccess::GetNode", QStringLiteral("CPrimitiveAccess::GetNode(this:%1)").arg(Pointer(this)),
                   [this]() -> orvia::CDispatchObject* {
                       orvia::CDispatchObject* proxy = nullptr;
                       const char* failure = "Invalid Node";
                       WithPrimitive([&](CProxyBasedPrimitive& p) {
                           CNode* node = p.GetOwnerNode();
                           if (!node) {
                               return;
                           }
                           if (!node->GetScene()) {
                               failure = "Invalid Scene Graph";
                               return;
                           }
                           failure = "Invalid Item Proxy";
                           proxy = dynamic_cast<orvia::CDispatchObject*>(node->GetProxy(false));
                       });
                       if (!proxy) {
                           CLogger::Instance().Log(kErrorLevel, kChannel, "CPrimitiveAccess::GetNode(this:%p) failed: %s",
                                                   static_cast<void*>(this), failure);
                           return nullptr;
                       }
                       CLogger::Instance().Log(1, kChannel,
                                               "CPrimitiveAccess::GetNode(this:%p) returning dispatch for proxy %p",
                                               static_cast<void*>(this), static_cast<void*>(proxy));
                       // The client owns the reference it is handed.
                       proxy->AddRef();
                       return proxy;
                   });
}

int32_t CPrimitiveAccess::GetFB()
{
    return InFrame("CPrimitiveAccess::GetFB", QStringLiteral("CPrimitiveAccess::GetFB(this:%1)").arg(Pointer(this)),
                   [this] {
                       int32_t number = -1;
                       WithPrimitive([&](CProxyBasedPrimitive& p) {
                           const CSceneGraph* scene = p.GetSceneGraph();
                           const orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
                           number = output ? output->GetNumber() : -1;
                       });
                       return number;
                   });
}

QString CPrimitiveAccess::GetObjectName()
{
    return InFrame("CPrimitiveAccess::GetObjectName",
                   QStringLiteral("CPrimitiveAccess::GetObjectName(this:%1)").arg(Pointer(this)), [this] {
                       QString name;
                       WithPrimitive([&](CProxyBasedPrimitive& p) { name = p.GetKindName(); });
                       return name;
                   });
}

int32_t CPrimitiveAccess::GetSceneIndex()
{
    return InFrame("CPrimitiveAccess::GetSceneIndex",
                   QStringLiteral("CPrimitiveAccess::GetSceneIndex(this:%1)").arg(Pointer(this)), [this] {
                       int32_t index = -1;
                       WithPrimitive([&](CProxyBasedPrimitive& p) {
                           const CSceneGraph* scene = p.GetSceneGraph();
                           const auto* elements =
                               scene ? dynamic_cast<const CSceneElements*>(scene->GetSceneElementsCanvas()) : nullptr;
                           index = elements ? elements->GetSerialNumber() : -1;
                       });
                       return index;
                   });
}

void CPrimitiveAccess::SetExtents(const float extents[6])
{
    WithPrimitive([&](CProxyBasedPrimitive& p) { p.SetExtents(extents); });
}

QString CPrimitiveAccess::PropertyGuid(bool refresh)
{
    QString guid;
    QString kind;
    const bool alive = WithPrimitive([&](CProxyBasedPrimitive& p) {
        guid = p.GetPropertyKey(true, refresh);
        kind = p.GetKindName();
    });
    if (CLogger::Instance().IsEnabled()) {
        CLogger::Instance().Log(alive ? 1 : 3, "Plugin", "UniqueID %s %s for element %s", guid.toUtf8().constData(),
                                alive ? "returned" : "not avail", kind.toUtf8().constData());
    }
    return guid;
}

QString CPrimitiveAccess::GetUniqueID()
{
    return InFrame("CPrimitiveAccess::GetUniqueID",
                   QStringLiteral("CPrimitiveAccess::GetUniqueID(this:%1)").arg(Pointer(this)),
                   [this] { return PropertyGuid(false); });
}

QString CPrimitiveAccess::GetRefreshID()
{
    return InFrame("CPrimitiveAccess::GetRefreshID",
                   QStringLiteral("CPrimitiveAccess::GetRefreshID(this:%1)").arg(Pointer(this)),
                   [this] { return PropertyGuid(true); });
}
