#include "scene/node/Node.h"

#include "scene/ports/ObjectEffectHooks.h"

#include "scene/ports/MacroRecording.h"

#include "core/strings/StringConversions.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/ApplyingMark.h"
#include "scene/node/StateRequest.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/ImportedNodeLinks.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString kEffectIn = QStringLiteral("Effect In");
const QString kEffectOut = QStringLiteral("Effect Out");
const QString kDefault = QStringLiteral("Default");

// Longest parent chain followed by the name walks (guards against a cycle).
constexpr int kMaxDepth = 1024;

// Play-state bits that ask for whole frames instead of fields.
constexpr uint32_t kWholeFrameBits = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12);

bool LoggingOn()
{
    return CLogger::Instance().IsEnabled();
}

std::string NameOf(const CNode* node)
{
    return node ? node->GetName() : std::string("(null)");
}

// A GUID in registry format: braces, upper-case hexadecimal digits and hyphens.
std::string NewGuidLabel()
{
    return CNode::NewLabel();
}

template <class Fn>
void DestructorStep(const CNode* node, const char* step, Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        char line[160];
        std::snprintf(line, sizeof line, "CNode::~CNode(%p) %s caught exception", static_cast<const void*>(node), step);
        orvia::LogCaughtSceneException("Main", line);
    }
}

} // namespace

// What an evaluation needs to know of the output and the drawing thread.
struct CNode::EvaluationContext
{
    // Field 1 is the earlier field of the output.
    bool fieldOneFirst = false;
    // The drawing thread draws into a pbuffer now.
    bool offScreen = false;
    // The node is edited, not played.
    bool editing = true;
    bool useQuaternions = false;
};

CNode::CNode(CPrimitive* primitive, CSceneGraph* scene, bool createDefaultTransformation)
    : m_states(this), m_liveness(orvia::LivenessToken::Make())
{
    if (createDefaultTransformation) {
        const QString setName = scene ? scene->GetTransformSetName() : TransformSetName();
        const QString name = scene ? scene->GetActiveTransformName() : setName;
        auto* transformation = new CTransformation(name, this);
        if (name != setName && name != kEffectIn && name != kEffectOut) {
            transformation->SetHoldLast(true);
        }
        m_transformations.Put(name, transformation);
        m_transformations.SetActive(transformation);
        m_label = NewGuidLabel();
    }
    if (primitive) {
        m_primitive = primitive;
        primitive->SetOwnerNode(this);
    }
}

CNode::~CNode()
{
    if (LoggingOn()) {
        CLogger::Instance().Log(1, "Noderefs", "CNode::~CNode called for %s with Refcount %d\n", GetName().c_str(),
                                GetRefCount());
    }
    DestructorStep(this, "proxies", [this] { DetachProxies(); });
    DestructorStep(this, "node vector", [this] {
        if (m_scene) {
            m_scene->RemoveFromNodeVector(this);
        }
    });
    DestructorStep(this, "children", [this] { RemoveAllChildren(); });
    DestructorStep(this, "primitive", [this] {
        CPrimitive* primitive = m_primitive;
        m_primitive = nullptr;
        delete primitive;
    });
    DestructorStep(this, "transformations", [this] { EmptyTransformMap(); });
    DestructorStep(this, "proxy", [this] {
        orvia::IAutomationProxy* proxy = m_proxy;
        m_proxy = nullptr;
        if (proxy) {
            proxy->Release();
        }
    });
}

void CNode::DetachProxies()
{
    m_liveness->Detach();
}

