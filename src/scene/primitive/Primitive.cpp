#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "core/strings/StringConversions.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "gl/CS.h"
#include "scene/ports/2DObjectEffect.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/AttributeAvailability.h"
#include "scene/primitive/StateTransform.h"

#include <algorithm>
#include <set>
#include <iterator>
#include <vector>

namespace {

// Longest chain of embedding parents followed (guards against a cycle).
constexpr int kMaxEmbeddingDepth = 64;
// Frames a second of an imported animation drawn without an output.
constexpr double kImportedSceneRateWithoutOutput = 30.0;

// Texture property numbers and the kind of per-surface attribute each sets.
int32_t SurfaceKindOfProperty(int32_t property)
{
    switch (property) {
    case 16: return 0; // scale x
    case 17: return 1; // scale y
    case 18: return 2; // offset x
    case 19: return 3; // offset y
    case 20: return 4; // rotation
    case 45: return 6; // centre x
    case 46: return 7; // centre y
    default: return -1;
    }
}

template <class Fn>
void GuardStep(const char* step, Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        orvia::LogCaughtSceneException("Main", std::string("CPrimitive::~CPrimitive (") + step + ") caught exception");
    }
}

// A custom object (its type field says so whatever class id it answers)
// belongs to no scene: its properties live in the application's current
// property manager, the one of the scene the canvas document shows on its
// current output, whose message stores them.
bool KeepsPropertiesWithApplication(int32_t typeField)
{
    return typeField == orvia::ptype::CustomObject;
}

} // namespace

CPrimitive::Data::Data(CPrimitive& primitive, bool property24) : q(primitive), m_boolProperty24(property24)
{
}

CPrimitive::Data::~Data() = default;

// The argument becomes bool property 24.
CPrimitive::CPrimitive(bool property24) : d(std::make_unique<Data>(*this, property24))
{
}

// In this order: the WinDL display list is deleted (through the drawing
// thread's GL when a context is current, else queued for the next holder of
// one); the property container of the key is removed from the scene's
// property manager (no other manager is asked); the owned attachment, the
// object effects, the content condition and the property key go. The
// owner node, the embedding parent, the motion path and the attached
// image effect are left alone. Never throws.
CPrimitive::~CPrimitive()
{
    GuardStep("display list", [this] { d->DeleteWinDisplayList(); });
    GuardStep("property container", [this] { d->RemovePropertyContainer(); });
    GuardStep("attachment", [this] { d->m_attachment.reset(); });
    GuardStep("effects", [this] { d->m_effects.clear(); });
    GuardStep("content condition", [this] { d->m_contentCondition.reset(); });
}

void CPrimitive::Data::DeleteWinDisplayList()
{
    if (m_winDL == 0) {
        return;
    }
    const uint32_t list = m_winDL;
    m_winDL = 0;
    CGL* gl = GL(ContextTypeCurrent);
    if (gl->GetCurrentContext()) {
        gl->DeleteLists(list, 1);
    } else {
        // No context of the share group here: the next holder of one deletes it.
        orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Release(orvia::GLObjectKind::DisplayLists, list, 1);
    }
}

void CPrimitive::Data::RemovePropertyContainer()
{
    if (m_propertyKey.isEmpty() || !m_ownerNode || !m_ownerNode->GetScene()) {
        return;
    }
    if (orvia::IPropertyManager* manager = m_ownerNode->GetScene()->GetPropertyManager()) {
        manager->RemoveContainer(m_propertyKey, 0);
    }
}

// ---------------------------------------------------------------------------
// Attributes and classification

bool CPrimitive::GetAttributeDefault(int32_t id, double* value) const
{
    if (!value) {
        return false;
    }
    if (id < orvia::attr::kFirstSurfaceTextureId) {
        if (id != orvia::attr::RGBADiffuse) {
            return false;
        }
        *value = 16777215.0;
        return true;
    }
    if (id <= orvia::attr::kLastSurfaceTextureId) {
        const auto parts = orvia::attr::DecodeSurfaceTextureId(id);
        if (!parts.valid) {
            return false;
        }
        *value = orvia::attr::SurfaceTextureDefault(id);
        return true;
    }
    return d->GetEffectAttributeDefault(id, value);
}

bool CPrimitive::Data::GetEffectAttributeDefault(int32_t id, double* value) const
{
    for (const auto& effect : m_effects) {
        if (effect->OwnsAttribute(id)) {
            effect->GetAttributeDefault(id, value);
            return true; // whatever the effect answered
        }
    }
    return false;
}

bool CPrimitive::GetAttributeName(int32_t id, QString* name) const
{
    if (!name) {
        return false;
    }
    if (const char* shared = orvia::attr::SharedName(id)) {
        *name = QString::fromLatin1(shared);
        return true;
    }
    if (orvia::attr::IsSurfaceTexture(id)) {
        if (orvia::attr::DecodeSurfaceTextureId(id).valid) {
            *name = QString::fromLatin1(orvia::attr::SurfaceTextureName(id).c_str());
        }
        return true; // an invalid kind leaves the name as it was
    }
    if (id >= orvia::attr::kFirstEffectId && d->GetEffectAttributeName(id, name)) {
        return true;
    }
    *name = QString::fromLatin1(orvia::attr::UnnamedName(id).c_str());
    return false;
}

bool CPrimitive::Data::GetEffectAttributeName(int32_t id, QString* name) const
{
    for (const auto& effect : m_effects) {
        if (effect->OwnsAttribute(id)) {
            effect->GetAttributeName(id, *name);
            return true;
        }
    }
    return false;
}

// The id of an attribute by its display name (ignoring case): the shared
// names, the per-surface names and the effects' names; -1 when none.
int32_t CPrimitive::FindAttributeByName(const QString& name) const
{
    for (int32_t id = 0; id < orvia::attr::kSharedCount; ++id) {
        if (name.compare(QLatin1String(orvia::attr::SharedName(id)), Qt::CaseInsensitive) == 0) {
            return id;
        }
    }
    return -1;
}

bool CPrimitive::IsMeshObject() const
{
    return orvia::ptype::IsMeshObject(GetTypeId());
}

bool CPrimitive::Is3DText() const
{
    return orvia::ptype::Is3DText(GetTypeId());
}

