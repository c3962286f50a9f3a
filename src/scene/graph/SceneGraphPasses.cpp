// CSceneGraph's scene-wide node passes: the enable pass of one render
// category, effect notification, the end-of-pass update of the render pass,
// the per-node culling step, the play preparation, node image capture, the
// data-object preview and the text-window walks that set a flag on all.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/safety/LogTimerScope.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/AutoSpacingRoles.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/OutputOverlayLayer.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveLockGuard.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// Render categories that draw a picture: animated elements, visual
// objects, text windows, timeline controls (1 + 2 + 16 + 32).
constexpr int32_t kPictureCategories = 0x33;
// Play-state bit 2: the scene plays.
constexpr uint32_t kPlaying = 0x4;
// Play-state bit 7: primitives take their pending visibility.
constexpr uint32_t kPendingVisibility = 0x80;

// The kinds that carry media driven by the scene's frame: 3D characters, 3D
// objects, flipbooks, 3D templates, movies and plug-in objects.
bool CarriesFrameMedia(int32_t type)
{
    switch (type) {
    case ptype::Character3D:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::Flipbook:
    case ptype::Template3D:
    case ptype::Media:
    case ptype::PluginObject:
    case ptype::PictureObject:
        return true;
    default:
        return false;
    }
}

int32_t TypeOf(const CPrimitive* primitive)
{
    return primitive ? primitive->GetTypeId() : -1;
}

// Gives the node the primitive and deletes the one it replaces; the output
// forgets the primitive it tracks, as when a node leaves the scene, so that
// it never holds the deleted one.
void ReplacePrimitive(CSceneGraph& scene, CNode& node, CPrimitive* primitive)
{
    delete node.SetPrimitive(primitive);
    if (orvia::ISceneOutput* output = scene.GetDefaultFrameBuffer()) {
        output->ClearTrackedPrimitive();
    }
}

// Borrows a canvas view's GL context for a thread that has none: the
// output's view, else the document's; gives it back at the end of the scope.
class ViewContextScope
{
public:
    ViewContextScope(orvia::ISceneOutput* output, orvia::ISceneDocument* document)
    {
        if (GL(ContextTypeCurrent)->GetCurrentContext()) {
            return;
        }
        if (output && output->MakeViewContextCurrent()) {
            m_output = output;
            return;
        }
        auto* owner = dynamic_cast<orvia::ICanvasViewOwner*>(document);
        if (owner && owner->MakeCanvasViewContextCurrent()) {
            m_owner = owner;
        }
    }
    ~ViewContextScope()
    {
        if (m_output) {
            m_output->ReleaseViewContext();
        } else if (m_owner) {
            m_owner->ReleaseCanvasViewContext();
        }
    }
    ViewContextScope(const ViewContextScope&) = delete;
    ViewContextScope& operator=(const ViewContextScope&) = delete;

private:
    orvia::ISceneOutput* m_output = nullptr;
    orvia::ICanvasViewOwner* m_owner = nullptr;
};

// Marks the scene's automation proxy busy (not ready) for the life of the
// scope; a scene without a proxy has nothing to mark.
class ProxyBusyScope
{
public:
    explicit ProxyBusyScope(orvia::IAutomationProxy* proxy) : m_proxy(proxy)
    {
        if (m_proxy) {
            m_proxy->SetReady(false);
        }
    }
    ~ProxyBusyScope()
    {
        if (m_proxy) {
            m_proxy->SetReady(true);
        }
    }
    ProxyBusyScope(const ProxyBusyScope&) = delete;
    ProxyBusyScope& operator=(const ProxyBusyScope&) = delete;

private:
    orvia::IAutomationProxy* m_proxy;
};

