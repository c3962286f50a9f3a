#include "scene/primitive/ProxyBasedPrimitive.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/LivenessToken.h"
#include "scene/node/Node.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/PrimitiveAccess.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <exception>

namespace {

constexpr double kHidden = 100.0;
constexpr double kShown = 0.0;
constexpr int32_t kProxyStepInterpolation = 2;
// Level and channel of the forwarding lines.
constexpr int32_t kTraceLevel = 1;
constexpr int32_t kCaughtLevel = 15;
constexpr const char* kPluginChannel = "KOVA";

std::unique_ptr<CPrimitive> MakeProxyBased(int32_t, int32_t)
{
    return std::make_unique<CProxyBasedPrimitive>();
}

QString PtrText(const void* p)
{
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

void Trace(const QString& line)
{
    if (CLogger::Instance().IsEnabled()) {
        CLogger::Instance().LogToChannel(line.toStdString(), kPluginChannel, kTraceLevel);
    }
}

} // namespace

CProxyBasedPrimitive::CProxyBasedPrimitive() : m_liveness(orvia::LivenessToken::Make())
{
    SetTypeId(orvia::ptype::PluginSpecificObject);
}

CProxyBasedPrimitive::~CProxyBasedPrimitive()
{
    // The external object hears of the end while the primitive still
    // answers its calls; after that the access object answers for a dead one.
    Dispose();
    m_liveness->Detach();
}

void CProxyBasedPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::PluginSpecificObject, &MakeProxyBased);
}

QString CProxyBasedPrimitive::Describe() const
{
    const CNode* node = GetOwnerNode();
    return QStringLiteral(", Object \"%1\" (%2)").arg(node ? node->GetNodeName() : QString(), m_kindName);
}

void CProxyBasedPrimitive::ReportException(const char* operation) const
{
    const QString title = m_pluginTitle.isEmpty() ? QStringLiteral("Unknown") : m_pluginTitle;
    const QString text = QStringLiteral("%1 of %2 for %3 threw an exception")
                             .arg(QString::fromLatin1(operation), m_kindName, title);
    if (CLogger::Instance().IsEnabled()) {
        CLogger::Instance().LogToChannel(text.toStdString(), "Main", kCaughtLevel);
    }
}

template <class Result, class Call>
Result CProxyBasedPrimitive::Forward(const char* operation, const QString& line, Result fallback, Call&& call)
{
    Trace(line + Describe());
    try {
        return call();
    } catch (const CPrimHandler::CallFailed&) {
        ReportException(operation);
    } catch (const std::exception&) {
        ReportException(operation);
    }
    return fallback;
}

// ---------------------------------------------------------------------------
// Attaching

void CProxyBasedPrimitive::Attach(const QString& progId, const QString& kind)
{
    Trace(QStringLiteral("CProxyBasedPrimitive::Attach(this:%1,%2,%3)").arg(PtrText(this), progId, kind));
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    orvia::IPrimitivePlugin* plugin = host ? host->FindPluginByProgID(progId) : nullptr;
    if (!plugin) {
        return;
    }
    m_progId = progId;
    m_kindName = kind;
    m_pluginTitle = plugin->GetTitle();
    orvia::IAutomationRootFactory* roots = orvia::Service<orvia::IAutomationRootFactory>();
    orvia::CDispatchObject* root = roots ? roots->NewRootObject() : nullptr;
    auto* access = new CPrimitiveAccess(this);
    try {
        orvia::CDispatchObject* external = plugin->CustomPrimitive(kind, root, access);
        if (external) {
            m_handler.Attach(external);
        }
    } catch (const std::exception&) {
        ReportException("Attach");
    }
    UpdateProperties();
    // The program's own references go: the two objects live on only while
    // the external object keeps references of its own.
    access->Release();
    if (root) {
        root->Release();
    }
}

void CProxyBasedPrimitive::Dispose()
{
    Forward("Dispose", QStringLiteral("CProxyBasedPrimitive::Dispose(this:%1)").arg(PtrText(this)), false,
            [this] { return m_handler.Dispose(); });
}

// ---------------------------------------------------------------------------
// Forwarded calls

void CProxyBasedPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!state) {
        return;
    }
    const int32_t at = frame ? *frame : 0;
    Forward("Render",
            QStringLiteral("CProxyBasedPrimitive::Render(this:%1,pObjState=%2,lFrame=%3,iField=%4)")
                .arg(PtrText(this), PtrText(state))
                .arg(at)
                .arg(field),
            false, [&] { return m_handler.Render(*state, at, field); });
}