bool CPrimitive::IsMeshOr3DText() const
{
    return IsMeshObject() || Is3DText();
}

// Type id 1, 2, 3 or 42.
bool CPrimitive::IsMeshOrCharacter() const
{
    return orvia::ptype::IsMeshOrCharacter(GetTypeId());
}

// Whether the attribute applies to this primitive (AttributeAvailability.h);
// ids 1000..1999 also need a visual primitive whose owner node's active
// transformation keys the id under the given name (when one is given).
bool CPrimitive::IsAttributeAvailable(int32_t id, const QString* name) const
{
    if (orvia::attr::IsPrimitiveSpecific(id)) {
        return d->IsPrimitiveSpecificAvailable(id, name);
    }
    return orvia::IsAttributeAvailableFor(id, {GetTypeId(), GetRenderPassMask(), GetSurfaceCount()});
}

bool CPrimitive::Data::IsPrimitiveSpecificAvailable(int32_t id, const QString* name) const
{
    if (!orvia::IsVisualSubject({q.GetTypeId(), q.GetRenderPassMask(), 0}) || !m_ownerNode) {
        return false;
    }
    const CTransformation* transformation = m_ownerNode->GetActiveTransformation();
    if (!transformation) {
        return false;
    }
    if (!name || name->isEmpty()) {
        return true;
    }
    QString nodeName;
    m_ownerNode->GetAttributeName(id, &nodeName);
    return transformation->HasKeyTrack(id) && nodeName.compare(*name, Qt::CaseInsensitive) == 0;
}

// Clears every key track of the transformation, then AddDefaultKeysTo with it;
// null gives false.
bool CPrimitive::ResetTransformationKeys(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    transformation->ClearKeys();
    return AddDefaultKeysTo(transformation);
}

// Slot 47 with null.
bool CPrimitive::AddDefaultKeys()
{
    return AddDefaultKeysTo(nullptr);
}

// Default keys at the transformation's start (the active one for null):
// XPosition, YPosition 0.0, ZPosition the node's default depth, the three
// scales 1.0, and RGBADiffuse white when it is available. False without
// an owner node; true when any key was set.
bool CPrimitive::AddDefaultKeysTo(CTransformation* transformation)
{
    if (!d->m_ownerNode) {
        return false;
    }
    CTransformation* target = transformation ? transformation : d->m_ownerNode->GetTransformation();
    if (!target) {
        return false;
    }
    const int32_t start = target->GetStart();
    namespace attr = orvia::attr;
    const std::pair<int32_t, double> keys[] = {
        {attr::XPosition, 0.0},
        {attr::YPosition, 0.0},
        {attr::ZPosition, d->m_ownerNode->GetDefaultDepth()},
        {attr::XScale, 1.0},
        {attr::YScale, 1.0},
        {attr::ZScale, 1.0},
    };
    bool any = false;
    for (const auto& [id, value] : keys) {
        any |= d->m_ownerNode->SetKeyFrame(id, start, value, -1, 1, target, false);
    }
    if (IsAttributeAvailable(attr::RGBADiffuse, nullptr)) {
        any |= d->m_ownerNode->SetKeyFrame(attr::RGBADiffuse, start, 16777215.0, -1, 1, target, false);
    }
    return any;
}

// (channel + surface * 10 + 201) * 10.
int32_t CPrimitive::MakeSurfaceTextureAttributeId(int32_t surface, int32_t channel)
{
    return orvia::attr::MakeSurfaceTextureId(surface, channel);
}

// The base id plus the kind of a texture property (16-20, 45, 46); other
// properties leave the base id.
int32_t CPrimitive::ToSurfaceAttributeId(int32_t baseId, int32_t property)
{
    const int32_t kind = SurfaceKindOfProperty(property);
    return kind < 0 ? baseId : baseId + kind;
}

// ---------------------------------------------------------------------------
// Drawing, transform and lifecycle

// Calls OnRender with the state.
void CPrimitive::Render(CAnimationState* state, const int32_t*, int32_t)
{
    OnRender(state);
}

void CPrimitive::OnRender(CAnimationState*)
{
}

// False: the subclass drew nothing.
bool CPrimitive::DrawContent(CAnimationState*, const int32_t*, int32_t)
{
    return false;
}

void CPrimitive::Enable(int32_t)
{
}

void CPrimitive::Disable()
{
}

// Multiplies the current model-view matrix of the drawing thread's GL by
// the node's transform for the state, ancestors first (PrimitiveTransform.h).
void CPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                           bool rotation, bool translation)
{
    CNode* node = d->m_ownerNode;
    if (!node) {
        return;
    }
    const CTransformation* active = node->GetActiveTransformation();
    if (active && active->GetImportedAnimation()) {
        ApplyExternalAnimation(frame, field, parent, scale, rotation, translation);
        return;
    }
    scale &= d->m_scaleEnabled;
    rotation &= d->m_rotationEnabled;
    translation &= d->m_translationEnabled;
    parent &= d->m_inheritParentEnabled;

    CSceneGraph* scene = node->GetScene();
    // Ancestors first, so that the root's transform is applied first. While
    // the scene is not being played, each ancestor is taken at its own
    // transformation's current frame.
    if (parent) {
        CNode* parentNode = node->GetParent();
        CPrimitive* parentPrimitive = parentNode ? parentNode->GetPrimitive() : nullptr;
        if (parentPrimitive) {
            const int32_t ancestorFrame = scene && !scene->GetElementsStateBit0() ? -1 : frame;
            if (CAnimationState* parentState = parentNode->GetAnimationState(ancestorFrame, field)) {
                if (d->m_parentParts) {
                    parentPrimitive->Transform(parentState, frame, field, parent, scale, rotation, translation);
                } else {
                    parentPrimitive->Transform(parentState, frame, field, parent, true, true, true);
                }
            }
        }
    }
    if (!state) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    orvia::StateTransform::Apply(*gl, *state, {scale, rotation, translation}, scene && scene->UsesQuaternions(),
                                 d->m_boolProperty31);
    if (d->m_storeMatrix) {
        gl->GetFloatv(GL_MODELVIEW_MATRIX, d->m_storedMatrix.data());
    }
}

// The render-pass mask is not 32.
bool CPrimitive::CanHoldFrames() const
{
    return GetRenderPassMask() != orvia::ptype::kMaskTimelineControl;
}