void CNode::RemoveAllChildren()
{
    CNode* child = GetNextChild(nullptr);
    while (child) {
        const bool lent = !child->GetScene() && m_scene;
        if (lent) {
            child->SetScene(m_scene);
        }
        const int32_t before = child->GetRefCount();
        if (!RemoveChild(child)) {
            child = GetNextChild(child);
            continue;
        }
        if (lent && before >= 2) {
            // The child lives on elsewhere: it leaves this scene again.
            m_scene->RemoveFromNodeVector(child);
            child->SetScene(nullptr);
        }
        child = GetNextChild(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Virtual operations

void CNode::SetTag(const std::string& tag)
{
    m_tag = tag;
}

std::string CNode::GetTag() const
{
    return m_tag;
}

bool CNode::CopyAnimationFrom(CNode* source)
{
    if (!source) {
        return false;
    }
    const QString name = source->GetTransformationName();
    if (name.isEmpty()) {
        return false;
    }
    const bool takesOver = !m_primitive || m_primitive->CanTakeAnimationFrom(source);
    const bool activated = SetActiveTransformation(name);
    if (!takesOver || !activated) {
        return false;
    }
    CopyTransformationFrom(source);
    m_armState = 0;
    if (m_primitive) {
        m_primitive->TakeOverFrom(source->GetPrimitive());
    }
    return true;
}

bool CNode::GetHoldFirstFrame() const
{
    const CTransformation* transformation = GetActiveTransformation();
    return CanHoldFrames() && transformation && transformation->GetHoldFirst();
}

int32_t CNode::GetNextKeyFrame(int32_t frame) const
{
    const CTransformation* transformation = GetActiveTransformation();
    if (!transformation) {
        return -1;
    }
    const int32_t start = transformation->GetStart();
    const int32_t next = transformation->GetNextKeyFrameAny(frame - start);
    return next < 0 ? -1 : start + next;
}

int32_t CNode::GetPrevKeyFrame(int32_t frame) const
{
    const CTransformation* transformation = GetActiveTransformation();
    if (!transformation) {
        return -1;
    }
    const int32_t start = transformation->GetStart();
    const int32_t previous = transformation->GetPrevKeyFrameAny(frame - start);
    return previous < 0 ? -1 : start + previous;
}

// ---------------------------------------------------------------------------
// Lifetime

int32_t CNode::AddRef(const char* where)
{
    const int32_t count = m_refCount.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (LoggingOn()) {
        CLogger::Instance().Log(1, "Noderefs", "Node: %p (%s) AddRef(%d) in %s\n", static_cast<void*>(this),
                                GetName().c_str(), count, where ? where : "CNode::AddRef");
    }
    return count;
}

int32_t CNode::Release(const char* where)
{
    try {
        if (LoggingOn()) {
            CLogger::Instance().Log(1, "Noderefs", "Node: %p (%s) Release(%d) in %s\n", static_cast<void*>(this),
                                    GetName().c_str(), GetRefCount(), where ? where : "CNode::Release");
        }
        const int32_t remaining = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining > 0) {
            return remaining;
        }
        if (m_scene) {
            m_scene->RemoveFromLabelMap(this);
        }
        if (LoggingOn()) {
            CLogger::Instance().Log(1, "Noderefs", "Node: %p (%s) Deleting in CNode::Release()\n",
                                    static_cast<void*>(this), GetName().c_str());
        }
        delete this;
        return 0;
    } catch (...) {
        char line[96];
        std::snprintf(line, sizeof line, "CNode::Release(%p) caught exception.", static_cast<void*>(this));
        orvia::LogCaughtSceneException("Main", line);
        return 0;
    }
}

CPrimitive* CNode::SetPrimitive(CPrimitive* primitive)
{
    CPrimitive* previous = m_primitive;
    if (previous) {
        previous->Lock();
    }
    if (primitive) {
        primitive->Lock();
    }
    m_primitive = primitive;
    if (primitive) {
        primitive->SetOwnerNode(this);
    }
    if (previous && previous->IsAnimated()) {
        m_static.store(false);
    }
    if (primitive) {
        primitive->Unlock();
    }
    if (previous) {
        // The caller owns it now; it no longer points back at this node.
        previous->SetOwnerNode(nullptr);
        previous->Unlock();
    }
    return previous;
}

orvia::IAutomationProxy* CNode::GetProxy(bool temporary)
{
    orvia::INodeProxyFactory* factory = orvia::Service<orvia::INodeProxyFactory>();
    if (!factory) {
        return nullptr;
    }
    if (temporary) {
        return factory->CreateNodeProxy(*this);
    }
    if (!m_proxy) {
        m_proxy = factory->CreateNodeProxy(*this);
    }
    return m_proxy;
}

// ---------------------------------------------------------------------------
// Structure

bool CNode::AddChild(CNode* child)
{
    if (!child || child == this) {
        return false;
    }
    // A node may not become a child of its own descendant: the tree would
    // close into a loop that every walk of it follows forever.
    for (const CNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == child) {
            return false;
        }
    }
    bool placeholder = false;
    {
        ScopedReadLock guard(m_children);
        if (!guard) {
            return false;
        }
        const int32_t id = child->GetId();
        if (m_children.HasId(id)) {
            CNode* held = m_children.Find(id);
            if (held == child) {
                return true;
            }
            if (held) {
                return false;
            }
            placeholder = true;
        }
    }
    child->AddRef("CNode::AddChild");
    CNode* oldParent = child->GetParent();
    if (oldParent && oldParent != this) {
        oldParent->RemoveChild(child);
    }
    child->SetParent(this);
    if (m_primitive) {
        m_primitive->OnChildNodeAdded(child);
        if (m_primitive->IsMaskedOnLayer(-1) && child->GetPrimitive()) {
            CPrimitive* childPrimitive = child->GetPrimitive();
            childPrimitive->SetRenderLayerBits(
                static_cast<uint8_t>(m_primitive->GetRenderLayerBits() | childPrimitive->GetRenderLayerBits()));
        }
    }
    bool inserted = false;
    {
        ScopedWriteLock guard(m_children);
        if (guard) {
            inserted = placeholder ? m_children.FillPlaceholder(child->GetId(), child)
                                   : m_children.Insert(child->GetId(), child);
        }
    }
    if (!inserted) {
        // Another node took the id meanwhile (or the map could not be locked):
        // undo what was done for this one.
        child->m_parent = nullptr;
        if (child->GetScene()) {
            child->GetScene()->AddToNodeVector(child);
        }
        child->Release("CNode::AddChild");
        return false;
    }
    // An imported scene's tree follows the link of a node bound to it.
    const auto bound = [](const CNode* node) {
        const CTransformation* active = node->GetActiveTransformation();
        return active && active->GetImportedAnimation();
    };
    if (bound(this) || bound(child)) {
        if (orvia::IImportedNodeLinks* links = orvia::Service<orvia::IImportedNodeLinks>()) {
            links->NodeLinked(this, child);
        }
    }
    return !placeholder;
}

bool CNode::RemoveChild(CNode* child)
{
    if (!child) {
        return false;
    }
    bool found = false;
    {
        ScopedWriteLock guard(m_children);
        if (!guard) {
            return false;
        }
        int32_t id = 0;
        found = m_children.KeyOf(child, &id);
        if (child->m_parent == this) {
            child->m_parent = nullptr;
            if (child->GetScene()) {
                child->GetScene()->AddToNodeVector(child);
            }
        }
        if (found) {
            if (m_primitive) {
                m_primitive->OnChildNodeRemoved(child);
            }
            m_children.Erase(id);
        }
    }
    // The map's reference goes after its lock: a child that dies here takes
    // its own children's locks.
    if (found) {
        child->Release("CNode::RemoveChild");
    }
    return found;
}

void CNode::SetParent(CNode* parent)
{
    m_parent = parent;
    if (!m_scene) {
        return;
    }
    if (!parent || parent == this) {
        m_scene->AddToNodeVector(this);
    } else {
        m_scene->RemoveFromNodeVector(this);
    }
}

CNode* CNode::GetParent() const
{
    return m_parent == this ? nullptr : m_parent;
}

int32_t CNode::GetChildCount() const
{
    ScopedReadLock guard(m_children);
    return guard ? static_cast<int32_t>(m_children.Size()) : 0;
}

CNode* CNode::GetNextChild(const CNode* child) const
{
    ScopedReadLock guard(m_children);
    return guard ? m_children.Next(child) : nullptr;
}

CNode* CNode::GetPrevChild(const CNode* child) const
{
    ScopedReadLock guard(m_children);
    return guard ? m_children.Prev(child) : nullptr;
}

int32_t CNode::GetNextChildId(int32_t id) const
{
    ScopedReadLock guard(m_children);
    if (!guard || m_children.Empty()) {
        return -1;
    }
    return id == -1 ? m_children.GetEntries().begin()->first : m_children.NextId(id);
}

int32_t CNode::EnumChildren(ChildCallback callback, void* argument) const
{
    if (!callback) {
        return orvia::E_INVALIDARG;
    }
    ScopedReadLock guard(m_children);
    if (!guard) {
        return orvia::E_POINTER;
    }
    for (const auto& [id, child] : m_children.GetEntries()) {
        const int32_t result = callback(child, argument);
        if (result < 0) {
            return result;
        }
    }
    return 0;
}

void CNode::CollectChildIds(std::vector<int32_t>& ids, bool onlyUnresolved) const
{
    ScopedReadLock guard(m_children);
    if (!guard) {
        return;
    }
    for (const auto& [id, child] : m_children.GetEntries()) {
        if (!onlyUnresolved || !child) {
            ids.push_back(id);
        }
    }
}

bool CNode::AddChildPlaceholder(int32_t id)
{
    ScopedWriteLock guard(m_children);
    return guard && m_children.Insert(id, nullptr);
}

int32_t CNode::PurgeUnresolvedChildren()
{
    ScopedWriteLock guard(m_children);
    if (!guard) {
        return 0;
    }
    std::vector<int32_t> unresolved;
    for (const auto& [id, child] : m_children.GetEntries()) {
        if (!child) {
            unresolved.push_back(id);
        }
    }
    for (int32_t id : unresolved) {
        m_children.Erase(id);
    }
    return static_cast<int32_t>(unresolved.size());
}

int32_t CNode::PurgeStaleChildren()
{
    std::vector<CNode*> stale;
    int32_t removed = 0;
    {
        ScopedWriteLock guard(m_children);
        if (!guard) {
            return 0;
        }
        std::vector<int32_t> ids;
        for (const auto& [id, child] : m_children.GetEntries()) {
            if (!child || child->GetParent() != this) {
                ids.push_back(id);
                if (child) {
                    stale.push_back(child);
                }
            }
        }
        for (int32_t id : ids) {
            m_children.Erase(id);
        }
        removed = static_cast<int32_t>(ids.size());
    }
    // Each entry held a reference.
    for (CNode* child : stale) {
        child->Release("CNode::PurgeStaleChildren");
    }
    return removed;
}

int32_t CNode::RemoveChildEntry(int32_t id)
{
    CNode* child = nullptr;
    int32_t next = -1;
    {
        ScopedWriteLock guard(m_children);
        if (!guard || !m_children.HasId(id)) {
            return -1;
        }
        child = m_children.Find(id);
        next = m_children.NextId(id);
        m_children.Erase(id);
    }
    if (child) {
        if (child->m_parent == this) {
            child->SetParent(nullptr);
        }
        child->Release("CNode::RemoveChildEntry");
    }
    return next == -1 ? -2 : next;
}

CNode* CNode::GetNextSibling() const
{
    if (const CNode* parent = GetParent()) {
        return parent->GetNextChild(this);
    }
    return m_scene ? m_scene->GetNextRootNode(this) : nullptr;
}

CNode* CNode::GetPrevSibling() const
{
    if (const CNode* parent = GetParent()) {
        return parent->GetPrevChild(this);
    }
    return m_scene ? m_scene->GetPrevRootNode(this) : nullptr;
}

void CNode::SetId(int32_t id)
{
    CNode* parent = GetParent();
    if (!parent) {
        m_id.store(id);
        return;
    }
    CNode* displaced = nullptr;
    {
        ScopedWriteLock guard(parent->m_children);
        if (!guard) {
            return; // the parent's map cannot be changed: the id stays as it was
        }
        int32_t oldKey = 0;
        const bool held = parent->m_children.KeyOf(this, &oldKey);
        if (held) {
            LogChildRef(this, "Release", GetRefCount(), "CNode::Id");
            parent->m_children.Erase(oldKey);
        }
        if (parent->m_children.HasId(id)) {
            displaced = parent->m_children.Find(id);
            if (displaced) {
                LogChildRef(displaced, "Release", displaced->GetRefCount(), "CNode::Id");
                if (displaced->m_parent == parent) {
                    displaced->m_parent = nullptr;
                }
            }
            parent->m_children.Erase(id);
        }
        // The entry keeps the one reference it held; a node that had no entry gets one.
        if (!held) {
            m_refCount.fetch_add(1);
        }
        LogChildRef(this, "AddRef", GetRefCount(), "CNode::Id");
        parent->m_children.Insert(id, this);
        m_id.store(id);
    }
    if (displaced) {
        displaced->Release("CNode::Id");
    }
}

void CNode::LogChildRef(const CNode* child, const char* what, int32_t count, const char* where) const
{
    if (LoggingOn()) {
        CLogger::Instance().Log(1, "Noderefs", "Node: %p (%s) %s(%d) in %s\n", static_cast<const void*>(child),
                                NameOf(child).c_str(), what, count, where);
    }
}

// ---------------------------------------------------------------------------
// Names, label, tag

void CNode::SetName(const QString& name)
{
    if (name.isEmpty()) {
        return;
    }
    m_name = name.left(kMaxNameLength);
}

void CNode::SetNameA(const std::string& name)
{
    SetName(AnsiToWide(name));
}

QString CNode::GetNodeName() const
{
    return m_name;
}

std::string CNode::GetName() const
{
    return WideToAnsi(m_name);
}

QString CNode::GetFullName() const
{
    QString full = m_name;
    const CNode* parent = GetParent();
    for (int depth = 0; parent && depth < kMaxDepth; ++depth) {
        full = parent->m_name + QStringLiteral("->") + full;
        parent = parent->GetParent();
    }
    return full;
}

bool CNode::MatchesName(const QString& name) const
{
    if (m_name.compare(name, Qt::CaseInsensitive) == 0) {
        return true;
    }
    // The primitive's own object name (a text window's title, a model's
    // name), its property key (a GUID), then the node's path
    // ("Group 1->Title").
    if (m_primitive && !m_primitive->GetObjectName().isEmpty()
        && m_primitive->GetObjectName().compare(name, Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (m_primitive && !m_primitive->GetPropertyKey().isEmpty()
        && m_primitive->GetPropertyKey().compare(name, Qt::CaseInsensitive) == 0) {
        return true;
    }
    return GetFullName().compare(name, Qt::CaseInsensitive) == 0;
}

bool CNode::MatchesNameA(const std::string& name) const
{
    return MatchesName(AnsiToWide(name));
}

std::string CNode::GetDescription(bool usePrimitiveLabel) const
{
    if (usePrimitiveLabel && m_primitive && !m_primitive->IsEventPrimitive()) {
        return WideToAnsi(m_primitive->GetObjectName());
    }
    return m_label;
}

void CNode::SetRenderFlag(bool flag)
{
    m_renderFlag = flag;
    if (m_primitive) {
        m_primitive->TakeNodeRenderFlag(flag);
    }
}

// ---------------------------------------------------------------------------
// Transformations

QString CNode::TransformSetName() const
{
    if (m_scene) {
        return m_scene->GetTransformSetName();
    }
    orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>();
    CSceneGraph* current = document ? document->GetCurrentScene() : nullptr;
    return current ? current->GetTransformSetName() : kDefault;
}

CTransformation* CNode::FindTransformation(const QString& name) const
{
    return m_transformations.Find(name);
}

bool CNode::HasTransformation(const QString& name) const
{
    return !name.isEmpty() && FindTransformation(name);
}

bool CNode::GetNextTransformation(QString& name) const
{
    return m_transformations.NextName(name);
}

int32_t CNode::GetTransformationCount() const
{
    return static_cast<int32_t>(m_transformations.Count());
}

bool CNode::HasTransformationObject(const CTransformation* transformation) const
{
    return m_transformations.Contains(transformation);
}

bool CNode::AddTransformationObject(const QString& name, CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    transformation->SetOwner(this);
    CTransformation* displaced = m_transformations.Put(name, transformation);
    if (displaced && displaced != transformation && !m_transformations.Contains(displaced)) {
        // The map owned the object it held under the name.
        if (m_transformations.Active() == displaced) {
            m_transformations.SetActive(transformation);
        }
        m_states.Clear();
        delete displaced;
    }
    return true;
}

bool CNode::AddTransformationObject(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    AddTransformationObject(transformation->GetName(), transformation);
    if (!m_transformations.Active()) {
        m_transformations.SetActive(transformation);
    }
    return true;
}

void CNode::ChainTransformation(CTransformation& added)
{
    const QString name = added.GetName();
    const QString setName = TransformSetName();
    if (name == kEffectIn) {
        added.SetNextTransformationName(setName);
        return;
    }
    if (name == kEffectOut) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    CTransformation* set = m_transformations.Find(setName);
    if (set && set != &added && set->GetNextTransformationName().isEmpty()) {
        set->SetNextTransformationName(kEffectOut);
    }
}

bool CNode::AddTransformation(const QString& name, bool keepPreviousActive, const CAnimationState* initialState,
                              int32_t start)
{
    if (!m_scene || name.isEmpty()) {
        return false;
    }
    auto* transformation = new CTransformation(name, this);
    CTransformation* previous = GetActiveTransformation();
    if (previous && previous->GetImportedAnimation()) {
        transformation->SetImportedAnimation(previous->GetImportedAnimation());
    }
    m_transformations.SetActive(transformation);
    ChainTransformation(*transformation);
    AddTransformationObject(name, transformation);
    m_scene->GetTransformEvents().AddNode(name, this);
    if (start >= 0) {
        SetStartFrame(start, true);
    }
    AddInitialKeys(*transformation, initialState, start);
    if (keepPreviousActive) {
        if (m_primitive && m_primitive->GetTypeId() != orvia::ptype::Character3D) {
            SetKeyFrame(orvia::attr::Transparency, transformation->GetStart(), 100.0, -1, 1, transformation, false);
        }
        if (previous && m_transformations.Contains(previous)) {
            m_transformations.SetActive(previous);
        }
    }
    return true;
}

void CNode::AddInitialKeys(CTransformation& transformation, const CAnimationState* initialState, int32_t)
{
    if (!m_primitive) {
        return;
    }
    const int32_t start = transformation.GetStart();
    if (!initialState) {
        m_primitive->AddDefaultKeys();
        if (m_primitive->GetTypeId() == orvia::ptype::Group) {
            SetKeyFrame(orvia::attr::ZCenter, start, -2.0, -1, 1, &transformation, false);
        }
    } else {
        // The state is often this node's own cache, which each new key would
        // evaluate again from the new transformation: marked, it keeps its
        // values until the last key is written.
        const ApplyingMark mark(const_cast<CAnimationState&>(*initialState));
        for (int32_t id = initialState->GetNextAttribute(-1); id != -1; id = initialState->GetNextAttribute(id)) {
            if (id != orvia::attr::PlaybackEvent) {
                SetKeyFrame(id, start, initialState->GetAttribute(id, false), -1, 1, &transformation, false);
            }
        }
        m_primitive->OnInitialKeysWritten();
    }
    m_primitive->OnTimeline(0);
}

CTransformation* CNode::RemoveTransformation(const QString& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    CTransformation* removed = m_transformations.Take(name);
    if (removed && m_transformations.Active() == removed) {
        // The caller owns it now: the node must not keep it active.
        m_transformations.SetActive(nullptr);
        m_states.Clear();
    }
    return removed;
}

bool CNode::DeleteTransformation(const QString& name)
{
    CTransformation* removed = RemoveTransformation(name);
    if (!removed) {
        return false;
    }
    if (m_scene) {
        m_scene->GetTransformEvents().RemoveNode(name, this);
    }
    m_states.Clear();
    delete removed;
    if (!GetActiveTransformation()) {
        SetActiveTransformation(TransformSetName());
    }
    if (m_scene && m_scene->GetDocument()) {
        m_scene->GetDocument()->UpdateAllViews(orvia::ISceneDocument::kHintTransformDeleted, this);
    }
    return true;
}

bool CNode::RenameTransformation(const QString& oldName, const QString& newName)
{
    if (oldName == newName) {
        return true;
    }
    if (newName.isEmpty()) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    CTransformation* transformation = m_transformations.Take(oldName);
    if (!transformation) {
        return false;
    }
    transformation->SetName(newName);
    AddTransformationObject(newName, transformation);
    return true;
}

bool CNode::EmptyTransformMap()
{
    if (LoggingOn()) {
        CLogger::Instance().Log(1, "Noderefs", "EmptyTransformMap called for %s\n", GetName().c_str());
    }
    std::vector<QString> names;
    std::vector<CTransformation*> objects;
    {
        std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
        names = m_transformations.Names();
        objects = m_transformations.TakeAll();
        m_states.Clear();
    }
    for (CTransformation* transformation : objects) {
        delete transformation;
    }
    if (m_scene) {
        for (const QString& name : names) {
            m_scene->GetTransformEvents().RemoveNode(name, this);
        }
    }
    return true;
}

CTransformation* CNode::ReplaceActiveTransformation(CTransformation* transformation, bool copy)
{
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    CTransformation* previous = m_transformations.Active();
    m_states.Clear();
    if (!transformation) {
        m_transformations.SetActive(nullptr);
        return previous;
    }
    const QString name = previous ? previous->GetName() : transformation->GetName();
    CTransformation* replacement = copy ? new CTransformation(*transformation) : transformation;
    replacement->SetName(name);
    replacement->SetOwner(this);
    m_transformations.SetActive(replacement);
    // The previous one passes to the caller: it is not deleted here.
    m_transformations.Put(name, replacement);
    return previous;
}

CTransformation* CNode::GetTransformation()
{
    if (CTransformation* active = GetActiveTransformation()) {
        return active;
    }
    if (SetActiveTransformation(TransformSetName())) {
        return GetActiveTransformation();
    }
    if (LoggingOn()) {
        CLogger::Instance().Log(1, "Noderefs", "No Default Transformation found for node %s\n", GetName().c_str());
    }
    return nullptr;
}

QString CNode::GetTransformationName() const
{
    const CTransformation* active = GetActiveTransformation();
    return active ? active->GetName() : QString();
}

bool CNode::GetActiveTransformationName(QString& name) const
{
    const CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    name = active->GetName();
    return true;
}

int32_t CNode::GetStartFrame() const
{
    const CTransformation* active = GetActiveTransformation();
    return active ? active->GetStart() : 0;
}

int32_t CNode::GetEndFrame() const
{
    const CTransformation* active = GetActiveTransformation();
    return active ? active->GetEnd() : 0;
}

int32_t CNode::GetLength() const
{
    const CTransformation* active = GetActiveTransformation();
    return active ? active->GetLength() : 0;
}

bool CNode::IsFrameInRange(int32_t frame) const
{
    const CTransformation* active = GetActiveTransformation();
    return active && frame >= active->GetStart() && frame <= active->GetEnd();
}

bool CNode::SetActiveTransformation(const QString& name)
{
    CTransformation* transformation = FindTransformation(name);
    if (!transformation) {
        return false;
    }
    CTransformation* previous = GetActiveTransformation();
    if (LoggingOn()) {
        const std::string previousName = previous ? WideToAnsi(previous->GetName()) : std::string("NONE");
        CLogger::Instance().Log(1, "Noderefs", "SetActiveTransform for %s from %s to %s\n", GetName().c_str(),
                                previousName.c_str(), WideToAnsi(name).c_str());
    }
    transformation->ResetPlayState();
    if (previous && transformation->TakesOverCurrentFrame()) {
        transformation->SetCurrentFrame(previous->GetCurrentFrame());
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
        m_transformations.SetActive(transformation);
        if (!transformation->GetImportedAnimation() && previous && previous != transformation) {
            transformation->SetImportedAnimation(previous->GetImportedAnimation());
        }
    }
    if (m_primitive) {
        m_primitive->OnActiveTransformChanged();
    }
    InheritStartState(*transformation, previous);
    if (transformation == previous) {
        m_states.Invalidate();
    }
    m_armState = -1;
    m_activationWord = 0;
    return true;
}

void CNode::InheritStartState(CTransformation& transformation, const CTransformation* previous)
{
    const QString inheritNode = transformation.GetInheritNodeName();
    const bool enabled = (transformation.GetInheritFlags() & CTransformation::kInheritState) != 0;
    if (!m_scene || !enabled || !m_scene->IsRunning()) {
        return;
    }
    if (inheritNode.isEmpty()) {
        // The previous animation's last state, as the primary cache holds it.
        transformation.Inherit(previous ? previous->GetImportedAnimation() : nullptr, &m_states.Primary());
        return;
    }
    if (!transformation.GetInheritSceneName().isEmpty()) {
        // Other scenes are reached through the output, which this node cannot ask.
        if (s_diagnostics.load()) {
            CLogger::Instance().Log(3, "Scene", "\"%s\" did not find scene \"%s\" (%s) to inherit from",
                                    GetName().c_str(), WideToAnsi(transformation.GetInheritSceneName()).c_str(),
                                    transformation.GetInheritSceneKind() == CTransformation::kByDescription ? "desc"
                                                                                                          : "name");
        }
        return;
    }
    const std::string sourceName = WideToAnsi(inheritNode);
    CNode* source = transformation.GetInheritNodeKind() == CTransformation::kByTag
                        ? m_scene->FindNodeByTag(sourceName, nullptr)
                        : m_scene->FindNode(sourceName, nullptr);
    if (!source) {
        if (s_diagnostics.load()) {
            CLogger::Instance().Log(3, "Scene", "\"%s\" did not find node \"%s\" to inherit from", GetName().c_str(),
                                    sourceName.c_str());
        }
        return;
    }
    const CTransformation* sourceActive = source->GetActiveTransformation();
    if (transformation.TakesOverCurrentFrame() && sourceActive) {
        transformation.SetCurrentFrame(sourceActive->GetCurrentFrame());
    }
    if (s_diagnostics.load()) {
        CLogger::Instance().Log(1, "Scene", "\"%s\" inheriting from \"%s\" of %s", GetName().c_str(),
                                sourceName.c_str(), WideToAnsi(m_scene->GetMessageName()).c_str());
    }
    transformation.Inherit(sourceActive ? sourceActive->GetImportedAnimation() : nullptr, &source->m_states.Primary());
}

bool CNode::AdvanceTransformation()
{
    if (!m_scene || !m_scene->GetFrameBuffer()) {
        return false;
    }
    if (m_primitive && m_primitive->GetTypeId() == orvia::ptype::Template3D
        && !m_primitive->StopsVisibilityPropagation()) {
        EnumChildren(
            [](CNode* child, void*) -> int32_t {
                return child && !child->AdvanceTransformation() ? orvia::E_POINTER : 0;
            },
            nullptr);
    }
    if (!m_scene->IsRunning()) {
        return true;
    }
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    if (active->IsRunning()) {
        return true;
    }
    if (active->GetHoldLast()) {
        return false;
    }
    const QString next = active->GetNextTransformationName();
    if (next.isEmpty() || !SetActiveTransformation(next)) {
        return false;
    }
    // The chain goes on in time: the next transformation starts on the
    // frame after the one the ended transformation stood at.
    if (CTransformation* following = GetActiveTransformation(); following && following != active) {
        following->FollowOn(*active);
    }
    return true;
}

bool CNode::CopyTransformationFrom(CNode* source)
{
    CTransformation* active = GetActiveTransformation();
    const CTransformation* other = source ? source->GetActiveTransformation() : nullptr;
    if (!active || !other || other == active) {
        return false;
    }
    active->CopyFrom(*other);
    m_states.Invalidate();
    return true;
}

// ---------------------------------------------------------------------------
// Animation states

CNode::EvaluationContext CNode::MakeEvaluationContext() const
{
    EvaluationContext context;
    const orvia::ISceneOutput* output = m_scene ? m_scene->GetFrameBuffer() : nullptr;
    context.fieldOneFirst = output && output->IsFieldOneFirst();
    context.offScreen = orvia::CurrentContextType() == ContextTypePBuf;
    context.editing = !context.offScreen && (!m_scene || !m_scene->IsRunning());
    context.useQuaternions = m_scene && m_scene->UsesQuaternions();
    return context;
}

CAnimationState* CNode::GetAnimationState(int32_t frame, int32_t field, bool force)
{
    CTransformation* transformation = GetActiveTransformation();
    if (!transformation) {
        if (LoggingOn()) {
            CLogger::Instance().Log(3, "Scene", "GetAnimationState %s exiting @f%d - no active transform",
                                    GetName().c_str(), frame);
        }
        return nullptr;
    }
    const int32_t start = transformation->GetStart();
    if (frame < 0) {
        frame = start + transformation->ResolveFrame(frame);
    }

    orvia::StateRequest::Context context;
    context.primaryField = m_states.Primary().GetField();
    if (field != 0) {
        // Only a field request needs to know the output and the play state.
        const orvia::ISceneOutput* output = m_scene ? m_scene->GetFrameBuffer() : nullptr;
        const uint32_t playState = m_scene ? m_scene->GetPlayStateWord() : 0;
        const bool fieldPlay = output && output->IsFieldPlay() && !m_scene->IsAnimating();
        const bool playing = ((playState & 0x2u) && !(playState & 0x100u)) || (playState & 0x1u);
        context.fieldOneFirst = output && output->IsFieldOneFirst();
        context.keepFields = m_scene && playing && !fieldPlay;
        context.wholeFramesOnly = (playState & kWholeFrameBits) != 0;
    }
    const orvia::StateRequest::Timing timing{start, transformation->GetLength(), transformation->GetHoldFirst(),
                                             transformation->GetHoldLast()};
    const orvia::StateRequest::Result request = orvia::StateRequest::Resolve(frame, field, timing, context);
    if (request.stencilAdjusted && LoggingOn()) {
        CLogger::Instance().Log(3, "Scene", "GetAnimationState for \"%s\" @f%d adjusting stencil-interlaced fld to %d",
                                GetName().c_str(), frame, request.field);
    }
    if (request.outcome == orvia::StateRequest::Outcome::InvalidField) {
        if (LoggingOn()) {
            CLogger::Instance().Log(7, "Main", "GetAnimationState for \"%s\" @f%d exiting on invalid field %d",
                                    GetName().c_str(), frame, request.field);
        }
        return nullptr;
    }
    if (request.outcome != orvia::StateRequest::Outcome::Ok) {
        return nullptr;
    }
    const int32_t relative = request.frame - start;
    return m_states.Get(transformation, relative, request.field, force, [&](CAnimationState& state) {
        EvaluateAnimationState(relative, request.field, &state, transformation, true);
        return true;
    });
}

namespace {

// A node with a motion path in step with its position keys takes its
// position from the path's samples; evaluated by fields, a path built in
// field mode gives the field's own sample.
void NodeFollowMotionPath(const CPrimitive& primitive, const CTransformation& source, int32_t relativeFrame,
                          int32_t fieldPosition, bool fields, CAnimationState& state)
{
    const C3DMotionPath* path = primitive.GetMotionPath(false);
    if (!path || path->GetOwner() != &primitive || !path->IsInStepWith(source)) {
        return;
    }
    const int32_t laterField = fields ? fieldPosition - relativeFrame * 2 : 0;
    const std::optional<C3DMotionPath::Point> at = path->PositionAtFrame(source.GetStart() + relativeFrame, laterField);
    if (!at) {
        return;
    }
    state.SetAttribute(orvia::attr::XPosition, (*at)[0]);
    state.SetAttribute(orvia::attr::YPosition, (*at)[1]);
    state.SetAttribute(orvia::attr::ZPosition, (*at)[2]);
}

} // namespace

void CNode::EvaluateAnimationState(int32_t relativeFrame, int32_t field, CAnimationState* state,
                                   CTransformation* transformation, bool allowAutoFollow)
{
    CTransformation* active = GetActiveTransformation();
    CAnimationState* target = state;
    if (!target) {
        target = !transformation || transformation == active ? &m_states.Primary() : &m_states.Secondary();
    }
    if (target->IsApplying()) {
        return;
    }
    const CTransformation* source = transformation ? transformation : active;
    if (!source || !m_primitive) {
        return;
    }
    const EvaluationContext context = MakeEvaluationContext();
    if (field != 0 && context.offScreen && source->IsInterlaced()) {
        field = context.fieldOneFirst ? 1 : 2;
    }
    if (context.editing && source->GetAutoFollowKeysPending()) {
        // The keys auto-follow wrote at its frame for the last play are not
        // kept while editing: they go before this evaluation reads the tracks.
        auto* pending = const_cast<CTransformation*>(source);
        DeleteAutoFollowKeys(pending);
        pending->SetAutoFollowKeysPending(false);
    }
    const bool fields = field != 0;
    const int32_t position =
        fields ? CTransformation::FieldPosition(relativeFrame, field, context.fieldOneFirst) : relativeFrame;
    source->EvaluateTracks(*target, relativeFrame, field, position, fields, context.useQuaternions);
    NodeFollowMotionPath(*m_primitive, *source, relativeFrame, position, fields, *target);
    target->SetOwner(this);
    // A live relation places the node on its reference in every evaluation;
    // the guard keeps auto-follow's own evaluations of this node from coming back.
    const bool live = HasAutoFollow() && !m_autoFollowSettings->UpdatesOn(0);
    if (allowAutoFollow && live && !m_autoFollowGuard) {
        try {
            AutoFollow(relativeFrame, field, target, 0);
        } catch (...) {
            // A failing measurement leaves the evaluated state as it is.
        }
    }
}

CAnimationState* CNode::EvaluateFrame(CTransformation* transformation, int32_t frame, int32_t field)
{
    CTransformation* source = transformation ? transformation : GetActiveTransformation();
    if (!source) {
        return nullptr;
    }
    const int32_t start = source->GetStart();
    if (frame < 0) {
        frame = start + source->ResolveFrame(frame);
    }
    if (frame < start) {
        return nullptr;
    }
    if (frame > source->GetEnd()) {
        if (!source->GetHoldLast()) {
            return nullptr;
        }
        frame = source->GetEnd();
    }
    EvaluateAnimationState(frame - start, field, &m_states.Secondary(), source, true);
    return &m_states.Secondary();
}

CAnimationState* CNode::GetCurrentAnimationState()
{
    if (!m_primitive) {
        if (LoggingOn()) {
            CLogger::Instance().Log(3, "Scene", "GetAnimationState %s exiting - no primitive", GetName().c_str());
        }
        return nullptr;
    }
    const int32_t field = m_primitive->GetCurrentField();
    return GetAnimationState(m_primitive->GetCurrentFrame(), field);
}

bool CNode::GetAttributeAt(int32_t attribute, double* value, int32_t frame, int32_t field)
{
    CAnimationState* state = GetAnimationState(frame, field);
    if (!state || !value) {
        return false;
    }
    *value = state->GetAttribute(attribute, true);
    return true;
}

bool CNode::SetAttributeAt(int32_t attribute, double value, int32_t frame, int32_t field)
{
    CAnimationState* state = GetAnimationState(frame, field);
    return state && state->SetAttribute(attribute, value);
}

void CNode::RefreshStateCache(CTransformation* transformation)
{
    CTransformation* active = GetActiveTransformation();
    CTransformation* source = transformation ? transformation : active;
    if (!source || !m_primitive) {
        return;
    }
    const int32_t relative =
        std::clamp(m_primitive->GetCurrentFrame() - source->GetStart(), 0, std::max(0, source->GetLength() - 1));
    CAnimationState& target = source == active ? m_states.Primary() : m_states.Secondary();
    EvaluateAnimationState(relative, 0, &target, source, true);
}

void CNode::GetAnimatedAttributes(CTransformation* transformation)
{
    CTransformation* source = transformation ? transformation : GetActiveTransformation();
    if (!source) {
        return;
    }
    CAnimationState state(this);
    source->EvaluateTracks(state, 0, 0, 0, false, m_scene && m_scene->UsesQuaternions());
    std::vector<int32_t> ids;
    for (int32_t id = state.GetNextAttribute(-1); id != -1; id = state.GetNextAttribute(id)) {
        if (id != orvia::attr::AoE && id != orvia::attr::EffectPct) {
            ids.push_back(id);
        }
    }
    source->SetAttributeIds(std::move(ids));
}

bool CNode::UpdateStaticFlag()
{
    bool isStatic = true;
    if (const CTransformation* active = GetActiveTransformation()) {
        {
            std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
            isStatic = m_transformations.Count() < 2 && active->IsStatic();
        }
        if (isStatic && m_primitive
            && (m_primitive->IsAnimated() || m_primitive->HasLinkedAudio() || m_primitive->GetObjectTextureCount() != 0)) {
            isStatic = false;
        }
        if (isStatic && m_primitive) {
            // A text window whose text shows a playing movie or flipbook: the
            // window itself stays on its static text path.
            const auto* window = dynamic_cast<const orvia::ITextWindowSceneRole*>(m_primitive);
            if (window && window->PlaysEmbeddedMedia()) {
                isStatic = false;
            }
        }
        if (isStatic && m_autoFollowSettings) {
            // A follower is as static as its reference, unless the two follow each other.
            CNode* reference = ResolveAutoFollowTarget(*m_autoFollowSettings);
            const CAutoFollowSettings* back = reference ? reference->m_autoFollowSettings.get() : nullptr;
            if (reference && reference != this && !(back && reference->ResolveAutoFollowTarget(*back) == this)) {
                isStatic = UpdateStaticFlagFrom(*reference);
            }
        }
    }
    m_static.store(isStatic);
    return isStatic;
}

// ---------------------------------------------------------------------------
// Keys and timing

bool CNode::SetKeyFrame(int32_t attribute, int32_t frame, double value, int32_t interpolation, uint32_t flags,
                        CTransformation* transformation, bool extend)
{
    CTransformation* target = transformation ? transformation : GetActiveTransformation();
    if (!target || !m_transformations.Contains(target)) {
        return false;
    }
    if (!transformation && m_scene && !FindTransformation(m_scene->GetActiveTransformName())) {
        return false;
    }
    const int32_t relative = frame - target->GetStart();
    if (relative < 0) {
        return false;
    }
    if (relative > target->GetLength() - 1) {
        if (!extend || !target->Resize(static_cast<float>(relative), false, true)) {
            return false;
        }
    }
    if (m_primitive && !m_primitive->IsAttributeAvailable(attribute, nullptr)) {
        return attribute == orvia::attr::RGBADiffuse && m_primitive->SetSurfaceDouble(10, 0, 0, value);
    }
    if (relative != 0) {
        m_keysEstablished = true;
    }
    const bool set = target->SetKey(attribute, relative, value, interpolation, flags, !m_keysEstablished);
    if (!set) {
        return false;
    }
    if (m_primitive) {
        RefreshAnimationState(*target);
    }
    const CKeyTrack* track = target->GetKeyTrack(attribute);
    if (track && !track->IsConstant()) {
        m_static.store(false);
    }
    if (attribute == orvia::attr::AoE && m_primitive) {
        NotifySelectedEffect(value);
    }
    if (!transformation) {
        RecordKeyFrameEdit(attribute, frame, value, interpolation);
    }
    return true;
}

// An edit of the active transformation's keys goes to the macro being
// recorded, through the scene's own proxy (which writes it when the edit
// is over).
void CNode::RecordKeyFrameEdit(int32_t attribute, int32_t frame, double value, int32_t interpolation)
{
    if (!m_scene || !orvia::IsMacroRecording()) {
        return;
    }
    orvia::IAutomationProxy* proxy = m_scene->GetProxy();
    if (proxy && proxy->IsRecordingOn()) {
        proxy->RecordKeyFrame(GetNodeName(), attribute, frame, value, interpolation);
    }
}

void CNode::NotifySelectedEffect(double value)
{
    // An "AoE" key names an effect of the primitive's list by its 1-based
    // number, the value rounded; a number beyond the list names none.
    const auto number = static_cast<int32_t>(std::lround(value));
    if (orvia::IObjectEffect* effect = m_primitive->GetEffectAt1(number)) {
        effect->OnKeyFramesChanged(1);
    }
}

bool CNode::SetStartFrame(int32_t start, bool withChildren)
{
    if (start < 0) {
        if (m_primitive && m_primitive->IsAnimated()) {
            m_static.store(false);
        }
        return false;
    }
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t delta = start - active->GetStart();
    if (withChildren) {
        const QString name = GetTransformationName();
        for (CNode* child = GetNextChild(nullptr); child; child = GetNextChild(child)) {
            if (name.isEmpty() || !child->HasTransformation(name)) {
                continue;
            }
            const QString previous = child->GetTransformationName();
            if (previous != name) {
                child->SetActiveTransformation(name);
            }
            child->SetStartFrame(std::max(0, child->GetStartFrame() + delta), true);
            if (previous != name && !previous.isEmpty()) {
                child->SetActiveTransformation(previous);
            }
        }
    }
    if (!active->SetStart(start)) {
        return false;
    }
    if (RecordsMacroLines()) {
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ActiveObject.InTime %1\r\n").arg(start));
    }
    if (m_primitive && m_primitive->IsAnimated()) {
        m_static.store(false);
    }
    m_states.Invalidate();
    return true;
}

void CNode::SetHoldLastFrame(bool hold)
{
    if (CTransformation* active = GetActiveTransformation()) {
        active->SetHoldLast(hold);
    }
    SetHoldLastFrameChildren(hold);
    m_states.Invalidate();
}

bool CNode::CanHoldFrames() const
{
    return !m_primitive || m_primitive->CanHoldFrames();
}

bool CNode::GetHoldLastFrame() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && active->GetHoldLast();
}

// ---------------------------------------------------------------------------
// Attribute names and defaults

bool CNode::GetAttributeName(int32_t id, QString* name) const
{
    if (!name) {
        return false;
    }
    if (const char* shared = orvia::attr::SharedName(id)) {
        *name = QString::fromLatin1(shared);
        return true;
    }
    if (id < 0) {
        name->clear();
        return true;
    }
    if (!m_primitive) {
        return false;
    }
    if (m_primitive->GetAttributeName(id, name)) {
        return true;
    }
    *name = QStringLiteral("Attribute:%1").arg(id);
    return false;
}

double CNode::GetDefaultDepth() const
{
    if (GetChildCount() > 0 || !m_primitive) {
        return 0.0;
    }
    const int32_t mask = m_primitive->GetRenderPassMask();
    const int32_t type = m_primitive->GetTypeId();
    if (mask == orvia::ptype::kMaskCamera || mask == orvia::ptype::kMaskLight || type == orvia::ptype::Group
        || type == orvia::ptype::Template3D || type == orvia::ptype::AutoSpacingGroup) {
        return 0.0;
    }
    return -2.0;
}

bool CNode::GetAttributeDefault(int32_t attributeId, double& value) const
{
    return m_primitive && m_primitive->GetAttributeDefault(attributeId, &value);
}

void CNode::RefreshAnimationState(const CTransformation& transformation)
{
    if (!m_primitive) {
        return;
    }
    CTransformation* active = GetActiveTransformation();
    if (&transformation == active) {
        RefreshStateCache(active);
    }
    CAnimationState& secondary = m_states.Secondary();
    if (secondary.GetTransformation() == &transformation && secondary.GetRelativeFrame() >= 0
        && secondary.GetField() >= 0) {
        EvaluateAnimationState(secondary.GetRelativeFrame(), secondary.GetField(), &secondary,
                               const_cast<CTransformation*>(&transformation), true);
    }
}

std::string CNode::NewLabel()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}