void CProxyBasedPrimitive::Enable(int32_t)
{
    EnableWithState(nullptr);
}

void CProxyBasedPrimitive::EnableWithState(CAnimationState* state)
{
    m_enabled = true;
    if (!state) {
        return;
    }
    Forward("Enable",
            QStringLiteral("CProxyBasedPrimitive::Enable(this:%1,pObjState=%2)").arg(PtrText(this), PtrText(state)),
            false, [&] { return m_handler.Enable(*state); });
}

void CProxyBasedPrimitive::Disable()
{
    if (m_forwardDisable && m_enabled) {
        Forward("Disable", QStringLiteral("CProxyBasedPrimitive::Disable(this:%1)").arg(PtrText(this)), orvia::E_FAIL,
                [this] { return m_handler.Disable(); });
    }
    m_enabled = false;
}

bool CProxyBasedPrimitive::Arm(int32_t frame)
{
    return Forward("Arm", QStringLiteral("CProxyBasedPrimitive::Arm(this:%1,lFrame=%2)").arg(PtrText(this)).arg(frame),
                   false, [&] { return m_handler.Arm(frame) >= 0; });
}

bool CProxyBasedPrimitive::Activate(int32_t frame)
{
    return Forward("Activate",
                   QStringLiteral("CProxyBasedPrimitive::Activate(this:%1,lFrame=%2)").arg(PtrText(this)).arg(frame),
                   false, [&] { return m_handler.Trigger(frame) >= 0; });
}

bool CProxyBasedPrimitive::Select()
{
    return Forward("Select", QStringLiteral("CProxyBasedPrimitive::Select(this:%1)").arg(PtrText(this)), false,
                   [this] { return m_handler.Activate(); });
}

void CProxyBasedPrimitive::OnTimeline(int32_t hint)
{
    // The external object decides for the children: the base walk is not run.
    Forward("OnTimeline",
            QStringLiteral("CProxyBasedPrimitive::OnTimeline(this:%1,iHint=%2)").arg(PtrText(this)).arg(hint), false,
            [&] { return m_handler.OnTimeline(hint); });
}

void CProxyBasedPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    if (!state) {
        return;
    }
    Forward("SetGLRenderState",
            QStringLiteral("CProxyBasedPrimitive::SetGLRenderState(this:%1,iState=%2,pObjState=%3)")
                .arg(PtrText(this))
                .arg(stateNumber)
                .arg(PtrText(state)),
            false, [&] { return m_handler.SetGLRenderState(stateNumber, state); });
}

void CProxyBasedPrimitive::TransformState(CAnimationState* state, int32_t frame, int32_t field)
{
    if (!state) {
        return;
    }
    Forward("Transform",
            QStringLiteral("CProxyBasedPrimitive::Transform(this:%1,pObjState=%2,lFrame=%3,iField=%4)")
                .arg(PtrText(this), PtrText(state))
                .arg(frame)
                .arg(field),
            false, [&] { return m_handler.Transform(*state, frame, field); });
}

int32_t CProxyBasedPrimitive::Update(int32_t region, int32_t source, int32_t operation, void* data)
{
    const QString text = data ? QString::fromUtf8(static_cast<const char*>(data)) : QString();
    return Forward("Update",
                   QStringLiteral("CProxyBasedPrimitive::Update(this:%1, region:%2, src:%3, op:%4, data:%5)")
                       .arg(PtrText(this))
                       .arg(region)
                       .arg(source)
                       .arg(operation)
                       .arg(PtrText(data)),
                   orvia::E_FAIL, [&] { return m_handler.Update(region, source, operation, text); });
}

void* CProxyBasedPrimitive::GetExternalDispatch()
{
    orvia::CDispatchObject* object = m_handler.GetObject();
    if (object) {
        object->AddRef();
    }
    return object;
}

// ---------------------------------------------------------------------------
// Visibility

bool CProxyBasedPrimitive::IsAttributeAvailable(int32_t id, const QString* name) const
{
    return id == orvia::attr::Transparency || CPrimitive::IsAttributeAvailable(id, name);
}