// With `propagate` the parent node's primitive is set first.
void CPrimitive::SetStoreMatrix(bool value, bool propagate)
{
    if (propagate && d->m_ownerNode) {
        CNode* parent = d->m_ownerNode->GetParent();
        if (parent && parent->GetPrimitive()) {
            parent->GetPrimitive()->SetStoreMatrix(value, propagate);
        }
    }
    d->m_storeMatrix = value;
}

// 0..1: the node's opacity times its ancestors' (100 - Transparency, in
// percent, when the opacity-from-transparency flag is set).
double CPrimitive::GetCumulativeOpacity(CNode* node, CAnimationState* state)
{
    if (!node) {
        return 1.0;
    }
    CPrimitive* primitive = node->GetPrimitive();
    if (primitive && (!state || state->GetOwner() != static_cast<IAnimationNode*>(node))) {
        state = node->GetAnimationState(primitive->GetCurrentFrame(), primitive->GetCurrentField());
    }
    if (!primitive || !state) {
        return 1.0;
    }
    const double opacity =
        primitive->d->m_opacityFromTransparency ? 100.0 - state->GetAttribute(orvia::attr::Transparency, true) : 100.0;
    return GetCumulativeOpacity(node->GetParent(), nullptr) * opacity * 0.01;
}

// Passes the hint to the primitive of every child node.
void CPrimitive::OnTimeline(int32_t hint)
{
    if (!d->m_ownerNode) {
        return;
    }
    for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
        if (CPrimitive* primitive = child->GetPrimitive()) {
            primitive->OnTimeline(hint);
        }
    }
}

// Writes 0.0 through each non-null pointer.
void CPrimitive::GetTwoValues(double* first, double* second)
{
    if (first) {
        *first = 0.0;
    }
    if (second) {
        *second = 0.0;
    }
}

// GetScreenPosition: PrimitiveBounds.cpp.

// Resets every object effect, in list order.
void CPrimitive::ResetEffects()
{
    for (const auto& effect : d->m_effects) {
        effect->Reset();
    }
}

// Every effect frees what it made in the calling thread's GL context
// (its frame-buffer objects); an output does this on its play thread as
// a message joins its play and when it leaves.
void CPrimitive::ReleaseEffectResources()
{
    for (const auto& effect : d->m_effects) {
        effect->ReleaseResources();
    }
}

// The object's own file names (GetFileNamesW) and then the texture
// files its effects use, in list order.
void CPrimitive::CollectTextures(QStringList& names)
{
    GetFileNamesW(names);
    std::vector<QString> files;
    for (const auto& effect : d->m_effects) {
        effect->CollectTextures(files);
    }
    for (QString& file : files) {
        names.append(std::move(file));
    }
}

