#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"
#include "core/strings/StringConversions.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/graph/NodeReleaseQueue.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/safety/LivenessToken.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/OutputStatus.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/LightRole.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/ports/ParameterList.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <limits>

namespace {

namespace ptype = orvia::ptype;

const QString kDefaultName = QStringLiteral("Default");

std::atomic<uint64_t> g_nextSceneSerial{1};
std::atomic<int32_t> g_defaultRenderingMode{-1};

// The outputs the calling thread has bound, by scene serial.
struct OutputBinding
{
    uint64_t serial;
    orvia::ISceneOutput* output;
};
thread_local std::vector<OutputBinding> t_outputBindings;

int32_t TypeOf(const CNode& node)
{
    return node.GetPrimitive() ? node.GetPrimitive()->GetTypeId() : -1;
}

int32_t MaskOf(const CNode& node)
{
    return node.GetPrimitive() ? node.GetPrimitive()->GetRenderPassMask() : 0;
}

// The light index of a light primitive, -1 when it has none.
int32_t LightIndexOf(CPrimitive* primitive)
{
    auto* light = dynamic_cast<orvia::ILightRole*>(primitive);
    return light ? light->GetLightIndex() : -1;
}

orvia::ITextWindowSceneRole* TextWindowOf(CPrimitive* primitive)
{
    return dynamic_cast<orvia::ITextWindowSceneRole*>(primitive);
}

// The 3D template that owns a character or mesh node: the nearest ancestor
// of type 24.
CPrimitive* OwningTemplate(const CNode& node)
{
    CNode* owner = node.FindAncestorOfType(ptype::Template3D);
    return owner ? owner->GetPrimitive() : nullptr;
}

bool IsNamed(const QString* name)
{
    return name && !name->isEmpty() && *name != kDefaultName;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CSceneGraph::Data::Data(CSceneGraph& scene, orvia::ISceneDocument* document, uint64_t serial)
    : q(scene), m_document(document), m_liveness(orvia::LivenessToken::Make()), m_serial(serial)
{
}

CSceneGraph::Data::~Data() = default;

// With `createDefaultContent` the scene starts with its camera and lights.
CSceneGraph::CSceneGraph(bool createDefaultContent, orvia::ISceneDocument* document)
    : d(std::make_unique<Data>(*this, document, g_nextSceneSerial.fetch_add(1)))
{
    d->m_transformEvents = orvia::MakeTransformEvents(*this);
    d->m_transitionRules = orvia::MakeTransitionRules(*this);
    d->m_parameterList = Data::MakeParameterList();
    d->m_activeTransformName.Set(GetTransformSetName());
    if (createDefaultContent) {
        CreateDefaultContent();
    }
}

CSceneGraph::~CSceneGraph()
{
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    try {
        d->m_nodeVector.Clear();
        d->m_liveness->Detach();
        d->m_labels.Clear();
        Clear(kClearAll | kClearFlagged | kClearDestroying);
        SetProxy(nullptr);
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph destructor caught exception");
    }
    std::erase_if(t_outputBindings, [this](const OutputBinding& b) { return b.serial == d->m_serial; });
    d->ReleaseParameterList();
}

// The queue of nodes let go of that leave the scene on the
// user-interface thread (NodeReleaseQueue.h); made on first use. A clear
// of the whole scene drains it first.
CNodeReleaseQueue& CSceneGraph::GetNodeReleaseQueue()
{
    std::lock_guard<std::mutex> lock(d->m_releaseQueueLock);
    if (!d->m_releaseQueue) {
        d->m_releaseQueue = std::make_unique<CNodeReleaseQueue>(*this);
    }
    return *d->m_releaseQueue;
}

// ---------------------------------------------------------------------------
// Default content and defaults

// The rendering mode new scenes take (-1 "Default" at start).
void CSceneGraph::SetDefaultRenderingMode(int32_t mode)
{
    g_defaultRenderingMode.store(mode);
}

int32_t CSceneGraph::GetDefaultRenderingMode()
{
    return g_defaultRenderingMode.load();
}

// Adds the camera "Camera", the "Global Light" and "Light 1" (hidden,
// with default keys), as far as the primitive factory can make them,
// then applies the new-scene defaults.
void CSceneGraph::CreateDefaultContent()
{
    const bool empty = NodeCount() == 0;
    if (empty) {
        d->m_nextNodeId.store(0);
        d->m_meshCount.store(0);
    }
    // A reference is held around each addition, so that a node the scene
    // refuses is freed here and one it takes keeps only the scene's reference.
    const auto add = [this](CNode* node) {
        if (!node) {
            return false;
        }
        node->AddRef("CSceneGraph::CreateDefaultContent");
        const bool added = AddLink(node, nullptr, -1, true) >= 0;
        node->Release("CSceneGraph::CreateDefaultContent");
        return added;
    };
    if (std::unique_ptr<CPrimitive> camera = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(ptype::PerspectiveCamera)) {
        CPrimitive* primitive = camera.release();
        auto* node = new CNode(primitive, this, true);
        node->SetName(QStringLiteral("Camera"));
        if (add(node)) {
            primitive->AddDefaultKeys();
        }
    }
    add(GetOrCreateLight(0));
    CNode* light1 = GetOrCreateLight(1);
    if (add(light1) && light1->GetPrimitive()) {
        light1->GetPrimitive()->SetVisible(false, 1);
        light1->GetPrimitive()->AddDefaultKeys();
    }
    d->m_pristine.store(empty);
    ApplyNewSceneDefaults();
}

// Render version 1, the process-wide rendering mode, masking mode 4,
// two-pass blend mode 2, group priority, positive push-back and coplanar
// fix on, the version-and-build text.
void CSceneGraph::ApplyNewSceneDefaults()
{
    // The members first, then the settings that carry them in the message
    // (written only when the scene has its global light).
    d->SetRenderVersion(1);
    SetRenderingMode(GetDefaultRenderingMode());
    SetSceneSettingText(QStringLiteral("Masking Mode"), QStringLiteral("Orvia 8.1"));
    SetSceneSettingText(QStringLiteral("Legacy Mask"), QStringLiteral("Disabled"));
    d->m_maskingMode.store(4);
    SetTwoPassBlendMode(2, true);
    SetGroupPriority(true, true);
    d->SetPositivePushBack(true, true);
    SetCoplanarFix(true, true);
    d->SetUsePolygonOffset(GetOrderFlag(4), true);
    SetPreload(Data::s_defaultPreload.load());
    d->m_versionAndBuild = orvia::GetProgramVersionAndBuild();
    SetSceneSettingText(QStringLiteral("_VersionAndBuild"), d->m_versionAndBuild);
    StoreParameterList();
}

CNode* CSceneGraph::GetLightNode(uint32_t index) const
{
    return index > kMaxLightIndex ? nullptr : d->FindIn(d->m_lightSlots, static_cast<int32_t>(index));
}

// The light node of an index (made when missing, not added): "Global
// Light" for 0, "Light %d" for 1..7; null for 8 and up, when seven lights
// are present already, or when the factory cannot make the light.
CNode* CSceneGraph::GetOrCreateLight(uint32_t index)
{
    if (index > kMaxLightIndex) {
        return nullptr;
    }
    if (CNode* existing = GetLightNode(index)) {
        return existing;
    }
    if (index > 0 && GetLightCount() >= kMaxLightIndex) {
        return nullptr;
    }
    const int32_t type = index == 0 ? ptype::GlobalLight : ptype::PositionalLight;
    std::unique_ptr<CPrimitive> primitive =
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(type, static_cast<int32_t>(index));
    if (!primitive) {
        return nullptr;
    }
    CPrimitive* light = primitive.release();
    auto* node = new CNode(light, this, true);
    light->AddDefaultKeys();
    node->SetName(index == 0 ? QStringLiteral("Global Light") : QStringLiteral("Light %1").arg(index));
    return node;
}

// ---------------------------------------------------------------------------
// Registry helpers: one step under the registry's lock

CNode* CSceneGraph::Data::NextIn(const CNodeMap& map, const CNode* after) const
{
    ScopedReadLock guard(map);
    return guard ? map.Next(after) : nullptr;
}

CNode* CSceneGraph::Data::PrevIn(const CNodeMap& map, const CNode* before) const
{
    ScopedReadLock guard(map);
    return guard ? map.Prev(before) : nullptr;
}

CNode* CSceneGraph::Data::FindIn(const CNodeMap& map, int32_t id) const
{
    ScopedReadLock guard(map);
    return guard ? map.Find(id) : nullptr;
}

bool CSceneGraph::Data::HoldsIn(const CNodeMap& map, const CNode* node) const
{
    ScopedReadLock guard(map);
    return guard && map.Holds(node);
}

bool CSceneGraph::Data::InsertIn(CNodeMap& map, int32_t id, CNode* node)
{
    ScopedWriteLock guard(map);
    return guard && map.Insert(id, node);
}

bool CSceneGraph::Data::EraseNodeIn(CNodeMap& map, const CNode* node)
{
    ScopedWriteLock guard(map);
    return guard && map.EraseNode(node);
}

void CSceneGraph::Data::ClearMap(CNodeMap& map)
{
    ScopedWriteLock guard(map);
    if (guard) {
        map.Clear();
    }
}

CNode* CSceneGraph::Data::FindFirst(const std::function<bool(CNode&)>& visit, const CNode* after) const
{
    ScopedReadLock guard(m_nodes);
    if (!guard) {
        return nullptr;
    }
    if (after && !m_nodes.Holds(after)) {
        return nullptr;
    }
    for (CNode* node = m_nodes.Next(after); node; node = m_nodes.Next(node)) {
        if (visit(*node)) {
            return node;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Membership: AddLink

// The node's id in this scene, or -1 when it could not be added (no
// primitive, an id clash at insertion, a light slot already taken). A node
// already here keeps its id (and joins `parent` when given). A light
// refused for its slot is released again (deleted when no one else holds it).
int32_t CSceneGraph::AddLink(CNode* node, CNode* parent, int32_t id, bool registerTransforms)
{
    if (!node || !node->GetPrimitive() || parent == node) {
        return -1;
    }
    if (node->GetScene() == this && GetNodeById(node->GetId()) == node) {
        if (parent && node->GetParent() != parent) {
            parent->AddChild(node);
        }
        return node->GetId();
    }
    bool found = false;
    const int32_t newId = AllocateNodeId(node, id, &found);
    if (newId < 0 || found) {
        return newId;
    }
    node->SetScene(this);
    node->SetParent(parent);
    if (!d->InsertNewNode(node, newId)) {
        return -1;
    }
    node->InvalidateStateCaches();
    UpdateObjectTextureNode(node, false);
    CPrimitive* primitive = node->GetPrimitive();
    if (!d->RegisterByCategory(node, primitive)) {
        // The light's slot is taken: the node goes again, and the scene's
        // reference with it.
        d->EraseNodeIn(d->m_nodes, node);
        UpdateObjectTextureNode(node, true);
        if (CNode* holder = node->GetParent()) {
            holder->RemoveChild(node);
        }
        d->m_nodeVector.Remove(node);
        const bool survives = node->GetRefCount() > 1;
        if (survives) {
            node->SetScene(nullptr);
        }
        node->Release("CSceneGraph::AddLink");
        return -1;
    }
    if (Data::IsDrawnOnItsOwn(*node)) {
        d->InsertIn(d->m_renderSet, newId, node);
    }
    if (registerTransforms) {
        d->RegisterTransforms(node);
    }
    d->m_pristine.store(false);
    return newId;
}

// Gives the reference camera's node another camera (taken over), which
// becomes the reference; returns the camera it held, now the caller's.
// Null (nothing changed) when the node holds no reference camera of
// this scene or the scene lock cannot be had.
CPrimitive* CSceneGraph::ReplaceCamera(CNode* node, CPrimitive* camera)
{
    if (!node || !camera || node->GetScene() != this || !ContainsNode(node) || node->GetPrimitive() != d->m_camera.load()) {
        return nullptr;
    }
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    if (!guard) {
        return nullptr;
    }
    CPrimitive* previous = node->SetPrimitive(camera);
    camera->SetOwnerNode(node);
    d->m_camera.store(camera);
    // The output forgets the camera it tracks, which is about to go.
    if (orvia::ISceneOutput* output = GetDefaultFrameBuffer()) {
        output->ClearTrackedPrimitive();
    }
    return previous;
}

bool CSceneGraph::Data::InsertNewNode(CNode* node, int32_t id)
{
    bool inserted = false;
    {
        ScopedWriteLock guard(m_nodes);
        inserted = guard && m_nodes.Insert(id, node);
    }
    if (!inserted) {
        // Another thread took the id (or the map could not be locked).
        node->SetParent(nullptr);
        node->SetId(-1);
        m_nodeVector.Remove(node);
        node->SetScene(nullptr);
        return false;
    }
    const int32_t oldId = node->GetId();
    node->AddRef("CSceneGraph::AddLink");
    if (oldId >= 0 && oldId != id) {
        // A former orphan entry under the old id goes, with its reference.
        bool wasOrphan = false;
        {
            ScopedWriteLock guard(m_orphans);
            wasOrphan = guard && m_orphans.Find(oldId) == node && m_orphans.Erase(oldId);
        }
        if (wasOrphan) {
            node->Release("CSceneGraph::AddLink");
        }
    }
    node->SetId(id);
    return true;
}

bool CSceneGraph::Data::RegisterByCategory(CNode* node, CPrimitive* primitive)
{
    const int32_t type = primitive->GetTypeId();
    switch (primitive->GetRenderPassMask()) {
    case ptype::kMaskAnimatedElement:
        if (!m_document || !m_document->IsSerializing()) {
            q.AddOrphan(node);
            primitive->OnMadeOrphan();
        }
        break;
    case ptype::kMaskVisual:
        if (ptype::IsMeshOrCharacter(type)) {
            m_meshCount.fetch_add(1);
            if (CPrimitive* owner = OwningTemplate(*node)) {
                owner->OnChildNodeAdded(node);
            }
        } else if (type == ptype::CameraTarget) {
            LinkCameraTarget(primitive, node->GetNodeName());
        }
        break;
    case ptype::kMaskCamera:
        m_camera.store(primitive);
        primitive->SetOwnerNode(node);
        break;
    case ptype::kMaskLight: {
        auto* light = dynamic_cast<orvia::ILightRole*>(primitive);
        const int32_t index = light ? light->GetLightIndex() : -1;
        if (index < 0 || index > kMaxLightIndex) {
            break; // a light without a slot of its own
        }
        if (!AddLightSlot(index, node)) {
            return false;
        }
        if (index == 0) {
            m_globalLight.store(primitive);
        } else {
            int32_t count = m_lightCount.load();
            while (count < kMaxLightIndex && !m_lightCount.compare_exchange_weak(count, count + 1)) {
            }
            light->SetDetached(false);
        }
        break;
    }
    case ptype::kMaskTextWindow:
        m_textWindowCount.fetch_add(1);
        ApplyEmbeddedNodes(primitive, false);
        m_cachedClockCount.store(-1);
        break;
    case ptype::kMaskTimelineControl:
        primitive->SetOwnerNode(node);
        if (type == ptype::Loop) {
            m_loopNode.store(node);
        } else if (type == ptype::Pause) {
            m_pauseNode.store(node);
        } else if (type == ptype::Events) {
            m_eventsNode.store(node);
        }
        break;
    default:
        break;
    }
    return true;
}

void CSceneGraph::Data::DecrementTextWindowCount()
{
    int32_t count = m_textWindowCount.load();
    while (count > 0 && !m_textWindowCount.compare_exchange_weak(count, count - 1)) {
    }
}

bool CSceneGraph::Data::IsDrawnOnItsOwn(const CNode& node)
{
    // Characters of a template that draws them itself are not ordered.
    if (TypeOf(node) != ptype::Character3D) {
        return true;
    }
    const CPrimitive* owner = OwningTemplate(node);
    return !owner || owner->StopsVisibilityPropagation();
}

void CSceneGraph::Data::LinkCameraTarget(CPrimitive* target, const QString& name)
{
    auto* camera = dynamic_cast<orvia::ICameraRole*>(q.GetCamera());
    if (camera && camera->GetTargetMode() == 1 && camera->GetTargetName() == name) {
        camera->LinkTarget(target);
    }
}

void CSceneGraph::Data::UnlinkCameraTarget(CPrimitive* target)
{
    (void)target;
    if (auto* camera = dynamic_cast<orvia::ICameraRole*>(q.GetCamera())) {
        camera->LinkTarget(nullptr);
    }
}

void CSceneGraph::Data::ApplyEmbeddedNodes(CPrimitive* window, bool remove)
{
    orvia::ITextWindowSceneRole* role = TextWindowOf(window);
    if (!role) {
        return;
    }
    role->RefreshLinks();
    // The window's animated group, which the collection below forgets when
    // the window leaves.
    CNode* group = remove ? role->GetLinkedNode() : nullptr;
    CNodeList embedded;
    // Leaving, the window's effect nodes are handed back (mode 0 switches
    // its advanced text effects off); joining, the collection keeps the
    // window's own setting, so that a loaded window keeps its effects.
    role->CollectEmbeddedNodes(!remove && role->UsesAdvancedEffects() ? 1 : 0, embedded);
    if (role->HasEmbeddedNodes() && !embedded.Nodes().empty()) {
        q.ApplyNodeList(embedded, remove, false);
    }
    // The group of the window's characters goes with the window once empty.
    if (group && q.ContainsNode(group) && TypeOf(*group) == ptype::Group && group->GetChildCount() == 0) {
        q.RemoveNodeChecked(group, true, false);
    }
}

// Adds (AddLink under each node's present parent with its id; animated
// elements also as orphans, their loaded id in the second-id map) or
// removes (with children) the listed nodes. With `notify` the current
// canvas document records additions for undo and announces each node.
void CSceneGraph::ApplyNodeList(CNodeList& list, bool remove, bool notify)
{
    orvia::ISceneDocument* document = notify ? orvia::Service<orvia::ISceneDocument>() : nullptr;
    // The list holds no references: a copy keeps the walk steady while
    // nodes leave.
    const std::vector<CNode*> nodes(list.Nodes().begin(), list.Nodes().end());
    CNode* returned = nullptr;
    for (CNode* node : nodes) {
        if (!node) {
            continue;
        }
        if (remove) {
            if (document) {
                document->UpdateAllViews(orvia::ISceneDocument::kHintNodeRemoved, node);
            }
            returned = node == returned && returned ? RemoveNode(node, true, false) : RemoveNodeChecked(node, true, false);
            continue;
        }
        if (!node->GetPrimitive()) {
            continue;
        }
        if (!ContainsNode(node)) {
            if (document) {
                document->RecordNodeAdded(node);
            }
            node->AddRef("CSceneGraph::ApplyNodeList");
            const int32_t id = AddLink(node, node->GetParent(), node->GetId(), true);
            if (id >= 0 && document && !document->IsSerializing()) {
                document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
            }
            node->Release("CSceneGraph::ApplyNodeList");
            if (id < 0) {
                continue;
            }
        }
        if (MaskOf(*node) == ptype::kMaskAnimatedElement) {
            AddOrphan(node);
            if (node->GetLoadedId() != -1) {
                ScopedWriteLock guard(d->m_secondIds);
                if (guard) {
                    d->m_secondIds.Erase(node->GetLoadedId());
                    d->m_secondIds.Insert(node->GetLoadedId(), node);
                }
            }
        }
    }
}

void CSceneGraph::Data::RegisterTransforms(CNode* node)
{
    orvia::ITransformEvents& events = *m_transformEvents;
    QString name;
    while (node->GetNextTransformation(name)) {
        events.AddNode(name, node);
    }
    const QString setName = q.GetTransformSetName();
    if (node->GetTransformationName() != setName && events.HasEvent(setName) && !events.EventHoldsNode(setName, node)) {
        node->AddTransformation(setName, false, nullptr, -1);
    }
}

// ---------------------------------------------------------------------------
// Membership: RemoveNode

// RemoveNode when the scene holds the node; otherwise the first node, or null.
CNode* CSceneGraph::RemoveNodeChecked(CNode* node, bool removeChildren, bool keepAsOrphan)
{
    if (ContainsNode(node)) {
        return RemoveNode(node, removeChildren, keepAsOrphan);
    }
    return d->NextIn(d->m_nodes, nullptr);
}

// Takes the node out and releases the scene's reference; the node that
// followed it in the node map, or null. A node whose primitive is not
// removable (a camera, the global light) is only detached from its
// parent and returned itself.
CNode* CSceneGraph::RemoveNode(CNode* node, bool removeChildren, bool keepAsOrphan)
{
    // A node of another scene (or of none) must not touch this scene's
    // counts and registries.
    if (!ContainsNode(node)) {
        return nullptr;
    }
    RemoveNodeFromTransforms(node);
    RemoveFromNodeVector(node);
    d->LeaveAutoFollow(node);
    if (CPrimitive* primitive = node->GetPrimitive()) {
        primitive->OnLeftScene();
        if (orvia::ISceneOutput* output = GetDefaultFrameBuffer()) {
            output->ClearTrackedPrimitive();
        }
        d->UnregisterByCategory(node, primitive, keepAsOrphan);
    }
    if (removeChildren) {
        d->RemoveChildrenOf(node);
    }
    d->EraseNodeIn(d->m_renderSet, node);
    UpdateObjectTextureNode(node, true);
    if (!ContainsNode(node)) {
        return nullptr; // taken out meanwhile (by a child's removal, say)
    }
    if (node->GetPrimitive() && !node->GetPrimitive()->IsRemovable()) {
        return d->DetachUnremovable(node);
    }
    return d->EraseAndRelease(node);
}

void CSceneGraph::Data::UnregisterByCategory(CNode* node, CPrimitive* primitive, bool keepAsOrphan)
{
    const int32_t type = primitive->GetTypeId();
    switch (primitive->GetRenderPassMask()) {
    case ptype::kMaskAnimatedElement:
        if (keepAsOrphan) {
            q.AddOrphan(node);
        }
        primitive->OnLeavingScene(false, true);
        break;
    case ptype::kMaskVisual:
        if (type == ptype::Group) {
            // Orphans that hang below the group go with it.
            std::vector<CNode*> below;
            {
                ScopedReadLock guard(m_orphans);
                if (guard) {
                    for (const auto& [id, orphan] : m_orphans.GetEntries()) {
                        if (orphan && orphan->GetParent() == node) {
                            below.push_back(orphan);
                        }
                    }
                }
            }
            for (CNode* orphan : below) {
                q.RemoveNodeChecked(orphan, false, false);
            }
            // Text windows linked to the group forget it (a scene without
            // text windows is not walked: groups come and go in numbers).
            if (m_textWindowCount.load() > 0) {
                for (CPrimitive* window = q.GetNextTextWindow(nullptr, false); window;
                     window = q.GetNextTextWindow(window, false)) {
                    orvia::ITextWindowSceneRole* role = TextWindowOf(window);
                    if (role && role->GetLinkedNode() == node) {
                        role->DropLink();
                    }
                }
            }
        }
        if (ptype::IsMeshOrCharacter(type)) {
            int32_t count = m_meshCount.load();
            while (count > 0 && !m_meshCount.compare_exchange_weak(count, count - 1)) {
            }
            if (CPrimitive* owner = OwningTemplate(*node)) {
                owner->OnChildNodeRemoved(node);
            }
        }
        if (type == ptype::CameraTarget) {
            UnlinkCameraTarget(primitive);
        } else {
            primitive->OnLeavingScene(type == ptype::Flipbook || type == ptype::Media, true);
        }
        break;
    case ptype::kMaskCamera:
        if (primitive->IsRemovable()) {
            CPrimitive* expected = primitive;
            m_camera.compare_exchange_strong(expected, nullptr);
        }
        break;
    case ptype::kMaskLight: {
        auto* light = dynamic_cast<orvia::ILightRole*>(primitive);
        const int32_t index = light ? light->GetLightIndex() : -1;
        if (index > 0) {
            int32_t count = m_lightCount.load();
            while (count > 0 && !m_lightCount.compare_exchange_weak(count, count - 1)) {
            }
            light->SetDetached(true);
        }
        if (primitive->IsRemovable()) {
            primitive->Disable();
            if (index >= 0 && FindIn(m_lightSlots, index) == node) {
                RemoveLightSlot(index);
            }
        }
        break;
    }
    case ptype::kMaskTextWindow:
        DecrementTextWindowCount();
        ApplyEmbeddedNodes(primitive, true);
        break;
    case ptype::kMaskTimelineControl: {
        CNode* expected = node;
        m_loopNode.compare_exchange_strong(expected, nullptr);
        expected = node;
        m_pauseNode.compare_exchange_strong(expected, nullptr);
        expected = node;
        m_eventsNode.compare_exchange_strong(expected, nullptr);
        break;
    }
    default:
        break;
    }
}

void CSceneGraph::Data::RemoveChildrenOf(CNode* node)
{
    std::vector<CNode*> children;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        children.push_back(child);
    }
    for (CNode* child : children) {
        child->SetParent(nullptr);
        const int32_t count = child->GetRefCount();
        q.RemoveNodeChecked(child, true, false);
        if (count > 2) {
            // Held elsewhere as well: it stays the group's child, out of the scene.
            child->SetParent(node);
        }
    }
}

CNode* CSceneGraph::Data::DetachUnremovable(CNode* node)
{
    CNode* parent = node->GetParent();
    node->SetParent(nullptr);
    if (orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>()) {
        document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
    }
    if (parent) {
        parent->RemoveChild(node);
    }
    return node;
}

CNode* CSceneGraph::Data::EraseAndRelease(CNode* node)
{
    if (CNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    m_nodeVector.Remove(node);
    CNode* next = nullptr;
    {
        ScopedWriteLock guard(m_nodes);
        if (!guard) {
            return nullptr;
        }
        next = m_nodes.Next(node);
        m_nodes.EraseNode(node);
    }
    ForgetNodeMembers(node);
    if (node->GetRefCount() > 1) {
        node->SetScene(nullptr); // it lives on without a scene
    }
    node->Release("CSceneGraph::RemoveNode");
    return next;
}

void CSceneGraph::Data::ForgetNodeMembers(const CNode* node)
{
    m_labels.RemoveNode(node);
    m_startTriggers.RemoveNode(node);
    m_updateTriggers.RemoveNode(node);
    m_endTriggers.RemoveNode(node);
    EraseNodeIn(m_timelineNodes, node);
    EraseNodeIn(m_renderSet, node);
    EraseNodeIn(m_objectTextureNodes, node);
    EraseNodeIn(m_secondIds, node);
    CNode* expected = const_cast<CNode*>(node);
    m_eventAnnouncementNode.compare_exchange_strong(expected, nullptr);
    expected = const_cast<CNode*>(node);
    m_captureNode.compare_exchange_strong(expected, nullptr);
    for (std::atomic<CNode*>* member : {&m_loopNode, &m_pauseNode, &m_eventsNode, &m_pausedNode, &m_followNode}) {
        expected = const_cast<CNode*>(node);
        member->compare_exchange_strong(expected, nullptr);
    }
    if (CPrimitive* primitive = node->GetPrimitive()) {
        CPrimitive* expectedPrimitive = primitive;
        m_camera.compare_exchange_strong(expectedPrimitive, nullptr);
        expectedPrimitive = primitive;
        m_globalLight.compare_exchange_strong(expectedPrimitive, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Membership: clear

void CSceneGraph::Data::LeaveAutoFollow(CNode* node)
{
    std::lock_guard<std::mutex> lock(m_autoFollowLock);
    if (!m_autoFollowList) {
        return;
    }
    // The node's reference must not point at a follower that is gone.
    if (CNode* reference = node->GetAutoFollowTargetChecked()) {
        reference->ForgetFollower(node);
    }
    m_autoFollowList->Remove(node);
}

// ClearNodes under the scene lock; exceptions are caught and logged.
void CSceneGraph::Clear(uint32_t flags)
{
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    if (!guard) {
        CLogger::Instance().Log(15, "Main", "CSceneGraph::Clear could not take the scene lock");
        return;
    }
    try {
        d->ClearNodes(flags);
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph::Clear caught exception");
    }
}

bool CSceneGraph::Data::ShouldClear(const CPrimitive* primitive, uint32_t flags)
{
    const bool flagged = primitive && primitive->HoldsFrames();
    return flagged ? (flags & kClearFlagged) != 0 : (flags & kClearAll) != 0;
}

void CSceneGraph::Data::ClearNodes(uint32_t flags)
{
    // A scene is emptied whether or not a canvas document is open: a clear
    // that did nothing without one would leave every node of a destroyed
    // play item's scene alive.
    orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>();
    if (document) {
        document->SetWindowKindFlags(false, false);
    }
    orvia::ISceneOutput* output = q.GetFrameBuffer();
    q.ClearTriggers();
    if (flags & kClearAll) {
        CNodeReleaseQueue* waiting = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_releaseQueueLock);
            waiting = m_releaseQueue.get();
        }
        if (waiting) {
            waiting->Drain();
        }
        // The writer version belonged to the message that was there.
        m_versionAndBuild.clear();
        m_labels.Clear();
        if (output) {
            output->ForgetScene(q);
        }
        NotifyAllLeftScene();
        ClearMap(m_renderSet);
        ClearMap(m_objectTextureNodes);
    }
    // The auto-follow list is rebuilt from what stays; rules that waited for
    // a deferral belong to elements that may be gone.
    {
        std::lock_guard<std::mutex> lock(m_autoFollowLock);
        if (m_autoFollowList) {
            m_autoFollowList->DeleteAll();
        }
    }
    m_xmpRules.Reset();
    std::vector<CNode*> taken;
    bool clockWindows = false;
    bool timerWindows = false;
    {
        ScopedWriteLock guard(m_nodes);
        if (!guard) {
            return;
        }
        std::vector<int32_t> ids;
        for (const auto& [id, node] : m_nodes.GetEntries()) {
            CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
            if (primitive && primitive->HoldsFrames()) {
                // Clock and timer windows are told to the document whether
                // or not they go.
                const orvia::ITextWindowSceneRole* window = TextWindowOf(primitive);
                const int32_t kind = window ? window->GetWindowKind() : -1;
                clockWindows = clockWindows || kind == orvia::ITextWindowSceneRole::kClock;
                timerWindows = timerWindows || kind == orvia::ITextWindowSceneRole::kTimerUp
                    || kind == orvia::ITextWindowSceneRole::kTimerDown;
            }
            if (node && ShouldClear(primitive, flags)) {
                ids.push_back(id);
                taken.push_back(node);
            }
        }
        for (int32_t id : ids) {
            m_nodes.Erase(id);
        }
    }
    if (document && (clockWindows || timerWindows)) {
        document->SetWindowKindFlags(clockWindows, timerWindows);
    }
    for (CNode* node : taken) {
        ClearOneNode(node);
    }
    if (flags & kClearAll) {
        ResetRegistries();
    }
    m_captureNode.store(nullptr);
    m_transitionRules->Reset();
}

void CSceneGraph::Data::ClearOneNode(CNode* node)
{
    CPrimitive* primitive = node->GetPrimitive();
    if (primitive && primitive->GetRenderPassMask() == ptype::kMaskLight) {
        ReleaseLight(node, primitive);
    }
    if (primitive && primitive->GetRenderPassMask() == ptype::kMaskTextWindow) {
        DecrementTextWindowCount();
    }
    if (primitive && primitive->GetTypeId() == ptype::ClockTimer) {
        if (orvia::ITextWindowSceneRole* clock = TextWindowOf(primitive)) {
            clock->Stop();
        }
    }
    if (primitive && ptype::IsMeshOrCharacter(primitive->GetTypeId())) {
        int32_t count = m_meshCount.load();
        while (count > 0 && !m_meshCount.compare_exchange_weak(count, count - 1)) {
        }
    }
    ForgetNodeMembers(node);
    m_nodeVector.Remove(node);
    if (node->GetRefCount() > 1) {
        node->SetScene(nullptr);
    }
    node->Release("CSceneGraph::Clear");
}

void CSceneGraph::Data::ReleaseLight(CNode* node, CPrimitive* primitive)
{
    const int32_t index = LightIndexOf(primitive);
    if (index >= 0 && FindIn(m_lightSlots, index) == node) {
        RemoveLightSlot(index);
        if (index > 0) {
            int32_t count = m_lightCount.load();
            while (count > 0 && !m_lightCount.compare_exchange_weak(count, count - 1)) {
            }
        }
    }
    primitive->Disable();
}

void CSceneGraph::Data::ResetRegistries()
{
    q.ClearTimelineNodes();
    m_nodeVector.Clear();
    m_transformEvents->Reset();
    ReleaseOrphans();
    ClearMap(m_lightSlots);
    ClearMap(m_secondIds);
    m_lightCount.store(0);
    m_camera.store(nullptr);
    m_globalLight.store(nullptr);
    m_loopNode.store(nullptr);
    m_pauseNode.store(nullptr);
    m_eventsNode.store(nullptr);
    m_pausedNode.store(nullptr);
    m_meshCount.store(0);
    m_staticComputed.store(false);
    m_cachedClockCount.store(0);
    m_staticFlag.store(true);
    q.ClearQueuedNames();
}

void CSceneGraph::Data::ReleaseOrphans()
{
    std::vector<CNode*> orphans;
    {
        ScopedWriteLock guard(m_orphans);
        if (!guard) {
            return;
        }
        for (const auto& [id, orphan] : m_orphans.GetEntries()) {
            if (orphan) {
                orphans.push_back(orphan);
            }
        }
        m_orphans.Clear();
    }
    for (CNode* orphan : orphans) {
        if (orphan->GetRefCount() > 1) {
            orphan->SetScene(nullptr);
        }
        orphan->Release("CSceneGraph::Clear");
    }
}

// ---------------------------------------------------------------------------
// Ids, orphans and the node vector

// A free id: the requested one or the next one counted (-1), moved up
// past ids held by other nodes. `found` is set when the node itself holds
// the id.
int32_t CSceneGraph::AllocateNodeId(CNode* node, int32_t requested, bool* found)
{
    if (found) {
        *found = false;
    }
    // Ids are never negative: any negative request asks for the next id.
    int32_t id = requested < 0 ? -1 : requested;
    if (id == -1) {
        id = d->m_nextNodeId.fetch_add(1);
    } else if (id < std::numeric_limits<int32_t>::max()) {
        int32_t expected = id;
        d->m_nextNodeId.compare_exchange_strong(expected, id + 1);
    }
    ScopedReadLock guard(d->m_nodes);
    if (!guard) {
        return -1;
    }
    if (!d->m_nodes.HasId(id)) {
        return id;
    }
    if (d->m_nodes.Find(id) == node) {
        if (found) {
            *found = true;
        }
        return id;
    }
    return d->NextFreeNodeId(node, id, found);
}

// The next free id above `taken` (another node's) from the hint, under
// the node map's read lock.
int32_t CSceneGraph::Data::NextFreeNodeId(CNode* node, int32_t taken, bool* found)
{
    constexpr int32_t kLastId = std::numeric_limits<int32_t>::max();
    if (taken == kLastId) {
        return -1; // the id range is used up above the request
    }
    // Probing upward from each taken request made a load whose nodes all
    // repeat one stored id quadratic in its node count (each node passed
    // over every node before it). The search starts at the hint instead,
    // which only grows past the ids handed out this way, so an id in use is
    // passed over once; above the largest id in use every id is free, so
    // the hint never needs to go past it.
    const int32_t largest = m_nodes.GetEntries().rbegin()->first;
    int32_t hint = m_takenIdHint.load();
    if (largest < kLastId && hint > largest + 1) {
        hint = largest + 1;
    }
    int32_t id = std::max(taken + 1, hint);
    while (m_nodes.HasId(id)) {
        if (m_nodes.Find(id) == node) {
            if (found) {
                *found = true;
            }
            return id;
        }
        if (id == kLastId) {
            return -1;
        }
        ++id;
    }
    if (id < kLastId) {
        int32_t seen = m_takenIdHint.load();
        while (seen < id + 1 && !m_takenIdHint.compare_exchange_weak(seen, id + 1)) {
        }
    }
    // The counter moves as an upward probe from the request would have
    // moved it: up by one for each id tried above it.
    int32_t counter = m_nextNodeId.load();
    for (;;) {
        const int32_t moved = counter <= taken ? counter + (id - taken) : std::max(counter, id);
        if (moved == counter || m_nextNodeId.compare_exchange_weak(counter, moved)) {
            break;
        }
    }
    return id;
}

void CSceneGraph::AddOrphan(CNode* node)
{
    if (!node) {
        return;
    }
    CNode* displaced = nullptr;
    {
        ScopedWriteLock guard(d->m_orphans);
        if (!guard || d->m_orphans.Holds(node)) {
            return;
        }
        const int32_t id = node->GetId();
        if (d->m_orphans.Insert(id, node)) {
            node->AddRef("CSceneGraph::AddOrphan");
            return;
        }
        if (!ContainsNode(node)) {
            // The newcomer takes a fresh id.
            int32_t tryId = AllocateNodeId(node, id, nullptr);
            while (tryId >= 0 && !d->m_orphans.Insert(tryId, node)) {
                tryId = tryId == std::numeric_limits<int32_t>::max() ? -1 : AllocateNodeId(node, tryId + 1, nullptr);
            }
            if (tryId < 0) {
                return;
            }
            node->AddRef("CSceneGraph::AddOrphan");
            node->SetId(tryId);
            return;
        }
        // The node belongs to the scene: it keeps its id, the old holder moves.
        displaced = d->m_orphans.Find(id);
        d->m_orphans.Erase(id);
        d->m_orphans.Insert(id, node);
        node->AddRef("CSceneGraph::AddOrphan");
        if (displaced) {
            AddOrphan(displaced);
        }
    }
    if (displaced) {
        // Its old entry's reference: the new entry holds its own.
        displaced->Release("CSceneGraph::AddOrphan");
    }
}

bool CSceneGraph::IsOrphan(const CNode* node) const
{
    return d->HoldsIn(d->m_orphans, node);
}

bool CSceneGraph::RemoveFromNodeVector(CNode* node)
{
    return d->m_nodeVector.Remove(node);
}

bool CSceneGraph::AddToNodeVector(CNode* node)
{
    return d->m_nodeVector.Append(node);
}

// The top-level node after / before `node` in arrival order (first /
// last for null).
CNode* CSceneGraph::GetNextRootNode(const CNode* node) const
{
    return d->m_nodeVector.Next(node);
}

CNode* CSceneGraph::GetPrevRootNode(const CNode* node) const
{
    return d->m_nodeVector.Prev(node);
}

std::size_t CSceneGraph::GetRootNodeCount() const
{
    return d->m_nodeVector.Size();
}

// ---------------------------------------------------------------------------
// Membership queries and look-ups

// Whether the node map holds this node (the pointer, not its id).
bool CSceneGraph::ContainsNode(const CNode* node) const
{
    return node && d->HoldsIn(d->m_nodes, node);
}

CNode* CSceneGraph::GetNodeById(int32_t id) const
{
    return d->FindIn(d->m_nodes, id);
}

CNode* CSceneGraph::GetNodeBySecondId(int32_t id) const
{
    return d->FindIn(d->m_secondIds, id);
}

bool CSceneGraph::SetSecondId(int32_t id, CNode* node)
{
    if (!ContainsNode(node)) {
        return false;
    }
    ScopedWriteLock guard(d->m_secondIds);
    if (!guard) {
        return false;
    }
    d->m_secondIds.EraseNode(node);
    d->m_secondIds.Erase(id);
    return d->m_secondIds.Insert(id, node);
}

CNode* CSceneGraph::GetLastNode(bool renderSet) const
{
    return d->PrevIn(renderSet ? d->m_renderSet : d->m_nodes, nullptr);
}

bool CSceneGraph::IsInRenderSet(const CNode* node) const
{
    return d->HoldsIn(d->m_renderSet, node);
}

int32_t CSceneGraph::NodeCount() const
{
    ScopedReadLock guard(d->m_nodes);
    return guard ? static_cast<int32_t>(d->m_nodes.Size()) : 0;
}

// The next / previous node of the node map in id order (first / last for null).
CNode* CSceneGraph::GetNextNode(const CNode* node) const
{
    return d->NextIn(d->m_nodes, node);
}

CNode* CSceneGraph::Data::GetPrevNode(const CNode* node) const
{
    return PrevIn(m_nodes, node);
}

// ---------------------------------------------------------------------------
// Timeline nodes

bool CSceneGraph::IsNodeInTimeline(const CNode* node) const
{
    if (!node) {
        return false;
    }
    // The entry under the node's id must be this node: another scene's node
    // (or one of none) that happens to share the id is not a member.
    ScopedReadLock guard(d->m_timelineNodes);
    return guard && d->m_timelineNodes.Find(node->GetId()) == node;
}

CNode* CSceneGraph::GetNextTimelineNode(const CNode* node) const
{
    if (node && !ContainsNode(node)) {
        return nullptr;
    }
    return d->NextIn(d->m_timelineNodes, node);
}

CNode* CSceneGraph::GetPreviousTimelineNode(const CNode* node) const
{
    if (node && !ContainsNode(node)) {
        return nullptr;
    }
    return d->PrevIn(d->m_timelineNodes, node);
}

bool CSceneGraph::AddTimelineNode(CNode* node)
{
    return node && d->InsertIn(d->m_timelineNodes, node->GetId(), node);
}

bool CSceneGraph::RemoveTimelineNode(const CNode* node)
{
    return d->EraseNodeIn(d->m_timelineNodes, node);
}

bool CSceneGraph::RemoveTimelineNodeById(const CNode* node)
{
    // A node the scene does not hold must not take out the entry of the
    // scene's node that has the same id.
    if (!ContainsNode(node)) {
        return false;
    }
    ScopedWriteLock guard(d->m_timelineNodes);
    return guard && d->m_timelineNodes.Erase(node->GetId());
}

void CSceneGraph::ClearTimelineNodes()
{
    d->ClearMap(d->m_timelineNodes);
}

bool CSceneGraph::HasTimelineAncestor(const CNode* node) const
{
    if (!ContainsNode(node)) {
        return false;
    }
    for (const CNode* parent = node->GetParent(); parent; parent = parent->GetParent()) {
        if (d->HoldsIn(d->m_timelineNodes, parent)) {
            return true;
        }
    }
    return false;
}

int32_t CSceneGraph::GetTimelineNodeCount() const
{
    ScopedReadLock guard(d->m_timelineNodes);
    return guard ? static_cast<int32_t>(d->m_timelineNodes.Size()) : 0;
}

// Calls the operation on the primitive of every timeline node, in id order.
void CSceneGraph::ForEachTimelinePrimitive(const std::function<void(CPrimitive&)>& operation) const
{
    for (CNode* node = d->NextIn(d->m_timelineNodes, nullptr); node; node = d->NextIn(d->m_timelineNodes, node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            operation(*primitive);
        }
    }
}

// ---------------------------------------------------------------------------
// Lights

bool CSceneGraph::Data::AddLightSlot(int32_t index, CNode* node)
{
    ScopedWriteLock guard(m_lightSlots);
    return guard && m_lightSlots.Insert(index, node);
}

bool CSceneGraph::Data::RemoveLightSlot(int32_t index)
{
    ScopedWriteLock guard(m_lightSlots);
    return guard && m_lightSlots.Erase(index);
}

// The OpenGL light (GL_LIGHT0 + n) a light number uses in this light
// pass: lights get GL_LIGHT0, GL_LIGHT1, ... in the order they ask.
uint32_t CSceneGraph::GetGLLightId(int32_t lightNumber)
{
    std::lock_guard<std::mutex> guard(d->m_lightPassLock);
    const auto it = d->m_lightPass.find(lightNumber - 1);
    if (it != d->m_lightPass.end()) {
        return it->second;
    }
    const uint32_t light = kFirstGLLight + static_cast<uint32_t>(d->m_lightPass.size());
    d->m_lightPass.emplace(lightNumber - 1, light);
    return light;
}

// Starts a light pass (the light-pass map empties).
void CSceneGraph::ResetLightPass()
{
    std::lock_guard<std::mutex> guard(d->m_lightPassLock);
    d->m_lightPass.clear();
}

// ---------------------------------------------------------------------------
// Searches

// The first node after `after` whose primitive has the type id; with
// `ordinal`, the match's 1-based place among the nodes of that type.
CNode* CSceneGraph::FindNodeByPrimitiveId(int32_t typeId, const CNode* after, int32_t* ordinal) const
{
    if (ordinal) {
        *ordinal = 0;
    }
    ScopedReadLock guard(d->m_nodes);
    if (!guard || (after && !d->m_nodes.Holds(after))) {
        return nullptr;
    }
    bool passed = after == nullptr;
    int32_t position = 0;
    for (CNode* node = d->m_nodes.First(); node; node = d->m_nodes.Next(node)) {
        const bool match = TypeOf(*node) == typeId;
        position += match ? 1 : 0;
        if (passed && match) {
            if (ordinal) {
                *ordinal = position;
            }
            return node;
        }
        passed = passed || node == after;
    }
    return nullptr;
}

CPrimitive* CSceneGraph::FindLastTimelinePrimitiveOfType(int32_t typeId) const
{
    ScopedReadLock guard(d->m_timelineNodes);
    if (!guard) {
        return nullptr;
    }
    for (CNode* node = d->m_timelineNodes.Last(); node; node = d->m_timelineNodes.Prev(node)) {
        if (TypeOf(*node) == typeId) {
            return node->GetPrimitive();
        }
    }
    return nullptr;
}

CNode* CSceneGraph::GetFirstTextWindowNode() const
{
    return d->FindFirst([](CNode& node) { return MaskOf(node) == ptype::kMaskTextWindow; });
}

// The one event node among the timeline nodes; null for none or several.
CNode* CSceneGraph::GetSingleEventNode() const
{
    CNode* single = nullptr;
    for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
        if (node->GetPrimitive() && node->GetPrimitive()->IsEventPrimitive()) {
            if (single) {
                return nullptr;
            }
            single = node;
        }
    }
    return single;
}

// Appends the nodes that meet the criterion (see Criterion), in id order.
// `text` defaults to the active transform name; for kLightMask it is a
// number n, testing the bit 1 << n (n above 0), else the value 2.
void CSceneGraph::CollectNodes(CNodeList& list, int32_t criterion, bool selectMatching, const QString* text) const
{
    if (criterion < kAllNodes || criterion > kTemplates || criterion == 5) {
        return;
    }
    const QString value = text ? *text : GetActiveTransformName();
    uint32_t lightBits = 2;
    if (criterion == kLightMask) {
        bool ok = false;
        const int32_t n = value.toInt(&ok);
        lightBits = ok && n > 0 ? (1u << (n % 32)) : 2u;
    }
    const auto matches = [&](CNode& node) {
        switch (criterion) {
        case kInRenderSet:
            return IsInRenderSet(&node);
        case kTransformName:
            return node.GetTransformationName() == value;
        case kLightMask:
            return (static_cast<uint32_t>(node.GetLightMask()) & lightBits) != 0;
        case kTextWindowsAndTemplates:
            return &node != d->GetEventAnnouncementNode()
                && (MaskOf(node) == ptype::kMaskTextWindow || TypeOf(node) == ptype::Template3D);
        case kTemplates:
            return TypeOf(node) == ptype::Template3D;
        default:
            return true;
        }
    };
    // Criteria 4 and 6 always take the matching nodes.
    const bool takeMatching = selectMatching || criterion == kTextWindowsAndTemplates || criterion == kTemplates;
    ScopedWriteLock listGuard(list);
    ScopedReadLock guard(d->m_nodes);
    if (!listGuard || !guard) {
        return;
    }
    for (CNode* node = d->m_nodes.First(); node; node = d->m_nodes.Next(node)) {
        if (criterion == kAllNodes || matches(*node) == takeMatching) {
            list.Nodes().push_back(node);
        }
    }
}

// ---------------------------------------------------------------------------
// Finders

// Name match (the node's name, else the primitive's object name),
// ignoring case; after `after` (null: from the first node).
CNode* CSceneGraph::FindNodeW(const QString& name, const CNode* after) const
{
    return d->FindFirst(
        [&](CNode& node) {
            if (node.GetNodeName().compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
            const CPrimitive* primitive = node.GetPrimitive();
            const QString objectName = primitive ? primitive->GetObjectName() : QString();
            return !objectName.isEmpty() && objectName.compare(name, Qt::CaseInsensitive) == 0;
        },
        after);
}

// The first node after `after` (null: from the start), in id order, that
// matches the name by CNode::MatchesName: its own name, its primitive's
// object name or its path. The walk holds the node map's read lock, so a
// node added or removed on another thread cannot break it.
CNode* CSceneGraph::FindNodeMatching(const QString& name, const CNode* after) const
{
    if (name.isEmpty()) {
        return nullptr;
    }
    return d->FindFirst([&](CNode& node) { return node.MatchesName(name); }, after);
}

CNode* CSceneGraph::FindNode(const std::string& name, const CNode* after) const
{
    return FindNodeW(AnsiToWide(name), after);
}

// Case-sensitive; an empty label gives null.
CNode* CSceneGraph::FindNodeByLabel(const std::string& label) const
{
    if (label.empty()) {
        return nullptr;
    }
    return d->FindFirst([&](CNode& node) { return node.GetDescription(false) == label; });
}

// Case-sensitive.
CNode* CSceneGraph::FindNodeByTag(const std::string& tag, const CNode* after) const
{
    return d->FindFirst([&](CNode& node) { return node.GetTag() == tag; }, after);
}

// The first primitive that answers for the GUID (with braces added when
// the text lacks them): the object it gives, or null.
const void* CSceneGraph::FindByGuid(const QString& guid) const
{
    QString braced = guid;
    if (!braced.startsWith(QLatin1Char('{'))) {
        braced.prepend(QLatin1Char('{'));
    }
    if (!braced.endsWith(QLatin1Char('}'))) {
        braced.append(QLatin1Char('}'));
    }
    const void* found = nullptr;
    d->FindFirst([&](CNode& node) {
        found = node.GetPrimitive() ? node.GetPrimitive()->FindObjectByGuid(braced) : nullptr;
        return found != nullptr;
    });
    return found;
}

// Splits the first text at its last ":" into prefix and suffix.
void CSceneGraph::SplitQualifiedName(const QStringList& names, QString& prefix, QString& suffix)
{
    prefix.clear();
    suffix.clear();
    if (names.isEmpty()) {
        return;
    }
    const QString& first = names.front();
    const qsizetype colon = first.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        suffix = first;
        return;
    }
    prefix = first.left(colon);
    suffix = first.mid(colon + 1);
}

// ---------------------------------------------------------------------------
// Walks

// The node after `after` in the named transform's node list (insertion
// order); the node map (id order) for no name, "Default", or a name that
// has no event.
CNode* CSceneGraph::GetNextNodeInTransform(const CNode* after, const QString* name) const
{
    ScopedReadLock guard(d->m_nodes);
    if (!guard || d->m_nodes.Empty()) {
        return nullptr;
    }
    if (IsNamed(name) && d->m_transformEvents->HasEvent(*name)) {
        return d->m_transformEvents->GetNextNode(*name, after, false);
    }
    return d->m_nodes.Next(after);
}

// Text objects of the scene's walks (find and replace, spelling).
namespace {
// The highest node lock level whose text a walk reaches while editing is
// restricted.
constexpr int32_t kTextWalkLastEditableLevel = 2;
} // namespace

// The next text object after `after`'s node (from the start for null),
// in node order: a 3D template, or a text window that is not a clock, a
// timer or a spline. With `activeTransformOnly`, and an active transform
// other than "Default", only that transform's nodes. While editing is
// restricted (CNode::IsRestrictedEditing) a text window whose node's
// lock level is above 2 is passed over. Null at the end.
CPrimitive* CSceneGraph::GetNextTextPrimitive(const CPrimitive* after, bool activeTransformOnly) const
{
    QString transform;
    const QString* name = nullptr;
    if (activeTransformOnly) {
        transform = GetActiveTransformName();
        if (transform != QStringLiteral("Default"))
            name = &transform;
    }
    const CNode* start = after ? after->GetOwnerNode() : nullptr;
    if (after && !start)
        return nullptr;
    for (CNode* node = GetNextNodeInTransform(start, name); node; node = GetNextNodeInTransform(node, name)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        if (primitive->GetTypeId() == orvia::ptype::Template3D)
            return primitive;
        // Clock and timer objects are text windows without text to search.
        if (primitive->GetRenderPassMask() != orvia::ptype::kMaskTextWindow
            || primitive->GetTypeId() == orvia::ptype::ClockTimer)
            continue;
        const auto* window = dynamic_cast<const orvia::ITextWindowSceneRole*>(primitive);
        const int32_t kind = window ? window->GetWindowKind() : orvia::ITextWindowSceneRole::kText;
        if (kind == orvia::ITextWindowSceneRole::kClock || kind == orvia::ITextWindowSceneRole::kTimerUp
            || kind == orvia::ITextWindowSceneRole::kTimerDown || kind == orvia::ITextWindowSceneRole::kSpline)
            continue;
        // While editing is restricted (play-out), a locked window is left alone.
        if (CNode::IsRestrictedEditing() && node->GetEditLevel() > kTextWalkLastEditableLevel)
            continue;
        return primitive;
    }
    return nullptr;
}

// The same over the render set; a named transform without an event gives null.
CNode* CSceneGraph::GetNextNodeInSet(const CNode* after, const QString* name) const
{
    ScopedReadLock guard(d->m_renderSet);
    if (!guard || d->m_renderSet.Empty()) {
        return nullptr;
    }
    if (IsNamed(name)) {
        return d->m_transformEvents->HasEvent(*name) ? d->m_transformEvents->GetNextNode(*name, after, true) : nullptr;
    }
    return d->m_renderSet.Next(after);
}

CNode* CSceneGraph::GetPrevNodeInSet(const CNode* before) const
{
    return d->PrevIn(d->m_renderSet, before);
}

int32_t CSceneGraph::CountNodesWithNamePrefix(const QString& prefix) const
{
    int32_t count = 0;
    d->FindFirst([&](CNode& node) {
        count += node.GetNodeName().startsWith(prefix, Qt::CaseSensitive) ? 1 : 0;
        return false;
    });
    return count;
}

bool CSceneGraph::HasNodeOfType(int32_t typeId) const
{
    return d->FindFirst([&](CNode& node) { return TypeOf(node) == typeId; }) != nullptr;
}

bool CSceneGraph::HasClockTimerNodes() const
{
    return HasNodeOfType(ptype::ClockTimer);
}

CNode* CSceneGraph::Data::GetNextEventPrimitiveNode(const CNode* after, const QString& transformName) const
{
    const QString* name = transformName.isEmpty() ? nullptr : &transformName;
    for (CNode* node = q.GetNextNodeInTransform(after, name); node; node = q.GetNextNodeInTransform(node, name)) {
        if (node->GetPrimitive() && node->GetPrimitive()->IsEventPrimitive()) {
            return node;
        }
    }
    return nullptr;
}

int32_t CSceneGraph::CountEventPrimitiveNodes(const QString& transformName) const
{
    int32_t count = 0;
    for (CNode* node = d->GetNextEventPrimitiveNode(nullptr, transformName); node;
         node = d->GetNextEventPrimitiveNode(node, transformName)) {
        ++count;
    }
    return count;
}

CPrimitive* CSceneGraph::Data::GetNextPrimitiveWhere(const CPrimitive* after, bool inActiveTransform,
                                               const std::function<bool(const CNode&)>& wanted) const
{
    const QString active = q.GetActiveTransformName();
    const QString* name = inActiveTransform ? &active : nullptr;
    const CNode* start = after ? after->GetOwnerNode() : nullptr;
    if (after && !start) {
        return nullptr;
    }
    for (CNode* node = q.GetNextNodeInTransform(start, name); node; node = q.GetNextNodeInTransform(node, name)) {
        if (wanted(*node)) {
            return node->GetPrimitive();
        }
    }
    return nullptr;
}

// The next primitive of render-pass mask 16 (text windows) / type 24 (3D
// templates) after the given one, over the node map or the active
// transform's nodes.
CPrimitive* CSceneGraph::GetNextTextWindow(const CPrimitive* after, bool inActiveTransform) const
{
    return d->GetNextPrimitiveWhere(after, inActiveTransform,
                                 [](const CNode& node) { return MaskOf(node) == ptype::kMaskTextWindow; });
}

CPrimitive* CSceneGraph::GetNext3DTemplate(const CPrimitive* after, bool inActiveTransform) const
{
    return d->GetNextPrimitiveWhere(after, inActiveTransform,
                                 [](const CNode& node) { return TypeOf(node) == ptype::Template3D; });
}

// The index-th flipbook (type 19) in id order, and the visible ones counted.
CPrimitive* CSceneGraph::GetFlipbook(int32_t index) const
{
    int32_t seen = 0;
    CNode* node = d->FindFirst([&](CNode& candidate) {
        return TypeOf(candidate) == ptype::Flipbook && seen++ == index;
    });
    return node ? node->GetPrimitive() : nullptr;
}

int32_t CSceneGraph::CountShownFlipbooks() const
{
    int32_t count = 0;
    d->FindFirst([&](CNode& node) {
        count += TypeOf(node) == ptype::Flipbook && node.GetPrimitive()->IsVisible() ? 1 : 0;
        return false;
    });
    return count;
}

// The first auto-spacing group (type 39) on the chain node, parent, ...
CPrimitive* CSceneGraph::FindAutoSpacingAncestor(const CNode* node) const
{
    const CNode* current = node ? node : d->GetEventAnnouncementNode();
    for (int depth = 0; current && depth < 1024; ++depth) {
        if (TypeOf(*current) == ptype::AutoSpacingGroup) {
            return current->GetPrimitive();
        }
        current = current->GetParent();
    }
    return nullptr;
}

bool CSceneGraph::IsStatic(bool recompute)
{
    if (!recompute && d->m_staticComputed.load()) {
        return d->m_staticFlag.load();
    }
    d->m_staticFlag.store(true);
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (!node->UpdateStaticFlag()) {
            d->m_staticFlag.store(false);
            d->m_staticComputed.store(true);
            return false;
        }
    }
    d->m_staticComputed.store(true);
    return true;
}

// The same answer under the name the output's play code asks for.
int32_t CSceneGraph::GetCachedAnimationLength(bool recompute)
{
    if (!recompute && d->m_cachedAnimationLength.load() >= 0) {
        return d->m_cachedAnimationLength.load();
    }
    d->m_cachedAnimationLength.store(GetMaxEndFrame());
    if (recompute && (!d->m_staticComputed.load() || d->m_staticFlag.load())) {
        IsStatic(true);
    }
    if (recompute && d->m_cachedClockCount.load() < 0) {
        d->m_cachedClockCount.store(CountClockWindows(true) + CountTimerWindows(true));
    }
    return d->m_cachedAnimationLength.load();
}

void CSceneGraph::Data::InvalidateAllStateCaches()
{
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        node->RefreshStateCache(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Scene-wide passes

void CSceneGraph::Data::NotifyAllLeftScene()
{
    ScopedReadLock guard(m_nodes);
    if (!guard) {
        return;
    }
    for (CNode* node = m_nodes.First(); node; node = m_nodes.Next(node)) {
        try {
            if (CPrimitive* primitive = node->GetPrimitive()) {
                primitive->OnLeftScene();
            }
        } catch (...) {
            orvia::LogCaughtSceneException("Main", "CSceneGraph::NotifyAllLeftScene caught exception");
        }
    }
}

void CSceneGraph::ForEachNodeSetFlag()
{
    d->FindFirst([](CNode& node) {
        if (CPrimitive* primitive = node.GetPrimitive()) {
            primitive->InvalidateObjectTextures(3);
        }
        return false;
    });
}

void CSceneGraph::SetChildrenInRenderSet(CNode* parent, bool include)
{
    if (!parent) {
        return;
    }
    for (CNode* child = parent->GetNextChild(nullptr); child; child = parent->GetNextChild(child)) {
        {
            ScopedWriteLock guard(d->m_renderSet);
            if (guard && d->m_renderSet.Holds(child) != include) {
                if (include) {
                    d->m_renderSet.Insert(child->GetId(), child);
                } else {
                    d->m_renderSet.EraseNode(child);
                }
            }
        }
        QString name;
        while (child->GetNextTransformation(name)) {
            if (!d->m_transformEvents->HasEvent(name)) {
                continue;
            }
            if (include) {
                d->m_transformEvents->AddNode(name, child);
            } else {
                d->m_transformEvents->RemoveNode(name, child);
            }
        }
    }
}

bool CSceneGraph::Data::HoldLastFramesAtEnd()
{
    const int32_t last = q.GetMaxEndFrame();
    FindFirst([&](CNode& node) {
        if (node.GetActiveTransformation() && node.GetEndFrame() == last) {
            node.SetHoldLastFrame(true);
        }
        return false;
    });
    return true;
}

void CSceneGraph::QueueNodeName(const CNode* node)
{
    if (ContainsNode(node)) {
        QueueName(AnsiToWide(node->GetDescription(true)));
    }
}

void CSceneGraph::UpdateObjectTextureNode(CNode* node, bool remove)
{
    if (!node || !node->GetPrimitive() || TypeOf(*node) == ptype::Template3D || node->GetId() == -1) {
        return;
    }
    const int32_t count = node->GetPrimitive()->GetObjectTextureCount();
    ScopedWriteLock guard(d->m_objectTextureNodes);
    if (!guard) {
        return;
    }
    if (d->m_objectTextureNodes.HasId(node->GetId())) {
        if (remove || count == 0) {
            d->m_objectTextureNodes.Erase(node->GetId());
        }
    } else if (!remove && count > 0) {
        d->m_objectTextureNodes.Insert(node->GetId(), node);
    }
}

// ---------------------------------------------------------------------------
// Queued names, labels, triggers

void CSceneGraph::QueueName(const QString& name)
{
    d->m_queuedNames.With([&name](QStringList& names) {
        if (!names.contains(name, Qt::CaseSensitive)) {
            names.append(name);
        }
    });
}

bool CSceneGraph::IsNameQueued(const QString& name) const
{
    return d->m_queuedNames.With([&name](const QStringList& names) { return names.contains(name, Qt::CaseSensitive); });
}

void CSceneGraph::ClearQueuedNames()
{
    d->m_queuedNames.Set({});
}

bool CSceneGraph::AddToLabelMap(CNode* node)
{
    return ContainsNode(node) && d->m_labels.Add(node->GetLabel(), node);
}

// Empties the start, end and update-event maps, each under its own lock.
void CSceneGraph::ClearTriggers()
{
    d->m_startTriggers.Clear();
    d->m_endTriggers.Clear();
    d->m_updateTriggers.Clear();
}

// ---------------------------------------------------------------------------
// Transforms, output and plain state

// The transform set's name ("Default" without a manager).
QString CSceneGraph::GetTransformSetName() const
{
    return d->m_transformEvents ? d->m_transformEvents->GetTransformSetName() : kDefaultName;
}

QString CSceneGraph::GetActiveTransformName() const
{
    return d->m_activeTransformName.Get();
}

void CSceneGraph::SetActiveTransformName(const QString& name)
{
    d->m_activeTransformName.Set(name);
}

// The calling thread's bound output, else the default output; null without.
orvia::ISceneOutput* CSceneGraph::GetFrameBuffer() const
{
    for (const OutputBinding& binding : t_outputBindings) {
        if (binding.serial == d->m_serial) {
            return binding.output;
        }
    }
    return GetDefaultFrameBuffer();
}

// Binds the calling thread's output (null unbinds) for its passes.
void CSceneGraph::BindFrameBuffer(orvia::ISceneOutput* output)
{
    std::erase_if(t_outputBindings, [this](const OutputBinding& b) { return b.serial == d->m_serial; });
    if (output) {
        t_outputBindings.push_back({d->m_serial, output});
    }
}

// The scene runs on output (IsOnOutput and play-state bit 2 in the
// current or pending word); the same answer on every thread.
bool CSceneGraph::IsAnimating() const
{
    // The scene runs on output: a play item of an active scene manager holds
    // it and its current or pending play-state word has the running bit.
    // The answer is the same on every thread, whatever output it renders for.
    if (!IsOnOutput()) {
        return false;
    }
    return ((GetPlayStateWord() | GetPendingPlayStateWord()) & 0x4u) != 0;
}

CNode* CSceneGraph::GetReferenceNode() const
{
    const CPrimitive* camera = GetCamera();
    return camera ? camera->GetOwnerNode() : nullptr;
}

// The reference (camera) node's end frame; 0 without one.
int32_t CSceneGraph::GetReferenceEndFrame() const
{
    const CNode* reference = GetReferenceNode();
    return reference ? reference->GetEndFrame() : 0;
}

// A node of the node map has the id (under its read lock).
bool CSceneGraph::ContainsNodeKey(int32_t key) const
{
    ScopedReadLock guard(d->m_nodes);
    return guard && d->m_nodes.Find(key) != nullptr;
}

// Order flags: group priority, nested priority, positive push-back,
// coplanar fix, polygon offset.
bool CSceneGraph::GetOrderFlag(int32_t index) const
{
    return index >= 0 && index < 5 && d->m_orderFlags[index];
}

void CSceneGraph::SetOrderFlag(int32_t index, bool on)
{
    if (index >= 0 && index < 5) {
        d->m_orderFlags[index] = on;
    }
}

QString CSceneGraph::GetStatusText() const
{
    return d->m_statusText.Get();
}

void CSceneGraph::SetStatusText(const QString& text)
{
    d->m_statusText.Set(text);
    // The output hears of it outside the value's lock.
    if (auto* status = dynamic_cast<orvia::IOutputStatus*>(GetFrameBuffer())) {
        status->ShowStatus(text);
    }
}

// The proxy's record flag: node edits record their macro lines only
// while it is set (and macros are being recorded).
void CSceneGraph::SetMacroRecording(bool on)
{
    if (d->m_proxy) {
        d->m_proxy->SetRecordingOn(on);
    }
}

// The document's views hear of a change of the node (its hint).
void CSceneGraph::AnnounceNodeChange(CNode* node, uint32_t hint)
{
    if (d->m_document) {
        d->m_document->UpdateAllViews(hint, node);
    }
}

// The scene's own proxy slot: the scene holds one reference on it and
// releases it when it dies.
void CSceneGraph::SetProxy(orvia::IAutomationProxy* proxy)
{
    orvia::IAutomationProxy* previous = d->m_proxy;
    d->m_proxy = proxy;
    if (previous && previous != proxy) {
        previous->Release();
    }
}

// The kept proxy, made on first use by the automation's factory (null
// without one).
orvia::IAutomationProxy* CSceneGraph::GetProxy()
{
    if (!d->m_proxy) {
        if (orvia::ISceneOwnProxyFactory* factory = orvia::Service<orvia::ISceneOwnProxyFactory>()) {
            SetProxy(factory->CreateOwnSceneProxy(*this));
        }
    }
    return d->m_proxy;
}