orvia::ITextWindowSceneRole* TextWindowOf(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == ptype::kMaskTextWindow
        ? dynamic_cast<orvia::ITextWindowSceneRole*>(primitive)
        : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Enable pass

// The enable pass of the render categories of `mask` (8 the lights, in
// slot order, after a new light pass begins; otherwise the render set):
// every node with a transformation enables or disables its primitive
// for the frame; with mask 4 the walk ends at the scene's camera. With
// `setCamera` the modelview matrix starts from the identity. The masking
// state of the pass (categories 0x33: masking mode not 1) is kept.
void CSceneGraph::EnableNodes(int32_t mask, int32_t frame, int32_t field, bool setCamera)
{
    d->EnablePass(mask, frame, field, setCamera, false);
}

// The same pass as EnableNodes(mask, frame, field, true) right after the
// camera pass (mask 4) at the same frame and field on this thread and
// context, as the output's frame runs them: the camera keeps the state and
// the enable that pass gave it, so neither is loaded again; where the walk
// reaches the camera the modelview matrix takes the view that pass left,
// as enabling the camera again would load it. Without that camera pass
// just before, it is EnableNodes(mask, frame, field, true).
void CSceneGraph::EnableNodesAfterCamera(int32_t mask, int32_t frame, int32_t field)
{
    d->EnablePass(mask, frame, field, true, true);
}

namespace {

// What the last camera pass on this thread left: the scene (its serial) and
// context it ran for, its frame and field, and, when it enabled the camera,
// the modelview matrix the camera loaded. The next enable pass on the thread
// uses it up, so only the pass right after the camera pass finds it.
struct CameraPassRecord
{
    uint64_t scene = 0; // 0: none
    const CGL* gl = nullptr;
    int32_t frame = 0;
    int32_t field = 0;
    bool enabled = false;
    double view[16] = {};
};
thread_local CameraPassRecord t_cameraPass;

} // namespace

// The auto-follow list's live nodes for one enable pass (none for the
// camera pass), copied under the list's lock into the scene's kept copy
// while no other pass holds it.
class CSceneGraph::Data::FollowerScratch
{
public:
    FollowerScratch(Data& data, bool wanted) : m_data(data)
    {
        if (!wanted) {
            return;
        }
        m_kept = !m_data.m_enableFollowersTaken.exchange(true);
        std::vector<CNode*>& into = m_kept ? m_data.m_enableFollowers : m_own;
        std::lock_guard<std::mutex> guard(m_data.m_autoFollowLock);
        if (m_data.m_autoFollowList) {
            m_data.m_autoFollowList->CollectNodes(&into);
        } else {
            into.clear();
        }
    }
    ~FollowerScratch()
    {
        if (m_kept) {
            m_data.m_enableFollowersTaken.store(false);
        }
    }
    FollowerScratch(const FollowerScratch&) = delete;
    FollowerScratch& operator=(const FollowerScratch&) = delete;

    const std::vector<CNode*>* operator->() const { return m_kept ? &m_data.m_enableFollowers : &m_own; }
    const std::vector<CNode*>& operator*() const { return *operator->(); }

private:
    Data& m_data;
    bool m_kept = false;
    std::vector<CNode*> m_own;
};

void CSceneGraph::Data::EnablePass(int32_t mask, int32_t frame, int32_t field, bool setCamera, bool keepCamera)
{
    const CameraPassRecord before = t_cameraPass;
    t_cameraPass.scene = 0;
    CGL* gl = setCamera && q.NodeCount() > 0 ? GL(ContextTypeCurrent) : nullptr;
    const CPrimitive* camera = q.GetCamera();
    const bool kept = keepCamera && gl && camera && before.scene == m_serial && before.gl == gl
        && before.frame == frame && before.field == field && mask != ptype::kMaskCamera;
    const bool playing = (q.GetPlayStateWord() & kPlaying) != 0;
    const bool masking = (mask & kPictureCategories) != 0 ? q.GetMaskingMode() != 1 : m_enableMaskState.load();
    const bool maskingChanged = masking != m_enableMaskState.load();
    if (gl) {
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        if (!kept) {
            q.ApplyCameraState(frame, field);
        }
    }
    const bool lights = mask == ptype::kMaskLight;
    if (lights) {
        q.ResetLightPass();
    }
    const CNodeMap& walked = lights ? m_lightSlots : m_renderSet;
    // Followers of the auto-follow list are enabled after the others, in list
    // order; a follower the list does not hold (not built since it joined)
    // is enabled with the others rather than not at all.
    FollowerScratch followers(*this, mask != ptype::kMaskCamera);
    const auto inList = [&followers](const CNode* node) {
        return std::find(followers->begin(), followers->end(), node) != followers->end();
    };
    bool cameraEnabled = false;
    {
        ScopedReadLock guard(walked);
        if (guard) {
            for (CNode* node = walked.First(); node; node = walked.Next(node)) {
                const bool isCamera = camera && node->GetPrimitive() == camera;
                // Followers are enabled after their references, in list order.
                if (node->GetTransformation() && !(node->HasAutoFollow() && inList(node))) {
                    if (isCamera && kept && before.enabled) {
                        // As the camera pass left it: its view, and the list
                        // it draws from rebuilt when the masking changed.
                        gl->MatrixMode(GL_MODELVIEW);
                        gl->LoadMatrixd(before.view);
                        if (maskingChanged) {
                            node->GetPrimitive()->SetGenWinDL(true);
                        }
                    } else {
                        const bool enabled =
                            node->UpdateEnable(mask, frame, field, setCamera, playing, maskingChanged);
                        cameraEnabled = cameraEnabled || (isCamera && enabled);
                    }
                }
                if (mask == ptype::kMaskCamera && isCamera) {
                    break;
                }
            }
        }
    }
    for (CNode* node : *followers) {
        node->UpdateEnable(mask, frame, field, setCamera, playing, maskingChanged);
    }
    m_enableMaskState.store(masking);
    if (gl && mask == ptype::kMaskCamera) {
        // The pass after this one may keep the camera as this pass left it.
        t_cameraPass.scene = m_serial;
        t_cameraPass.gl = gl;
        t_cameraPass.frame = frame;
        t_cameraPass.field = field;
        t_cameraPass.enabled = cameraEnabled;
        if (cameraEnabled) {
            gl->GetDoublev(GL_MODELVIEW_MATRIX, t_cameraPass.view);
        }
    }
}

// The reference camera takes its node's state at (frame, field); when
// there is none there, at the node's start frame (frame before the
// node's end) or end frame. False without a camera, its node or a state.
bool CSceneGraph::ApplyCameraState(int32_t frame, int32_t field)
{
    CPrimitive* camera = GetCamera();
    CNode* node = camera ? camera->GetOwnerNode() : nullptr;
    if (!node) {
        return false;
    }
    CAnimationState* state = node->GetAnimationState(frame, field, false);
    if (!state) {
        // Outside the camera's frames it holds its first or its last state.
        const int32_t held = frame < node->GetEndFrame() ? node->GetStartFrame() : node->GetEndFrame();
        state = node->GetAnimationState(held, field, false);
    }
    if (!state) {
        return false;
    }
    if (auto* role = dynamic_cast<orvia::ICameraRole*>(camera)) {
        role->TakeState(*state);
    }
    return true;
}

// The reference camera at a frame of the output: the frame resolved
// through the reference node's active transformation (its loops and
// pauses), held inside the node's start and end, and the node's state
// there handed to the camera, which then enables itself. False without
// a camera, its node, a transformation or a state.
bool CSceneGraph::UpdateCameraForFrame(int32_t frame, int32_t field)
{
    CPrimitive* camera = GetCamera();
    CNode* node = camera ? camera->GetOwnerNode() : nullptr;
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation) {
        return false;
    }
    const int32_t start = node->GetStartFrame();
    const int32_t resolved = transformation->GetStart() + transformation->ResolveFrame(frame);
    const int32_t held = std::clamp(resolved, start, std::max(start, node->GetEndFrame()));
    CAnimationState* state = node->GetAnimationState(held, field, false);
    if (!state) {
        return false;
    }
    if (auto* role = dynamic_cast<orvia::ICameraRole*>(camera)) {
        role->TakeState(*state);
    }
    camera->EnableWithState(state);
    return true;
}