bool CProxyBasedPrimitive::IsHiddenIn(CTransformation* transformation) const
{
    const CKeyTrack* track = transformation ? transformation->GetKeyTrack(orvia::attr::Transparency) : nullptr;
    const KeyFrame* key = track ? track->FindKey(0) : nullptr;
    return key && key->value == kHidden;
}

void CProxyBasedPrimitive::SetVisible(bool visible, int32_t flags)
{
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation) {
        CPrimitive::SetVisible(visible, flags);
        return;
    }
    transformation->SetKey(orvia::attr::Transparency, 0, visible ? kShown : kHidden, kProxyStepInterpolation);
}

bool CProxyBasedPrimitive::IsVisible()
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return CPrimitive::IsVisible();
    }
    return !IsHiddenIn(node->GetActiveTransformation());
}

orvia::IPrimitivePlugin* CProxyBasedPrimitive::LoadedPlugin() const
{
    // Looked up at each call: the plug-in may be unloaded (at shutdown)
    // while its objects live on.
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    return host && !m_pluginTitle.isEmpty() ? host->FindPluginByProgID(m_progId) : nullptr;
}

bool CProxyBasedPrimitive::IsClip() const
{
    orvia::IPrimitivePlugin* plugin = LoadedPlugin();
    return plugin && plugin->HasClipDevice();
}

bool CProxyBasedPrimitive::GetClipData(void* record)
{
    if (!record || !IsClip()) {
        return false;
    }
    return orvia::Succeeded(LoadedPlugin()->GetClipData(*static_cast<CClipData*>(record)));
}

bool CProxyBasedPrimitive::SetClipData(const void* record)
{
    if (!record || !IsClip()) {
        return false;
    }
    return orvia::Succeeded(LoadedPlugin()->SetClipData(*static_cast<const CClipData*>(record)));
}

bool CProxyBasedPrimitive::ResetTransformationKeys(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    const bool hidden = IsHiddenIn(transformation);
    transformation->ClearKeys();
    transformation->SetKey(orvia::attr::Transparency, 0, hidden ? kHidden : kShown, kProxyStepInterpolation);
    return AddDefaultKeysTo(transformation);
}

// ---------------------------------------------------------------------------
// Properties

int32_t CProxyBasedPrimitive::PrimitiveTypeOfKind() const
{
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    const int32_t type = host ? host->LookupObjectType(m_kindName) : -1;
    return type >= 0 ? type : orvia::ptype::PluginSpecificObject;
}

CPropertyContainer* CProxyBasedPrimitive::GetPropertyContainer(int32_t index)
{
    orvia::IPropertyManager* manager = GetPropertyManager();
    if (!manager) {
        return nullptr;
    }
    if (GetPropertyKey().isEmpty()) {
        orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
        if (!host || !host->HasCustomPropertyDefinitions()) {
            return nullptr;
        }
        const QString key = manager->CreateContainer();
        if (key.isEmpty()) {
            return nullptr;
        }
        SetPropertyKey(key);
        host->AddMissingCustomProperties(*manager, key, PrimitiveTypeOfKind());
    }
    return manager->GetContainer(GetPropertyKey(), ContainerIndex(index));
}

int32_t CProxyBasedPrimitive::UpdateProperties()
{
    GetPropertyContainer(GetOwnPropertyIndex());
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    orvia::IPropertyManager* manager = GetPropertyManager();
    if (!host || !manager || !host->HasCustomPropertyDefinitions() || GetPropertyKey().isEmpty()) {
        return 0;
    }
    const int32_t type = PrimitiveTypeOfKind();
    const int32_t added = host->AddMissingCustomProperties(*manager, GetPropertyKey(), type);
    if (added > 0 && CLogger::Instance().IsEnabled()) {
        CLogger::Instance().Log(kTraceLevel, "Primitive Load", "Updated \"%s\" (primtype = %d) with %d new properties",
                                m_kindName.toUtf8().constData(), type, added);
    }
    return added;
}

// ---------------------------------------------------------------------------
// Record

void CProxyBasedPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << orvia::Utf16ToCp1252(m_progId) << orvia::Utf16ToCp1252(m_kindName);
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version != kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a plug-in object record of a version this program does not read"));
    }
    std::string progId;
    std::string kind;
    ar >> progId >> kind;
    // Kept even when the plug-in is missing, so that a save writes them back.
    m_progId = orvia::Cp1252ToUtf16(progId);
    m_kindName = orvia::Cp1252ToUtf16(kind);
    Attach(m_progId, m_kindName);
}