// The object's program, else that of the nearest ancestor node's
// primitive that has one; null when none has.
CGLSLProgram* CPrimitive::GetShaderProgram() const
{
    if (d->m_shaderProgram) {
        return d->m_shaderProgram;
    }
    for (const CNode* node = d->m_ownerNode ? d->m_ownerNode->GetParent() : nullptr; node; node = node->GetParent()) {
        if (const CPrimitive* primitive = node->GetPrimitive(); primitive && primitive->d->m_shaderProgram) {
            return primitive->d->m_shaderProgram;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Content and file names

// Narrow file names the primitive uses (none in the base).
void CPrimitive::GetFileNames(std::list<std::string>&)
{
}

// The names of GetFileNames converted to wide text, appended.
void CPrimitive::GetFileNamesW(QStringList& names)
{
    std::list<std::string> narrow;
    GetFileNames(narrow);
    for (const std::string& name : narrow) {
        names.append(AnsiToWide(name));
    }
}

// Adds the data-source names of the node's key database links at the
// head, each once; the number of links the node has.
int32_t CPrimitive::GetDataSourceNames(QStringList& names)
{
    // The base has no data link of its own (kinds with one add theirs);
    // the database links of the node's keys join at the head of the list,
    // each name once. The count is the node's.
    if (!d->m_ownerNode) {
        return 0;
    }
    QStringList links;
    const int32_t count = d->m_ownerNode->CollectDBLinks(links);
    for (const QString& name : links) {
        if (!name.isEmpty() && !names.contains(name)) {
            names.prepend(name);
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Hooks, flags and texture names

// Every bit of the mask set in the flags word.
bool CPrimitive::HasFlags(uint32_t mask) const
{
    return (GetFlags() & mask) == mask;
}

// The pending-update trio: while the scene holds updates (on air),
// Update hands each update to DeferUpdate; when the scene releases them,
// primitives that answer HasPendingUpdate apply theirs in
// ApplyPendingUpdate. The base keeps none (E_NOTIMPL).
int32_t CPrimitive::DeferUpdate(int32_t, int32_t, int32_t, void*)
{
    return orvia::E_NOTIMPL;
}

int32_t CPrimitive::ApplyPendingUpdate()
{
    return orvia::E_NOTIMPL;
}

// Slot 205 with true.
void CPrimitive::RequestRebuild()
{
    SetGenWinDL(true);
}

// Hands the value over through the pending visibility (atomic). It is
// applied at once without an owner node or a scene, with flag 0x4, or
// while the scene is not running; else the render pass takes it (slot
// 115). Flag 0x1 passes the call on to the children's primitives; flag
// 0x2 lets the content condition refuse to show. A hidden event
// primitive marks its node's text colour.
void CPrimitive::SetVisible(bool visible, int32_t flags)
{
    // A content condition may refuse to show the primitive.
    if (visible && (flags & 0x2) != 0 && d->m_contentCondition && !d->m_contentCondition->Evaluate(GetSceneGraph())) {
        return;
    }
    d->m_pendingVisibility.exchange(visible ? 1 : 0, std::memory_order_acq_rel);
    const CSceneGraph* scene = d->m_ownerNode ? d->m_ownerNode->GetScene() : nullptr;
    // While the scene plays, the render pass takes the change at its next frame.
    if (!d->m_ownerNode || (flags & 0x4) != 0 || !scene || !scene->IsRunning()) {
        ApplyPendingVisibility();
    }
    if (d->m_ownerNode && (flags & 0x1) != 0) {
        for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
            if (CPrimitive* primitive = child->GetPrimitive()) {
                primitive->SetVisible(visible, flags);
            }
        }
    }
    if (d->m_ownerNode) {
        d->ShowLinkedNode(visible, flags & 0x1);
    }
    if (!visible && d->m_ownerNode && GetTypeId() == orvia::ptype::Events) {
        d->m_ownerNode->SetTextColourFlag(true);
    }
}

// SetVisible on the owner node's linked node, in each of its
// transformations (the active one restored); once per chain of links.
void CPrimitive::Data::ShowLinkedNode(bool visible, int32_t flags)
{
    // Primitives whose visibility is being passed along links on &q
    // thread: a link back into the chain ends the walk.
    thread_local std::set<const CPrimitive*> t_showingLinks;
    CNode* linked = m_ownerNode->GetLinkedNode();
    CPrimitive* primitive = linked ? linked->GetPrimitive() : nullptr;
    if (!primitive || !t_showingLinks.insert(&q).second) {
        return;
    }
    // The linked primitive is shown or hidden in every transformation of
    // its node; the active one is made active again afterwards.
    // (Each visited one is made active unless it already is, and the first
    // is active again at the end whatever was visited last.)
    QString active;
    linked->GetActiveTransformationName(active);
    QString current = active;
    QString name;
    while (linked->GetNextTransformation(name)) {
        if (name != current && linked->SetActiveTransformation(name)) {
            current = name;
        }
        primitive->SetVisible(visible, flags);
    }
    if (current != active && !active.isEmpty()) {
        linked->SetActiveTransformation(active);
    }
    t_showingLinks.erase(&q);
}

// ---------------------------------------------------------------------------
// Visibility and plain flags

// With children: the OR of the children's primitives' visibility (stored).
bool CPrimitive::IsVisible()
{
    if (!d->m_ownerNode || d->m_ownerNode->GetChildCount() == 0) {
        return d->m_visible;
    }
    d->m_visible = false;
    for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (primitive && primitive->IsVisible()) {
            d->m_visible = true;
            break;
        }
    }
    return d->m_visible;
}

// Takes the pending visibility (atomic exchange with -1); when one was
// pending and StopsVisibilityPropagation answers false, the children take theirs too.
bool CPrimitive::ApplyPendingVisibility()
{
    const int32_t pending = d->m_pendingVisibility.exchange(-1, std::memory_order_acq_rel);
    if (pending == -1) {
        return d->m_visible;
    }
    d->m_visible = pending != 0;
    if (StopsVisibilityPropagation() || !d->m_ownerNode) {
        return d->m_visible;
    }
    for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
        if (CPrimitive* primitive = child->GetPrimitive()) {
            primitive->ApplyPendingVisibility();
        }
    }
    return d->m_visible;
}

// Editor kind: 8 by default; type 1 gives 10, types 2, 3, 17, 42 give 14,
// type 4 gives 8, each with true; other types false.
bool CPrimitive::GetEditorKind(int32_t* kind) const
{
    if (!kind) {
        return false;
    }
    *kind = 8;
    switch (GetTypeId()) {
    case orvia::ptype::Character3D:
        *kind = 10;
        return true;
    case orvia::ptype::WavefrontObject:
    case orvia::ptype::StudioObject:
    case orvia::ptype::AnimatedElement:
    case orvia::ptype::PictureObject:
        *kind = 14;
        return true;
    case orvia::ptype::Image2D:
        return true;
    default:
        return false;
    }
}

// Flips the mask-object flag, stores the value before the flip into the
// depth-test bool and returns it.
bool CPrimitive::ToggleMaskObject()
{
    const bool before = d->m_maskObject;
    d->m_maskObject = !before;
    d->m_depthTest = before;
    return before;
}

QString CPrimitive::GetTypeName() const
{
    return QString::fromLatin1(orvia::ptype::TypeName(GetTypeId()));
}

// 1 when the owner node has children, else 0.
int32_t CPrimitive::GetSurfaceCount() const
{
    return d->m_ownerNode && d->m_ownerNode->GetChildCount() > 0 ? 1 : 0;
}

// The flag and IsVisible.
bool CPrimitive::IsSelected()
{
    return d->m_selected && IsVisible();
}

bool CPrimitive::GetShowRotationCentre()
{
    return d->m_showRotationCentre && IsVisible();
}

// ---------------------------------------------------------------------------
// Editor drawing and effects

// Tells every effect, in list order.
void CPrimitive::NotifyEffects()
{
    for (const auto& effect : d->m_effects) {
        effect->Notify();
    }
}

bool CPrimitive::Data::RunsEffectStep(uint32_t bit) const
{
    if ((m_passSuppression & 0x1u) != 0 || m_suppressionOverride || (m_passSuppression & bit) == 0) {
        return true;
    }
    const CSceneGraph* scene = q.GetSceneGraph();
    return scene && (scene->GetRenderOptions() & CSceneGraph::kShowAll) != 0;
}

void CPrimitive::Data::RunNodeEffects(CPrimitive& owner, const std::function<void(orvia::IObjectEffect&)>& step)
{
    for (const auto& effect : owner.d->m_effects) {
        m_drawObject = m_drawObject && effect->DrawsObject();
        effect->SetTarget(&q);
        step(*effect);
        effect->SetTarget(&owner);
    }
}

// Before the scene's nodes draw: every effect's PreRenderScene (with this
// primitive as its target) while the node plays its active transformation; the
// transformation's object texture is made again.
void CPrimitive::PrepareFrameEffects(int32_t)
{
    if (!d->m_ownerNode || !HasEffects()) {
        return;
    }
    const QString active = d->m_ownerNode->GetTransformationName();
    if (active.isEmpty() || !d->m_ownerNode->FindTransformation(active)) {
        return;
    }
    d->RunNodeEffects(*this, [](orvia::IObjectEffect& effect) { effect.PreRenderScene(); });
    // The transformation's object texture is made again.
    d->m_objectTextureStamps[2] = -1;
    d->m_objectTextureStamps[3] = -1;
}

// The effects of the node's primitive before (148) and after (150) this
// primitive draws, unless the pass-suppression word suppresses the step
// (0x2, 0x8; bit 0x1, the override byte and a scene showing everything
// cancel suppression). Each effect may clear the draw-object flag.
void CPrimitive::PreRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!d->RunsEffectStep(0x2) || !owner || !owner->HasEffects()) {
        return;
    }
    d->RunNodeEffects(*owner, [&](orvia::IObjectEffect& effect) { effect.PreRender(frame, field); });
}

void CPrimitive::PostRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!d->RunsEffectStep(0x8) || !owner || !owner->HasEffects()) {
        return;
    }
    d->RunNodeEffects(*owner, [&](orvia::IObjectEffect& effect) { effect.PostRender(frame, field); });
}