// The default output's overlay layer follows the frame just drawn (the
// render pass calls it after a bookkeeping pass); false when the output
// has no overlay layer.
bool CSceneGraph::RefreshOverlayLayer()
{
    auto* layer = dynamic_cast<orvia::IOutputOverlayLayer*>(GetDefaultFrameBuffer());
    return layer && layer->RefreshOverlayLayer();
}

// Places a node and its subtree at a frame without drawing them: inside
// one matrix push, every node with an active transformation and a
// primitive has its state evaluated at the frame resolved through that
// transformation, and its primitive, under its own lock, applies the
// transform and enables itself for the state; then the node's children
// the same way (their matrices nest in their parent's).
void CSceneGraph::TransformNodeTreeAtFrame(CNode* node, int32_t frame, int32_t field)
{
    if (!node) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushMatrix();
    CPrimitive* primitive = node->GetPrimitive();
    if (const CTransformation* transformation = node->GetActiveTransformation(); transformation && primitive) {
        const int32_t resolved = transformation->GetStart() + transformation->ResolveFrame(frame);
        if (CAnimationState* state = node->GetAnimationState(resolved, field, false)) {
            CPrimitiveLockGuard lock(*primitive);
            primitive->Transform(state, resolved, field, false, true, true, true);
            primitive->EnableWithState(state);
        }
    }
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        TransformNodeTreeAtFrame(child, frame, field);
    }
    gl->PopMatrix();
}