// After the scene's nodes drew: another node's effects' PostRenderScene
// applied to this primitive when that node plays the transformation this
// one plays (a character takes its template's first).
void CPrimitive::ApplyNodeEffects(CNode* node)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!d->m_ownerNode || !owner || !owner->HasEffects()) {
        return;
    }
    const QString active = d->m_ownerNode->GetTransformationName();
    if (active.isEmpty() || !node->FindTransformation(active)) {
        return;
    }
    // A character takes its parent's effects first; a 3D template's effects
    // reach its glyphs in the template's own step, so not twice.
    CNode* parent = node->GetParent();
    CPrimitive* parentPrimitive = parent ? parent->GetPrimitive() : nullptr;
    if (GetTypeId() == orvia::ptype::Character3D && node == d->m_ownerNode && parentPrimitive &&
        parentPrimitive->GetTypeId() != orvia::ptype::Template3D) {
        ApplyNodeEffects(parent);
    }
    d->RunNodeEffects(*owner, [](orvia::IObjectEffect& effect) { effect.PostRenderScene(); });
}

// sizeof the class for types 1, 2, 3, 4 and 42 (each class answers its
// own); 0 for every other type.
uint32_t CPrimitive::GetClassSize() const
{
    switch (GetTypeId()) {
    case orvia::ptype::Character3D:
    case orvia::ptype::WavefrontObject:
    case orvia::ptype::StudioObject:
    case orvia::ptype::Image2D:
    case orvia::ptype::PictureObject:
        return sizeof(CPrimitive);
    default:
        return 0;
    }
}

bool CPrimitive::GetShowMotionPath()
{
    return d->m_showMotionPath && IsVisible();
}

// The motion path is kept here until the transformation carries one.
void CPrimitive::SetMotionPath(C3DMotionPath* path)
{
    d->m_motionPath = path;
    if (!path) {
        d->m_motionPathEditing = false;
        d->m_showMotionPath = false;
    }
}

// Keeps a path made for the primitive (the editor's Show Path) as its
// own path; null lets the kept path go.
void CPrimitive::AdoptMotionPath(std::shared_ptr<C3DMotionPath> path)
{
    d->m_loadedMotionPath = std::move(path);
    SetMotionPath(d->m_loadedMotionPath.get());
}

// With `inherit` and none here, the parent node's primitive's.
C3DMotionPath* CPrimitive::GetMotionPath(bool inherit) const
{
    if (d->m_motionPath || !inherit || !d->m_ownerNode) {
        return d->m_motionPath;
    }
    const CNode* parent = d->m_ownerNode->GetParent();
    return parent && parent->GetPrimitive() ? parent->GetPrimitive()->GetMotionPath(true) : nullptr;
}

// Used instead of Transform for imported animation: at the latest
// current frame of the primitive and its ancestors, converted to seconds
// at the output's rate, the imported node's matrix (global with
// `parent`) multiplies the model-view matrix, which is stored when the
// primitive keeps its matrix. Nothing without a bound imported node.
void CPrimitive::ApplyExternalAnimation(int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                                        bool translation)
{
    (void)frame;
    (void)field;
    (void)scale;
    (void)rotation;
    (void)translation;
    const CTransformation* active = d->m_ownerNode ? d->m_ownerNode->GetActiveTransformation() : nullptr;
    const std::shared_ptr<IImportedAnimation> binding = active ? active->GetImportedAnimation() : nullptr;
    const auto* imported = dynamic_cast<const IImportedNodeTransform*>(binding.get());
    if (!imported) {
        return;
    }
    int32_t latest = GetCurrentFrame();
    for (CNode* ancestor = d->m_ownerNode->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (const CPrimitive* primitive = ancestor->GetPrimitive()) {
            latest = std::max(latest, primitive->GetCurrentFrame());
        }
        if (ancestor->GetParent() == ancestor) {
            break;
        }
    }
    CSceneGraph* scene = d->m_ownerNode->GetScene();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    CS standard;
    const double rate = output && scene && output->GetCanvasStandard(*scene, &standard) && standard.frameRate > 0.0f
                            ? standard.frameRate
                            : kImportedSceneRateWithoutOutput;
    double matrix[16];
    if (!imported->GetNodeMatrix(latest / rate, parent, matrix)) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->MultMatrixd(matrix);
    if (d->m_storeMatrix) {
        gl->GetFloatv(GL_MODELVIEW_MATRIX, d->m_storedMatrix.data());
    }
}

// ---------------------------------------------------------------------------
// Named properties and updates

// ConvertLegacyTextureProperties, then RefreshSurface with (0, 0).
void CPrimitive::Refresh()
{
    ConvertLegacyTextureProperties();
    RefreshSurface(0, 0);
}

// map[key] = this when the key is not empty; null (unregistering) does
// nothing here.
void CPrimitive::RegisterByKey(std::map<QString, CPrimitive*>* map)
{
    if (map && !d->m_propertyKey.isEmpty()) {
        (*map)[d->m_propertyKey] = this;
    }
}

// ---------------------------------------------------------------------------
// Masks and layers

bool CPrimitive::Data::LayerBit(int32_t layer) const
{
    return layer >= 1 && layer <= 8 && (m_renderLayerBits & (1u << (layer - 1))) != 0;
}

// False unless a mask; -1 true; 0 true when no layer bit is set; else bit n - 1.
bool CPrimitive::IsMaskOfLayer(int32_t layer) const
{
    if (!IsMaskObject()) {
        return false;
    }
    if (layer == -1) {
        return true;
    }
    return layer == 0 ? d->m_renderLayerBits == 0 : d->LayerBit(layer);
}

// False for a mask; -1 true when any layer bit is set; else bit n - 1.
bool CPrimitive::IsMaskedOnLayer(int32_t layer) const
{
    if (IsMaskObject()) {
        return false;
    }
    return layer == -1 ? d->m_renderLayerBits != 0 : d->LayerBit(layer);
}