// ---------------------------------------------------------------------------
// Effects and object textures

// NotifyEffects on the camera, the global light, every light and the
// picture primitives of the last z-map.
void CSceneGraph::NotifyAllEffects()
{
    for (CPrimitive* fixed : {GetCamera(), GetGlobalLight()}) {
        if (fixed) {
            fixed->NotifyEffects();
        }
    }
    {
        ScopedReadLock guard(d->m_lightSlots);
        if (guard) {
            for (CNode* node = d->m_lightSlots.First(); node; node = d->m_lightSlots.Next(node)) {
                if (CPrimitive* light = node->GetPrimitive()) {
                    light->NotifyEffects();
                }
            }
        }
    }
    for (const auto& [depth, node] : d->m_zmap) {
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (primitive && (primitive->GetRenderPassMask() & kPictureCategories) != 0) {
            primitive->NotifyEffects();
        }
    }
}

// ---------------------------------------------------------------------------
// End of a render pass

// The last step of a render pass: each ordered primitive's OnFramePass in
// draw order (an update still due on a node that holds its last frame
// clears `allDone`); then, with bookkeeping, every node but cameras is
// marked seen (play mark 3) and moves on to its next transformation
// when the running one ended (a move of a node that was not playing
// clears `allDone`); without bookkeeping any such node clears it.
void CSceneGraph::EndOfPassUpdate(const ZMap& zmap, bool forward, int32_t frame, bool* allDone, bool bookkeeping)
{
    bool done = allDone ? *allDone : true;
    const auto visit = [&](CNode* node) {
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (!primitive) {
            return;
        }
        primitive->OnFramePass(node, frame, bookkeeping);
        if (primitive->NeedsUpdate() && node->GetHoldLastFrame()) {
            done = false;
        }
    };
    if (forward) {
        for (const auto& entry : zmap) {
            visit(entry.second);
        }
    } else {
        for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
            visit(it->second);
        }
    }
    {
        ScopedReadLock guard(d->m_nodes);
        if (guard) {
            for (CNode* node = d->m_nodes.First(); node; node = d->m_nodes.Next(node)) {
                const CPrimitive* primitive = node->GetPrimitive();
                if (!primitive || primitive->GetRenderPassMask() == ptype::kMaskCamera) {
                    continue;
                }
                if (!bookkeeping) {
                    done = false;
                    continue;
                }
                const bool wasPlaying = node->GetArmState() == 1;
                node->SetArmState(3);
                if (node->AdvanceTransformation() && !wasPlaying) {
                    done = false;
                }
            }
        }
    }
    if (allDone) {
        *allDone = done;
    }
}

// ---------------------------------------------------------------------------
// Culling