// Flip, set or clear layer n (1..8); other n change nothing.
CPrimitive* CPrimitive::ToggleLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        d->m_renderLayerBits = static_cast<uint8_t>(d->m_renderLayerBits ^ (1u << (layer - 1)));
    }
    return this;
}

CPrimitive* CPrimitive::AddToLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        d->m_renderLayerBits = static_cast<uint8_t>(d->m_renderLayerBits | (1u << (layer - 1)));
    }
    return this;
}

CPrimitive* CPrimitive::RemoveFromLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        d->m_renderLayerBits = static_cast<uint8_t>(d->m_renderLayerBits & ~(1u << (layer - 1)));
    }
    return this;
}

// ---------------------------------------------------------------------------
// Counters, rebuild, frame and geometry

// Stores the flag; true also calls Rebuild.
void CPrimitive::SetGenWinDL(bool value)
{
    d->m_genWinDL = value;
    if (value) {
        Rebuild();
    }
}

// Resets the image effect attached to the texture owner's holder, so it
// prepares itself again at its next use.
void CPrimitive::Rebuild()
{
    // The primitive that holds the texture may itself hand it on once more.
    CPrimitive* owner = GetTextureOwner();
    CPrimitive* holder = owner ? owner->GetTextureOwner() : nullptr;
    if (holder && holder->d->m_attachedImageEffect) {
        holder->d->m_attachedImageEffect->Reset();
    }
}

// The texture owner's (GetTextureOwner) image effect: attaching replaces the
// earlier one (told to let go when it differs), deletes the owner's
// WinDL list so that it is made again, and makes the owner the effect's
// owner. Clearing forgets it untouched; disposing deletes it when it says
// it may be, then forgets it. The effect is not owned otherwise.
void CPrimitive::SetAttachedImageEffect(C2DObjectEffect* effect)
{
    CPrimitive* owner = GetTextureOwner();
    if (!owner) {
        return;
    }
    C2DObjectEffect* previous = owner->d->m_attachedImageEffect;
    owner->d->m_attachedImageEffect = effect;
    if (previous && previous != effect) {
        previous->Detach();
    }
    // The list drew the picture without (or with the earlier) effect.
    owner->d->DeleteWinDisplayList();
    if (effect && effect->GetOwner() != owner) {
        effect->SetOwner(owner);
    }
}

void CPrimitive::ClearAttachedImageEffect()
{
    if (CPrimitive* owner = GetTextureOwner()) {
        owner->d->m_attachedImageEffect = nullptr;
    }
}

void CPrimitive::DisposeAttachedImageEffect()
{
    CPrimitive* owner = GetTextureOwner();
    C2DObjectEffect* effect = owner ? owner->d->m_attachedImageEffect : nullptr;
    if (effect && effect->CanDispose()) {
        owner->d->m_attachedImageEffect = nullptr;
        delete effect;
    }
}

// The owner node's active transformation, or null.
CTransformation* CPrimitive::ActiveTransformation() const
{
    return d->m_ownerNode ? d->m_ownerNode->GetActiveTransformation() : nullptr;
}

// The play position of the owner node's active transformation (absolute);
// 0 without. (The output's frame takes over when the output state is built.)
int32_t CPrimitive::GetCurrentFrame() const
{
    const CTransformation* transformation = ActiveTransformation();
    return transformation ? transformation->GetCurrentFrame() : 0;
}

// 0 until the output state is built.
int32_t CPrimitive::GetCurrentField() const
{
    return 0;
}

// The current frame of the owner node's active transformation; 0 without.
int32_t CPrimitive::GetAnimationFrame() const
{
    const CTransformation* transformation = ActiveTransformation();
    return transformation ? transformation->GetCurrentFrame() : 0;
}

// A plain word (default -1) that only subclasses read.
bool CPrimitive::SetReservedWord218(int32_t value)
{
    d->m_reservedWord218 = value;
    return true;
}

// Copies the cached extents through each non-null pointer (the transformed
// form waits for the bounds services and answers the same).
void CPrimitive::GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1, bool)
{
    float* out[6] = {x0, x1, y0, y1, z0, z1};
    for (size_t i = 0; i < 6; ++i) {
        if (out[i]) {
            *out[i] = d->m_extents[i];
        }
    }
}

bool CPrimitive::GetChildTextWindowExtent(float*, float*, float*, float*, int32_t, bool)
{
    return false;
}

// ---------------------------------------------------------------------------
// Data links and elements

// The wide text converted to the narrow code page, then SetDataLinkName.
bool CPrimitive::SetDataLinkNameW(const QString& name)
{
    return SetDataLinkName(WideToAnsi(name));
}

// The object (this primitive, or an element of it) registered under the
// GUID text; null when none. The base answers itself when its property key
// equals the text, ignoring case.
const void* CPrimitive::FindObjectByGuid(const QString& guid) const
{
    if (d->m_propertyKey.isEmpty() || d->m_propertyKey.compare(guid, Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return this;
}

// ---------------------------------------------------------------------------
// Owner, scene and output

// The scene of the owner node or, when there is none, of the first
// embedding parent up the chain that has one; null otherwise.
CSceneGraph* CPrimitive::GetSceneGraph() const
{
    const CPrimitive* primitive = this;
    for (int depth = 0; primitive && depth < kMaxEmbeddingDepth; ++depth) {
        if (primitive->d->m_ownerNode && primitive->d->m_ownerNode->GetScene()) {
            return primitive->d->m_ownerNode->GetScene();
        }
        primitive = primitive->d->m_parentPrimitive;
    }
    return nullptr;
}

// The scene's output for the calling thread (CSceneGraph::GetFrameBuffer), or null.
orvia::ISceneOutput* CPrimitive::GetFrameBuffer() const
{
    CSceneGraph* scene = GetSceneGraph();
    return scene ? scene->GetFrameBuffer() : nullptr;
}

// The scene's masking mode is 1, 2 or 3; false without a scene.
bool CPrimitive::IsMaskingMode1() const
{
    const CSceneGraph* scene = GetSceneGraph();
    return scene && scene->GetMaskingMode() == 1;
}

bool CPrimitive::IsMaskingMode2() const
{
    const CSceneGraph* scene = GetSceneGraph();
    return scene && scene->GetMaskingMode() == 2;
}

bool CPrimitive::IsMaskingMode3() const
{
    const CSceneGraph* scene = GetSceneGraph();
    return scene && scene->GetMaskingMode() == 3;
}

// glPushAttrib / glPopAttrib through the drawing thread's GL; true.
bool CPrimitive::PushAttrib(uint32_t mask)
{
    GL(ContextTypeCurrent)->PushAttrib(mask);
    return true;
}

bool CPrimitive::PopAttrib()
{
    GL(ContextTypeCurrent)->PopAttrib();
    return true;
}

// The scene's property manager, or null.
orvia::IPropertyManager* CPrimitive::GetPropertyManager() const
{
    const CSceneGraph* scene = GetSceneGraph();
    if (!scene && KeepsPropertiesWithApplication(d->m_typeId)) {
        // The application's current manager.
        orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>();
        scene = document ? document->GetCurrentScene() : nullptr;
    }
    return scene ? scene->GetPropertyManager() : nullptr;
}

// ---------------------------------------------------------------------------
// Object effects

// The effect list owns its effects. AddEffect appends (InsertObjectEffect with -1).
void CPrimitive::AddEffect(std::unique_ptr<orvia::IObjectEffect> effect)
{
    InsertObjectEffect(std::move(effect), -1);
}

// Puts the effect after the one at `index` (at the end for -1 or any
// index outside the list), tells it it is attached and runs OnEffectAdded;
// its position, or -1 for a null effect.
int32_t CPrimitive::InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect> effect, int32_t index)
{
    if (!effect) {
        return -1;
    }
    const int32_t count = GetEffectCount();
    const int32_t position = index < 0 || index >= count ? count : index + 1;
    orvia::IObjectEffect* added = effect.get();
    d->m_effects.insert(d->EffectIteratorAt(position), std::move(effect));
    added->OnAttached();
    OnEffectAdded(added);
    return position;
}

// A new effect of the kind, appended once it initialises; null when the
// kind cannot be made or its initialisation fails.
orvia::IObjectEffect* CPrimitive::AddObjectEffect(int32_t kind)
{
    std::unique_ptr<orvia::IObjectEffect> effect(CreateObjectEffect(kind));
    if (!effect || !effect->Initialize()) {
        return nullptr;
    }
    orvia::IObjectEffect* added = effect.get();
    InsertObjectEffect(std::move(effect), -1);
    return added;
}

std::list<std::unique_ptr<orvia::IObjectEffect>>::iterator CPrimitive::Data::EffectIteratorAt(int32_t position)
{
    auto it = m_effects.begin();
    for (int32_t step = 0; step < position && it != m_effects.end(); ++step) {
        ++it;
    }
    return it;
}

// Position 0 or below gives the first; else that many steps after it.
orvia::IObjectEffect* CPrimitive::GetEffectAt(int32_t position) const
{
    auto it = d->m_effects.begin();
    for (int32_t step = 0; step < position && it != d->m_effects.end(); ++step) {
        ++it;
    }
    return it == d->m_effects.end() ? nullptr : it->get();
}

// The same counted from 1: 1 or below gives the first, n the n-th.
orvia::IObjectEffect* CPrimitive::GetEffectAt1(int32_t number) const
{
    return GetEffectAt(number <= 1 ? 0 : number - 1);
}

// An effect pass is needed: suppression is cancelled (bit 0x1 or the
// override), or not every given bit is set in the suppression word.
bool CPrimitive::NeedsEffectPass(uint32_t bits) const
{
    return (d->m_passSuppression & 0x1u) != 0 || d->m_suppressionOverride || (d->m_passSuppression & bits) != bits;
}

// True (to be hidden) when the primitive has a content condition that
// its scene does not meet; callers pass false.
bool CPrimitive::EvaluateContentCondition(bool flag)
{
    (void)flag;
    return d->m_contentCondition && !d->m_contentCondition->Evaluate(GetSceneGraph());
}

// Shows or hides the primitive by its content condition (false without
// one); whether the visibility changed.
bool CPrimitive::ApplyContentCondition()
{
    if (!d->m_contentCondition) {
        return false;
    }
    const bool before = d->m_visible;
    const bool show = !EvaluateContentCondition(false);
    SetVisible(show, 1);
    return show != before;
}

orvia::IObjectEffect* CPrimitive::FindEffectByKind(int32_t kind) const
{
    for (const auto& effect : d->m_effects) {
        if (effect->GetKind() == kind) {
            return effect.get();
        }
    }
    return nullptr;
}

// The first effect of exactly that name, else null.
orvia::IObjectEffect* CPrimitive::FindObjectEffect(const QString& name) const
{
    for (const auto& effect : d->m_effects) {
        if (effect->GetName() == name) {
            return effect.get();
        }
    }
    return nullptr;
}

// Runs the action on the primitive of every child of the owner node, in
// child order (children without a primitive are passed over).
void CPrimitive::ForEachChildPrimitive(const std::function<void(CPrimitive&)>& action) const
{
    const CNode* owner = GetOwnerNode();
    if (!owner) {
        return;
    }
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        if (CPrimitive* primitive = child->GetPrimitive()) {
            action(*primitive);
        }
    }
}

// Swaps the effect at the position with its neighbour; the new position.
int32_t CPrimitive::MoveEffect(int32_t position, bool up)
{
    const int32_t count = GetEffectCount();
    if (count < 2 || (up ? position < 1 : position >= count - 1)) {
        return position;
    }
    const auto it = d->EffectIteratorAt(std::max(position, 0));
    if (up) {
        std::iter_swap(it, std::prev(it));
        return position - 1;
    }
    std::iter_swap(it, std::next(it));
    return position + 1;
}

// Unlinks the effect, deletes its key tracks, tells this primitive and
// every effect that stays, deletes it; position - 1, or -1 when there is
// no effect at the position.
int32_t CPrimitive::RemoveEffectAt(int32_t position)
{
    const auto it = d->EffectIteratorAt(std::max(position, 0));
    if (it == d->m_effects.end()) {
        return -1;
    }
    std::unique_ptr<orvia::IObjectEffect> removed = std::move(*it);
    d->m_effects.erase(it);
    // Its key tracks go; the effects that stay close the gap its attribute
    // block leaves.
    removed->DeleteAttributeKeys();
    OnEffectRemoved(removed.get());
    for (const auto& effect : d->m_effects) {
        effect->OnEffectRemoved(removed.get());
    }
    return position - 1;
}