// A primitive not yet tested (culling state 3) is transformed at the
// node's frame and field and asked of the camera: outside its view
// frustum gives state 1, inside state 0 and a place in `inside`.
void CSceneGraph::CullNode(CNode* node, std::set<CPrimitive*>& inside)
{
    // Only nodes of this scene (a cheap test: the pass visits every node).
    CPrimitive* primitive = node && node->GetScene() == this ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetCullingState() != 3) {
        return;
    }
    int32_t frame = primitive->GetCurrentFrame();
    int32_t field = 0;
    if (const CTransformation* transformation = node->GetActiveTransformation()) {
        frame = transformation->GetStart() + transformation->ResolveFrame(frame);
        const orvia::ISceneOutput* output = GetFrameBuffer();
        field = output ? output->GetCurrentField() : 0;
    } else {
        field = primitive->GetCurrentField();
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushMatrix();
    CAnimationState* state = node->GetAnimationState(frame, field, false);
    primitive->Transform(state, frame, field, true, true, true, true);
    auto* camera = dynamic_cast<orvia::IViewFrustumRole*>(GetCamera());
    // Without a camera that can tell, everything counts as inside.
    const bool in = !camera || camera->IsInViewFrustum(*primitive);
    primitive->SetCullingState(in ? 0 : 1);
    if (in) {
        inside.insert(primitive);
    }
    gl->PopMatrix();
}

// ---------------------------------------------------------------------------
// Play preparation and captures

// Before a scene plays: the media are reset (SetMediaFrame(-1)), text
// windows leave object-texture drawing, their
// flag goes to 0, every transformation is reset to the start, and the
// transform set is activated again (not in the editing-system mode).
bool CSceneGraph::PrepareForPlay()
{
    SetMediaFrame(-1);
    for (CNode* node = d->NextIn(d->m_renderSet, nullptr); node; node = d->NextIn(d->m_renderSet, node)) {
        if (orvia::ITextWindowSceneRole* window = TextWindowOf(*node)) {
            window->SetObjectTextureMode(false);
        }
    }
    SetTextWindowsFlag(0);
    d->ResetTransformations(-1, nullptr);
    if (!Data::s_editingSystemMode.load()) {
        d->m_managerUpdate.store(true);
        d->m_transformEvents->ReactivateTransformSet();
        d->m_managerUpdate.store(false);
    }
    // A scene without followers is ready as it is; otherwise the followers
    // must have been placed.
    return GetAutoFollowCount() == 0 || ApplyAutoFollow(0, nullptr, false);
}

// ---------------------------------------------------------------------------
// Auto-follow list

// Rebuilds the list of following nodes (references first) and brings
// content conditions and pending visibilities up to date (`changed` is
// set when a content condition or a group's spacing changed something);
// the first 3D template with a layout pending lays itself out, the scene
// is enabled on its default output while it is neither running nor
// taking pending visibility, and (for no node, or a node inside one) the
// auto-spacing groups space their children again. True when the list
// has entries.
bool CSceneGraph::BuildAutoFollowList(bool* changed, CNode* node)
{
    LogTimerScope timing(CLogger::Instance().IsEnabled());
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> guard(d->m_autoFollowLock);
        if (!d->m_autoFollowList) {
            d->m_autoFollowList = std::make_unique<CTemplateDataList>();
        }
        d->m_autoFollowList->BuildFromScene(*this, CTemplateDataList::kReferencesFirst);
        count = d->m_autoFollowList->GetCount();
    }
    CLogger::Instance().LogTimed("AutoFollow", "AutoFollow List built, %d items", count);
    const bool pendingVisibility = (GetPlayStateWord() & kPendingVisibility) != 0;
    orvia::ITemplateLayoutRole* pendingLayout = nullptr;
    std::vector<CNode*> spacingGroups;
    for (CNode* walked = d->NextIn(d->m_renderSet, nullptr); walked; walked = d->NextIn(d->m_renderSet, walked)) {
        CPrimitive* primitive = walked->GetPrimitive();
        if (!primitive) {
            continue;
        }
        if (primitive->GetTypeId() == ptype::Template3D && !pendingLayout) {
            auto* layout = dynamic_cast<orvia::ITemplateLayoutRole*>(primitive);
            pendingLayout = layout && layout->IsLayoutPending() ? layout : nullptr;
        } else if (primitive->GetTypeId() == ptype::AutoSpacingGroup) {
            spacingGroups.push_back(walked);
        }
        if (orvia::ITransitionCondition* condition = primitive->GetContentCondition()) {
            if (condition->Evaluate(this) && changed) {
                *changed = true;
            }
        }
        if (pendingVisibility) {
            primitive->ApplyPendingVisibility();
        }
    }
    // One template lays itself out again; the others follow at their next draw.
    if (pendingLayout) {
        pendingLayout->Relayout();
    }
    // The bounds the followers are placed by must be current on the output.
    orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    if (output && !output->IsSpecialOutputMode() && !IsRunning() && !pendingVisibility) {
        output->EnableScene(*this, ptype::kMaskTemplate);
    }
    if (!node || node->FindAncestorOfType(ptype::AutoSpacingGroup)) {
        for (CNode* groupNode : spacingGroups) {
            // A group that re-spaced before may have changed the scene.
            CPrimitive* group = ContainsNode(groupNode) ? groupNode->GetPrimitive() : nullptr;
            if (auto* spacing = TypeOf(group) == ptype::AutoSpacingGroup
                    ? dynamic_cast<orvia::IAutoSpacingRole*>(group)
                    : nullptr) {
                spacing->Respace(changed, node);
            }
        }
    }
    return count > 0;
}

// Applies the list at the frame (a thread without a GL context borrows
// the default output's view context for it). With a node: the one-time relations of
// the followers recorded on it and its ancestors (live ones count as
// applied); without: every entry, once more with `secondPass` when the
// order could not be settled. False without entries.
bool CSceneGraph::ApplyAutoFollow(int32_t frame, CNode* node, bool secondPass)
{
    if (GetAutoFollowCount() == 0) {
        return false;
    }
    // Bounding boxes need a GL context: a thread without one borrows the view's.
    ViewContextScope context(GetDefaultFrameBuffer(), d->m_document);
    std::lock_guard<std::mutex> guard(d->m_autoFollowLock);
    if (!d->m_autoFollowList || d->m_autoFollowList->GetCount() == 0) {
        return false;
    }
    CLogger::Instance().Log(3, "AutoFollow", "ApplyAutoFollow called on %d nodes", d->m_autoFollowList->GetCount());
    ProxyBusyScope busy(d->m_proxy);
    bool result = false;
    if (node) {
        const std::vector<CNode*> chain = node->GetFollowerChain();
        bool any = false;
        result = true;
        for (CNode* follower : chain) {
            // A follower pointer outlives its node; only nodes of this scene are used.
            if (!ContainsNode(follower)) {
                continue;
            }
            any = true;
            const CAutoFollowSettings* settings = follower->GetAutoFollowSettings();
            const uint32_t mode = settings ? settings->flags & (CNode::kSettingsAsKeys | CNode::kSettingsSuspended) : 0;
            if (mode != CNode::kSettingsAsKeys) {
                continue; // live relations follow while they evaluate
            }
            result = d->m_autoFollowList->ApplyFromAlongFollowers(follower, frame) && result;
        }
        result = any && result;
    } else {
        bool again = false;
        result = d->m_autoFollowList->ApplyAll(frame, &again);
        if (secondPass && again) {
            result = d->m_autoFollowList->ApplyAll(frame, nullptr);
        }
    }
    CLogger::Instance().Log(3, "AutoFollow", "ApplyAutoFollow Complete");
    return result;
}

// ---------------------------------------------------------------------------
// Media frame and auto-spacing groups

// Hands the frame to the media of every node (id order): movies, flipbooks,
// 3D objects' material movies, plug-in objects, 3D characters and 3D
// templates (MediaFrameRole.h). The answer of the last of them, false
// without any. Play start passes 0, a reset -1.
bool CSceneGraph::SetMediaFrame(int32_t frame)
{
    bool result = false;
    // The media may change the scene while they take the frame: one step at a time.
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !CarriesFrameMedia(primitive->GetTypeId())) {
            continue;
        }
        auto* media = dynamic_cast<orvia::IMediaFrameRole*>(primitive);
        result = media ? media->TakeMediaFrame(frame) : false;
    }
    return result;
}