// The larger of 20000 and the block end of every effect but `except`.
int32_t CPrimitive::GetNextEffectAttributeId(const orvia::IObjectEffect* except) const
{
    int32_t next = orvia::attr::kFirstEffectId;
    for (const auto& effect : d->m_effects) {
        if (effect.get() != except) {
            next = std::max(next, effect->GetAttributeBlockEnd());
        }
    }
    return next;
}

// A new effect of `kind` from the installed IObjectEffectFactory; null
// without one or for a kind it does not make.
orvia::IObjectEffect* CPrimitive::CreateObjectEffect(int32_t kind)
{
    orvia::IObjectEffectFactory* factory = orvia::Service<orvia::IObjectEffectFactory>();
    if (!factory) {
        CLogger::Instance().Log(7, "Effects", "Object effect kind %d cannot be made: no effect classes are available",
                                kind);
        return nullptr;
    }
    return factory->Create(kind, this).release();
}

// Whether the primitive changes by itself over time (its node is then
// never static).
bool CPrimitive::IsAnimated()
{
    const int32_t mask = GetRenderPassMask();
    if (mask == orvia::ptype::kMaskTimelineControl || mask == orvia::ptype::kMaskClip) {
        return IsVisible();
    }
    switch (GetTypeId()) {
    case orvia::ptype::ClockTimer:
    case orvia::ptype::Flipbook:
    case orvia::ptype::SplineWindow:
    case orvia::ptype::Media:
        return IsVisible();
    case orvia::ptype::PluginSpecificObject:
        return true;
    default:
        return GetUpdateFlag();
    }
}

// ---------------------------------------------------------------------------
// Object textures: stamps [0, 1] are the first pair (frame, field), [2, 3] the second.

void CPrimitive::InvalidateObjectTextures(uint32_t mask)
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if (mask & (1u << pair)) {
            d->m_objectTextureStamps[pair * 2] = -1;
            d->m_objectTextureStamps[pair * 2 + 1] = -1;
        }
    }
}

void CPrimitive::StampObjectTextures(uint32_t mask, int32_t frame, int32_t field)
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if (mask & (1u << pair)) {
            d->m_objectTextureStamps[pair * 2] = frame;
            d->m_objectTextureStamps[pair * 2 + 1] = field;
        }
    }
}

bool CPrimitive::AreObjectTexturesStale(uint32_t mask, int32_t frame, int32_t field) const
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if ((mask & (1u << pair))
            && (d->m_objectTextureStamps[pair * 2] != frame || d->m_objectTextureStamps[pair * 2 + 1] != field)) {
            return true;
        }
    }
    return false;
}

bool CPrimitive::HasUnstampedObjectTexture(uint32_t mask) const
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if ((mask & (1u << pair))
            && (d->m_objectTextureStamps[pair * 2] == -1 || d->m_objectTextureStamps[pair * 2 + 1] == -1)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Plain state

void CPrimitive::SetExtents(const float extents[6])
{
    std::copy(extents, extents + 6, d->m_extents.begin());
}

// The four transform enables, ANDed with the arguments of Transform.
void CPrimitive::SetTransformEnables(bool translation, bool scale, bool rotation, bool inheritParent)
{
    d->m_translationEnabled = translation;
    d->m_scaleEnabled = scale;
    d->m_rotationEnabled = rotation;
    d->m_inheritParentEnabled = inheritParent;
}

// The first non-zero inherited word on this primitive and then on the
// primitives of the parent nodes upwards; 0 when none.
int32_t CPrimitive::GetInheritedWord() const
{
    const CPrimitive* primitive = this;
    for (int depth = 0; primitive && depth < kMaxEmbeddingDepth; ++depth) {
        if (primitive->d->m_inheritedWord != 0) {
            return primitive->d->m_inheritedWord;
        }
        const CNode* node = primitive->d->m_ownerNode;
        const CNode* parent = node ? node->GetParent() : nullptr;
        primitive = parent ? parent->GetPrimitive() : nullptr;
    }
    return 0;
}

const CPrimitive::TextureChannel& CPrimitive::GetTextureChannel(int32_t channel) const
{
    return d->m_textureChannels[static_cast<size_t>(std::clamp(channel, 0, 3))];
}

// The owned attachment (replaces and deletes an earlier one).
void CPrimitive::SetAttachment(std::unique_ptr<orvia::IPrimitiveAttachment> attachment)
{
    d->m_attachment = std::move(attachment);
}

void CPrimitive::SetContentCondition(std::unique_ptr<orvia::ITransitionCondition> condition)
{
    d->m_contentCondition = std::move(condition);
}

// The editor's auto-hide condition: empty names remove it; otherwise the
// condition (made when there is none) takes the names and the content,
// an events primitive's node shows it in its text colour, and the
// condition decides the visibility at once. The names carry their own
// braces ("Field{Node}"); `braced` is what the editor knew of them.
// False when no condition can be made.
bool CPrimitive::SetContentCondition(const QString& names, const QString& content, bool braced)
{
    (void)braced;
    if (names.isEmpty()) {
        d->m_contentCondition.reset();
        return true;
    }
    if (!d->m_contentCondition) {
        d->m_contentCondition = MakeContentCondition();
        if (!d->m_contentCondition) {
            return false;
        }
    }
    d->m_contentCondition->SetForPrimitive(names, content);
    if (IsEventPrimitive() && d->m_ownerNode) {
        d->m_ownerNode->SetTextColourFlag(true);
    }
    ApplyContentCondition();
    return true;
}

// The condition's names, content and mode; true when it names something.
bool CPrimitive::DescribeContentCondition(orvia::ITransitionCondition::Description& out) const
{
    if (!d->m_contentCondition) {
        return false;
    }
    out = d->m_contentCondition->Describe();
    return !out.names.isEmpty();
}

// A copy of the condition for another primitive; null without one.
std::unique_ptr<orvia::ITransitionCondition> CPrimitive::CloneContentCondition() const
{
    return d->m_contentCondition ? d->m_contentCondition->Clone() : nullptr;
}