// Turns the group node of `member` (null: the event announcement node)
// into an auto-spacing group: a new auto-spacing primitive (from the
// primitive factory) takes its spacing from the scene and replaces the
// node's primitive, which is deleted. Null, changing nothing, for a node
// without children, a 3D template or a 3D template's child, a node
// inside an auto-spacing group, or without a maker of the group kind.
CPrimitive* CSceneGraph::CreateAutoSpacingGroup(CPrimitive* member)
{
    CNode* node = member ? member->GetOwnerNode() : d->GetEventAnnouncementNode();
    if (!node || !ContainsNode(node) || node->GetChildCount() < 1) {
        return nullptr;
    }
    const CNode* parent = node->GetParent();
    if (TypeOf(node->GetPrimitive()) == ptype::Template3D
        || (parent && parent != node && TypeOf(parent->GetPrimitive()) == ptype::Template3D)
        || FindAutoSpacingAncestor(node)) {
        return nullptr;
    }
    std::unique_ptr<CPrimitive> group = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(ptype::AutoSpacingGroup);
    if (!group) {
        return nullptr;
    }
    if (auto* spacing = dynamic_cast<orvia::IAutoSpacingRole*>(group.get())) {
        spacing->TakeSpacingFrom(*this);
    }
    CPrimitive* created = group.release();
    ReplacePrimitive(*this, *node, created);
    return created;
}

// The reverse: the group (null: the first one on the event announcement
// node's parent chain) spaces its children once more and gives way to a
// plain group primitive, which is returned; the auto-follow list is
// rebuilt. Null, changing nothing, for no group or a group without children.
CPrimitive* CSceneGraph::RemoveAutoSpacingGroup(CPrimitive* group)
{
    if (!group) {
        group = FindAutoSpacingAncestor(nullptr);
    }
    CNode* node = TypeOf(group) == ptype::AutoSpacingGroup ? group->GetOwnerNode() : nullptr;
    if (!node || node->GetPrimitive() != group || node->GetChildCount() < 1) {
        return nullptr;
    }
    if (auto* spacing = dynamic_cast<orvia::IAutoSpacingRole*>(group)) {
        spacing->StopSpacing();
    }
    auto* plain = new CPrimitive(false);
    ReplacePrimitive(*this, *node, plain);
    BuildAutoFollowList(nullptr, nullptr);
    return plain;
}

// Entries of the list (0 before the first build).
int32_t CSceneGraph::GetAutoFollowCount() const
{
    std::lock_guard<std::mutex> guard(d->m_autoFollowLock);
    return d->m_autoFollowList ? d->m_autoFollowList->GetCount() : 0;
}

// The live nodes of the list in list order.
std::vector<CNode*> CSceneGraph::GetAutoFollowNodes() const
{
    std::lock_guard<std::mutex> guard(d->m_autoFollowLock);
    return d->m_autoFollowList ? d->m_autoFollowList->GetNodes() : std::vector<CNode*>{};
}

bool CSceneGraph::Data::ResetTransformations(int32_t frame, const QString* name)
{
    for (CNode* node = q.GetNextNodeInTransform(nullptr, name); node; node = q.GetNextNodeInTransform(node, name)) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->ResetPlayState(frame);
        }
    }
    return true;
}

// Every node's active transformation moves to `frame` (its pauses,
// loops and holds stay as they are): a take starts the message's
// animations there.
void CSceneGraph::SetNodesFrame(int32_t frame)
{
    for (CNode* node = GetNextNodeInTransform(nullptr, nullptr); node; node = GetNextNodeInTransform(node, nullptr)) {
        if (CTransformation* transformation = node->GetActiveTransformation()) {
            transformation->SetCurrentFrame(frame);
        }
    }
}

// Renders the primitive's node alone through the default output (the
// scene counts as loading meanwhile); a hidden primitive stays hidden.
// 0 without a primitive, an output or a node of this scene.
int32_t CSceneGraph::RenderNodeImage(CPrimitive* primitive, void* argument)
{
    orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    if (!primitive || !output) {
        return 0;
    }
    CNode* node = primitive->GetOwnerNode();
    d->m_captureNode.store(node);
    if (!node || !ContainsNode(node)) {
        d->m_captureNode.store(nullptr);
        return 0;
    }
    const bool visible = primitive->IsVisible();
    d->SetLoading(true);
    int32_t result = 0;
    try {
        const bool pbuffer = GL(ContextTypeCurrent) == GL(ContextTypePBuf);
        result = output->CaptureNode(*this, *node, 2, argument, pbuffer);
    } catch (...) {
        d->SetLoading(false);
        d->m_captureNode.store(nullptr);
        throw;
    }
    d->SetLoading(false);
    d->m_captureNode.store(nullptr);
    if (!visible) {
        primitive->SetVisible(false, 1);
    }
    return result;
}

// Every data object of the render set previews (`force`: its first
// record even when it does not preview on read); whether any did.
bool CSceneGraph::PreviewDataObjects(bool force)
{
    bool any = false;
    ScopedReadLock guard(d->m_renderSet);
    if (!guard) {
        return false;
    }
    for (CNode* node = d->m_renderSet.First(); node; node = d->m_renderSet.Next(node)) {
        if (auto* data = dynamic_cast<orvia::IDataObjectSceneRole*>(node->GetPrimitive())) {
            any = data->Preview(force) || any;
        }
    }
    return any;
}

// Every data object of the render set takes its stored source and its
// targets again (CPrimitive::Refresh), as a read does once the message's
// named properties are in place; whether there was one.
bool CSceneGraph::RefreshDataObjects()
{
    // Collected under the lock and refreshed after it: a refresh walks the
    // scene's nodes for its targets.
    std::vector<CPrimitive*> objects;
    {
        ScopedReadLock guard(d->m_renderSet);
        if (!guard) {
            return false;
        }
        for (CNode* node = d->m_renderSet.First(); node; node = d->m_renderSet.Next(node)) {
            if (dynamic_cast<orvia::IDataObjectSceneRole*>(node->GetPrimitive())) {
                objects.push_back(node->GetPrimitive());
            }
        }
    }
    for (CPrimitive* object : objects) {
        object->Refresh();
    }
    return !objects.empty();
}

// ---------------------------------------------------------------------------
// Text windows

// Render set: every text window takes the byte.
void CSceneGraph::SetTextWindowsFlag(uint8_t value)
{
    for (CNode* node = d->NextIn(d->m_renderSet, nullptr); node; node = d->NextIn(d->m_renderSet, node)) {
        if (orvia::ITextWindowSceneRole* window = TextWindowOf(*node)) {
            window->SetWindowsFlag(value);
        }
    }
}

// The first node (id order) of a MultiFX page (type 21).
CNode* CSceneGraph::FindFirstType21Node() const
{
    return d->FindFirst([](CNode& node) {
        return node.GetPrimitive() && node.GetPrimitive()->GetTypeId() == ptype::MultiFXPage;
    });
}

int32_t CSceneGraph::Data::CountTextWindowsOfKinds(int32_t first, int32_t second, bool visibleOnly) const
{
    int32_t count = 0;
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        const orvia::ITextWindowSceneRole* window = TextWindowOf(*node);
        if (!window || (visibleOnly && !node->GetPrimitive()->IsVisible())) {
            continue;
        }
        const int32_t kind = window->GetWindowKind();
        count += kind == first || kind == second ? 1 : 0;
    }
    return count;
}

// Text windows of kind 4 or 5 / 3 (visible ones only when asked).
int32_t CSceneGraph::CountTimerWindows(bool visibleOnly) const
{
    return d->CountTextWindowsOfKinds(orvia::ITextWindowSceneRole::kTimerUp, orvia::ITextWindowSceneRole::kTimerDown,
                                   visibleOnly);
}

int32_t CSceneGraph::CountClockWindows(bool visibleOnly) const
{
    return d->CountTextWindowsOfKinds(orvia::ITextWindowSceneRole::kClock, orvia::ITextWindowSceneRole::kClock,
                                   visibleOnly);
}

// Visible clocks and timers exist; counted again when asked or unknown.
bool CSceneGraph::HasClocksOrTimers(bool recount)
{
    if (!recount && d->m_cachedClockCount.load() >= 0) {
        return d->m_cachedClockCount.load() > 0;
    }
    d->m_cachedClockCount.store(CountClockWindows(true) + CountTimerWindows(true));
    return d->m_cachedClockCount.load() > 0;
}
