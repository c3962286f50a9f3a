#include "scene/primitive/Primitive.h"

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

CPrimitive::CPrimitive(bool property24) : m_boolProperty24(property24)
{
}

CPrimitive::~CPrimitive()
{
    GuardStep("display list", [this] { DeleteWinDisplayList(); });
    GuardStep("property container", [this] { RemovePropertyContainer(); });
    GuardStep("attachment", [this] { m_attachment.reset(); });
    GuardStep("effects", [this] { m_effects.clear(); });
    GuardStep("content condition", [this] { m_contentCondition.reset(); });
}

void CPrimitive::DeleteWinDisplayList()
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

void CPrimitive::RemovePropertyContainer()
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
    return GetEffectAttributeDefault(id, value);
}

bool CPrimitive::GetEffectAttributeDefault(int32_t id, double* value) const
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
    if (id >= orvia::attr::kFirstEffectId && GetEffectAttributeName(id, name)) {
        return true;
    }
    *name = QString::fromLatin1(orvia::attr::UnnamedName(id).c_str());
    return false;
}

bool CPrimitive::GetEffectAttributeName(int32_t id, QString* name) const
{
    for (const auto& effect : m_effects) {
        if (effect->OwnsAttribute(id)) {
            effect->GetAttributeName(id, *name);
            return true;
        }
    }
    return false;
}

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

bool CPrimitive::IsMeshOrCharacter() const
{
    return orvia::ptype::IsMeshOrCharacter(GetTypeId());
}

bool CPrimitive::IsAttributeAvailable(int32_t id, const QString* name) const
{
    if (orvia::attr::IsPrimitiveSpecific(id)) {
        return IsPrimitiveSpecificAvailable(id, name);
    }
    return orvia::IsAttributeAvailableFor(id, {GetTypeId(), GetRenderPassMask(), GetSurfaceCount()});
}

bool CPrimitive::IsPrimitiveSpecificAvailable(int32_t id, const QString* name) const
{
    if (!orvia::IsVisualSubject({GetTypeId(), GetRenderPassMask(), 0}) || !m_ownerNode) {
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

bool CPrimitive::ResetTransformationKeys(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    transformation->ClearKeys();
    return AddDefaultKeysTo(transformation);
}

bool CPrimitive::AddDefaultKeys()
{
    return AddDefaultKeysTo(nullptr);
}

bool CPrimitive::AddDefaultKeysTo(CTransformation* transformation)
{
    if (!m_ownerNode) {
        return false;
    }
    CTransformation* target = transformation ? transformation : m_ownerNode->GetTransformation();
    if (!target) {
        return false;
    }
    const int32_t start = target->GetStart();
    namespace attr = orvia::attr;
    const std::pair<int32_t, double> keys[] = {
        {attr::XPosition, 0.0},
        {attr::YPosition, 0.0},
        {attr::ZPosition, m_ownerNode->GetDefaultDepth()},
        {attr::XScale, 1.0},
        {attr::YScale, 1.0},
        {attr::ZScale, 1.0},
    };
    bool any = false;
    for (const auto& [id, value] : keys) {
        any |= m_ownerNode->SetKeyFrame(id, start, value, -1, 1, target, false);
    }
    if (IsAttributeAvailable(attr::RGBADiffuse, nullptr)) {
        any |= m_ownerNode->SetKeyFrame(attr::RGBADiffuse, start, 16777215.0, -1, 1, target, false);
    }
    return any;
}

int32_t CPrimitive::MakeSurfaceTextureAttributeId(int32_t surface, int32_t channel)
{
    return orvia::attr::MakeSurfaceTextureId(surface, channel);
}

int32_t CPrimitive::ToSurfaceAttributeId(int32_t baseId, int32_t property)
{
    const int32_t kind = SurfaceKindOfProperty(property);
    return kind < 0 ? baseId : baseId + kind;
}

// ---------------------------------------------------------------------------
// Drawing, transform and lifecycle

void CPrimitive::Render(CAnimationState* state, const int32_t*, int32_t)
{
    OnRender(state);
}

void CPrimitive::OnRender(CAnimationState*)
{
}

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

void CPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                           bool rotation, bool translation)
{
    CNode* node = m_ownerNode;
    if (!node) {
        return;
    }
    const CTransformation* active = node->GetActiveTransformation();
    if (active && active->GetImportedAnimation()) {
        ApplyExternalAnimation(frame, field, parent, scale, rotation, translation);
        return;
    }
    scale &= m_scaleEnabled;
    rotation &= m_rotationEnabled;
    translation &= m_translationEnabled;
    parent &= m_inheritParentEnabled;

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
                if (m_parentParts) {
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
                                 m_boolProperty31);
    if (m_storeMatrix) {
        gl->GetFloatv(GL_MODELVIEW_MATRIX, m_storedMatrix.data());
    }
}

bool CPrimitive::CanHoldFrames() const
{
    return GetRenderPassMask() != orvia::ptype::kMaskTimelineControl;
}

void CPrimitive::SetStoreMatrix(bool value, bool propagate)
{
    if (propagate && m_ownerNode) {
        CNode* parent = m_ownerNode->GetParent();
        if (parent && parent->GetPrimitive()) {
            parent->GetPrimitive()->SetStoreMatrix(value, propagate);
        }
    }
    m_storeMatrix = value;
}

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
        primitive->m_opacityFromTransparency ? 100.0 - state->GetAttribute(orvia::attr::Transparency, true) : 100.0;
    return GetCumulativeOpacity(node->GetParent(), nullptr) * opacity * 0.01;
}

void CPrimitive::OnTimeline(int32_t hint)
{
    if (!m_ownerNode) {
        return;
    }
    for (CNode* child = m_ownerNode->GetNextChild(nullptr); child; child = m_ownerNode->GetNextChild(child)) {
        if (CPrimitive* primitive = child->GetPrimitive()) {
            primitive->OnTimeline(hint);
        }
    }
}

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

void CPrimitive::ResetEffects()
{
    for (const auto& effect : m_effects) {
        effect->Reset();
    }
}

void CPrimitive::ReleaseEffectResources()
{
    for (const auto& effect : m_effects) {
        effect->ReleaseResources();
    }
}

void CPrimitive::CollectTextures(QStringList& names)
{
    GetFileNamesW(names);
    std::vector<QString> files;
    for (const auto& effect : m_effects) {
        effect->CollectTextures(files);
    }
    for (QString& file : files) {
        names.append(std::move(file));
    }
}

CGLSLProgram* CPrimitive::GetShaderProgram() const
{
    if (m_shaderProgram) {
        return m_shaderProgram;
    }
    for (const CNode* node = m_ownerNode ? m_ownerNode->GetParent() : nullptr; node; node = node->GetParent()) {
        if (const CPrimitive* primitive = node->GetPrimitive(); primitive && primitive->m_shaderProgram) {
            return primitive->m_shaderProgram;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Content and file names

void CPrimitive::GetFileNames(std::list<std::string>&)
{
}

void CPrimitive::GetFileNamesW(QStringList& names)
{
    std::list<std::string> narrow;
    GetFileNames(narrow);
    for (const std::string& name : narrow) {
        names.append(AnsiToWide(name));
    }
}

int32_t CPrimitive::GetDataSourceNames(QStringList& names)
{
    // The base has no data link of its own (kinds with one add theirs);
    // the database links of the node's keys join at the head of the list,
    // each name once. The count is the node's.
    if (!m_ownerNode) {
        return 0;
    }
    QStringList links;
    const int32_t count = m_ownerNode->CollectDBLinks(links);
    for (const QString& name : links) {
        if (!name.isEmpty() && !names.contains(name)) {
            names.prepend(name);
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Hooks, flags and texture names

bool CPrimitive::HasFlags(uint32_t mask) const
{
    return (GetFlags() & mask) == mask;
}

int32_t CPrimitive::DeferUpdate(int32_t, int32_t, int32_t, void*)
{
    return orvia::E_NOTIMPL;
}

int32_t CPrimitive::ApplyPendingUpdate()
{
    return orvia::E_NOTIMPL;
}

void CPrimitive::RequestRebuild()
{
    SetGenWinDL(true);
}

void CPrimitive::SetVisible(bool visible, int32_t flags)
{
    // A content condition may refuse to show the primitive.
    if (visible && (flags & 0x2) != 0 && m_contentCondition && !m_contentCondition->Evaluate(GetSceneGraph())) {
        return;
    }
    m_pendingVisibility.exchange(visible ? 1 : 0, std::memory_order_acq_rel);
    const CSceneGraph* scene = m_ownerNode ? m_ownerNode->GetScene() : nullptr;
    // While the scene plays, the render pass takes the change at its next frame.
    if (!m_ownerNode || (flags & 0x4) != 0 || !scene || !scene->IsRunning()) {
        ApplyPendingVisibility();
    }
    if (m_ownerNode && (flags & 0x1) != 0) {
        for (CNode* child = m_ownerNode->GetNextChild(nullptr); child; child = m_ownerNode->GetNextChild(child)) {
            if (CPrimitive* primitive = child->GetPrimitive()) {
                primitive->SetVisible(visible, flags);
            }
        }
    }
    if (m_ownerNode) {
        ShowLinkedNode(visible, flags & 0x1);
    }
    if (!visible && m_ownerNode && GetTypeId() == orvia::ptype::Events) {
        m_ownerNode->SetTextColourFlag(true);
    }
}

void CPrimitive::ShowLinkedNode(bool visible, int32_t flags)
{
    // Primitives whose visibility is being passed along links on this
    // thread: a link back into the chain ends the walk.
    thread_local std::set<const CPrimitive*> t_showingLinks;
    CNode* linked = m_ownerNode->GetLinkedNode();
    CPrimitive* primitive = linked ? linked->GetPrimitive() : nullptr;
    if (!primitive || !t_showingLinks.insert(this).second) {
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
    t_showingLinks.erase(this);
}

// ---------------------------------------------------------------------------
// Visibility and plain flags

bool CPrimitive::IsVisible()
{
    if (!m_ownerNode || m_ownerNode->GetChildCount() == 0) {
        return m_visible;
    }
    m_visible = false;
    for (CNode* child = m_ownerNode->GetNextChild(nullptr); child; child = m_ownerNode->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (primitive && primitive->IsVisible()) {
            m_visible = true;
            break;
        }
    }
    return m_visible;
}

bool CPrimitive::ApplyPendingVisibility()
{
    const int32_t pending = m_pendingVisibility.exchange(-1, std::memory_order_acq_rel);
    if (pending == -1) {
        return m_visible;
    }
    m_visible = pending != 0;
    if (StopsVisibilityPropagation() || !m_ownerNode) {
        return m_visible;
    }
    for (CNode* child = m_ownerNode->GetNextChild(nullptr); child; child = m_ownerNode->GetNextChild(child)) {
        if (CPrimitive* primitive = child->GetPrimitive()) {
            primitive->ApplyPendingVisibility();
        }
    }
    return m_visible;
}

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

bool CPrimitive::ToggleMaskObject()
{
    const bool before = m_maskObject;
    m_maskObject = !before;
    m_depthTest = before;
    return before;
}

QString CPrimitive::GetTypeName() const
{
    return QString::fromLatin1(orvia::ptype::TypeName(GetTypeId()));
}

int32_t CPrimitive::GetSurfaceCount() const
{
    return m_ownerNode && m_ownerNode->GetChildCount() > 0 ? 1 : 0;
}

bool CPrimitive::IsSelected()
{
    return m_selected && IsVisible();
}

bool CPrimitive::GetShowRotationCentre()
{
    return m_showRotationCentre && IsVisible();
}

// ---------------------------------------------------------------------------
// Editor drawing and effects

void CPrimitive::NotifyEffects()
{
    for (const auto& effect : m_effects) {
        effect->Notify();
    }
}

bool CPrimitive::RunsEffectStep(uint32_t bit) const
{
    if ((m_passSuppression & 0x1u) != 0 || m_suppressionOverride || (m_passSuppression & bit) == 0) {
        return true;
    }
    const CSceneGraph* scene = GetSceneGraph();
    return scene && (scene->GetRenderOptions() & CSceneGraph::kShowAll) != 0;
}

void CPrimitive::RunNodeEffects(CPrimitive& owner, const std::function<void(orvia::IObjectEffect&)>& step)
{
    for (const auto& effect : owner.m_effects) {
        m_drawObject = m_drawObject && effect->DrawsObject();
        effect->SetTarget(this);
        step(*effect);
        effect->SetTarget(&owner);
    }
}

void CPrimitive::PrepareFrameEffects(int32_t)
{
    if (!m_ownerNode || !HasEffects()) {
        return;
    }
    const QString active = m_ownerNode->GetTransformationName();
    if (active.isEmpty() || !m_ownerNode->FindTransformation(active)) {
        return;
    }
    RunNodeEffects(*this, [](orvia::IObjectEffect& effect) { effect.PreRenderScene(); });
    // The transformation's object texture is made again.
    m_objectTextureStamps[2] = -1;
    m_objectTextureStamps[3] = -1;
}

void CPrimitive::PreRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!RunsEffectStep(0x2) || !owner || !owner->HasEffects()) {
        return;
    }
    RunNodeEffects(*owner, [&](orvia::IObjectEffect& effect) { effect.PreRender(frame, field); });
}

void CPrimitive::PostRenderEffects(CNode* node, int32_t frame, int32_t field)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!RunsEffectStep(0x8) || !owner || !owner->HasEffects()) {
        return;
    }
    RunNodeEffects(*owner, [&](orvia::IObjectEffect& effect) { effect.PostRender(frame, field); });
}

void CPrimitive::ApplyNodeEffects(CNode* node)
{
    CPrimitive* owner = node ? node->GetPrimitive() : nullptr;
    if (!m_ownerNode || !owner || !owner->HasEffects()) {
        return;
    }
    const QString active = m_ownerNode->GetTransformationName();
    if (active.isEmpty() || !node->FindTransformation(active)) {
        return;
    }
    // A character takes its parent's effects first; a 3D template's effects
    // reach its glyphs in the template's own step, so not twice.
    CNode* parent = node->GetParent();
    CPrimitive* parentPrimitive = parent ? parent->GetPrimitive() : nullptr;
    if (GetTypeId() == orvia::ptype::Character3D && node == m_ownerNode && parentPrimitive &&
        parentPrimitive->GetTypeId() != orvia::ptype::Template3D) {
        ApplyNodeEffects(parent);
    }
    RunNodeEffects(*owner, [](orvia::IObjectEffect& effect) { effect.PostRenderScene(); });
}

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
    return m_showMotionPath && IsVisible();
}

void CPrimitive::SetMotionPath(C3DMotionPath* path)
{
    m_motionPath = path;
    if (!path) {
        m_motionPathEditing = false;
        m_showMotionPath = false;
    }
}

void CPrimitive::AdoptMotionPath(std::shared_ptr<C3DMotionPath> path)
{
    m_loadedMotionPath = std::move(path);
    SetMotionPath(m_loadedMotionPath.get());
}

C3DMotionPath* CPrimitive::GetMotionPath(bool inherit) const
{
    if (m_motionPath || !inherit || !m_ownerNode) {
        return m_motionPath;
    }
    const CNode* parent = m_ownerNode->GetParent();
    return parent && parent->GetPrimitive() ? parent->GetPrimitive()->GetMotionPath(true) : nullptr;
}

void CPrimitive::ApplyExternalAnimation(int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                                        bool translation)
{
    (void)frame;
    (void)field;
    (void)scale;
    (void)rotation;
    (void)translation;
    const CTransformation* active = m_ownerNode ? m_ownerNode->GetActiveTransformation() : nullptr;
    const std::shared_ptr<IImportedAnimation> binding = active ? active->GetImportedAnimation() : nullptr;
    const auto* imported = dynamic_cast<const IImportedNodeTransform*>(binding.get());
    if (!imported) {
        return;
    }
    int32_t latest = GetCurrentFrame();
    for (CNode* ancestor = m_ownerNode->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (const CPrimitive* primitive = ancestor->GetPrimitive()) {
            latest = std::max(latest, primitive->GetCurrentFrame());
        }
        if (ancestor->GetParent() == ancestor) {
            break;
        }
    }
    CSceneGraph* scene = m_ownerNode->GetScene();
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
    if (m_storeMatrix) {
        gl->GetFloatv(GL_MODELVIEW_MATRIX, m_storedMatrix.data());
    }
}

// ---------------------------------------------------------------------------
// Named properties and updates

void CPrimitive::Refresh()
{
    ConvertLegacyTextureProperties();
    RefreshSurface(0, 0);
}

void CPrimitive::RegisterByKey(std::map<QString, CPrimitive*>* map)
{
    if (map && !m_propertyKey.isEmpty()) {
        (*map)[m_propertyKey] = this;
    }
}

// ---------------------------------------------------------------------------
// Masks and layers

bool CPrimitive::LayerBit(int32_t layer) const
{
    return layer >= 1 && layer <= 8 && (m_renderLayerBits & (1u << (layer - 1))) != 0;
}

bool CPrimitive::IsMaskOfLayer(int32_t layer) const
{
    if (!IsMaskObject()) {
        return false;
    }
    if (layer == -1) {
        return true;
    }
    return layer == 0 ? m_renderLayerBits == 0 : LayerBit(layer);
}

bool CPrimitive::IsMaskedOnLayer(int32_t layer) const
{
    if (IsMaskObject()) {
        return false;
    }
    return layer == -1 ? m_renderLayerBits != 0 : LayerBit(layer);
}

CPrimitive* CPrimitive::ToggleLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        m_renderLayerBits = static_cast<uint8_t>(m_renderLayerBits ^ (1u << (layer - 1)));
    }
    return this;
}

CPrimitive* CPrimitive::AddToLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        m_renderLayerBits = static_cast<uint8_t>(m_renderLayerBits | (1u << (layer - 1)));
    }
    return this;
}

CPrimitive* CPrimitive::RemoveFromLayer(int32_t layer)
{
    if (layer >= 1 && layer <= 8) {
        m_renderLayerBits = static_cast<uint8_t>(m_renderLayerBits & ~(1u << (layer - 1)));
    }
    return this;
}

// ---------------------------------------------------------------------------
// Counters, rebuild, frame and geometry

void CPrimitive::SetGenWinDL(bool value)
{
    m_genWinDL = value;
    if (value) {
        Rebuild();
    }
}

void CPrimitive::Rebuild()
{
    // The primitive that holds the texture may itself hand it on once more.
    CPrimitive* owner = GetTextureOwner();
    CPrimitive* holder = owner ? owner->GetTextureOwner() : nullptr;
    if (holder && holder->m_attachedImageEffect) {
        holder->m_attachedImageEffect->Reset();
    }
}

void CPrimitive::SetAttachedImageEffect(C2DObjectEffect* effect)
{
    CPrimitive* owner = GetTextureOwner();
    if (!owner) {
        return;
    }
    C2DObjectEffect* previous = owner->m_attachedImageEffect;
    owner->m_attachedImageEffect = effect;
    if (previous && previous != effect) {
        previous->Detach();
    }
    // The list drew the picture without (or with the earlier) effect.
    owner->DeleteWinDisplayList();
    if (effect && effect->GetOwner() != owner) {
        effect->SetOwner(owner);
    }
}

void CPrimitive::ClearAttachedImageEffect()
{
    if (CPrimitive* owner = GetTextureOwner()) {
        owner->m_attachedImageEffect = nullptr;
    }
}

void CPrimitive::DisposeAttachedImageEffect()
{
    CPrimitive* owner = GetTextureOwner();
    C2DObjectEffect* effect = owner ? owner->m_attachedImageEffect : nullptr;
    if (effect && effect->CanDispose()) {
        owner->m_attachedImageEffect = nullptr;
        delete effect;
    }
}

CTransformation* CPrimitive::ActiveTransformation() const
{
    return m_ownerNode ? m_ownerNode->GetActiveTransformation() : nullptr;
}

int32_t CPrimitive::GetCurrentFrame() const
{
    const CTransformation* transformation = ActiveTransformation();
    return transformation ? transformation->GetCurrentFrame() : 0;
}

int32_t CPrimitive::GetCurrentField() const
{
    return 0;
}

int32_t CPrimitive::GetAnimationFrame() const
{
    const CTransformation* transformation = ActiveTransformation();
    return transformation ? transformation->GetCurrentFrame() : 0;
}

bool CPrimitive::SetReservedWord218(int32_t value)
{
    m_reservedWord218 = value;
    return true;
}

void CPrimitive::GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1, bool)
{
    float* out[6] = {x0, x1, y0, y1, z0, z1};
    for (size_t i = 0; i < 6; ++i) {
        if (out[i]) {
            *out[i] = m_extents[i];
        }
    }
}

bool CPrimitive::GetChildTextWindowExtent(float*, float*, float*, float*, int32_t, bool)
{
    return false;
}

// ---------------------------------------------------------------------------
// Data links and elements

bool CPrimitive::SetDataLinkNameW(const QString& name)
{
    return SetDataLinkName(WideToAnsi(name));
}

const void* CPrimitive::FindObjectByGuid(const QString& guid) const
{
    if (m_propertyKey.isEmpty() || m_propertyKey.compare(guid, Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return this;
}

// ---------------------------------------------------------------------------
// Owner, scene and output

CSceneGraph* CPrimitive::GetSceneGraph() const
{
    const CPrimitive* primitive = this;
    for (int depth = 0; primitive && depth < kMaxEmbeddingDepth; ++depth) {
        if (primitive->m_ownerNode && primitive->m_ownerNode->GetScene()) {
            return primitive->m_ownerNode->GetScene();
        }
        primitive = primitive->m_parentPrimitive;
    }
    return nullptr;
}

orvia::ISceneOutput* CPrimitive::GetFrameBuffer() const
{
    CSceneGraph* scene = GetSceneGraph();
    return scene ? scene->GetFrameBuffer() : nullptr;
}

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

orvia::IPropertyManager* CPrimitive::GetPropertyManager() const
{
    const CSceneGraph* scene = GetSceneGraph();
    if (!scene && KeepsPropertiesWithApplication(m_typeId)) {
        // The application's current manager.
        orvia::ISceneDocument* document = orvia::Service<orvia::ISceneDocument>();
        scene = document ? document->GetCurrentScene() : nullptr;
    }
    return scene ? scene->GetPropertyManager() : nullptr;
}

// ---------------------------------------------------------------------------
// Object effects

void CPrimitive::AddEffect(std::unique_ptr<orvia::IObjectEffect> effect)
{
    InsertObjectEffect(std::move(effect), -1);
}

int32_t CPrimitive::InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect> effect, int32_t index)
{
    if (!effect) {
        return -1;
    }
    const int32_t count = GetEffectCount();
    const int32_t position = index < 0 || index >= count ? count : index + 1;
    orvia::IObjectEffect* added = effect.get();
    m_effects.insert(EffectIteratorAt(position), std::move(effect));
    added->OnAttached();
    OnEffectAdded(added);
    return position;
}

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

std::list<std::unique_ptr<orvia::IObjectEffect>>::iterator CPrimitive::EffectIteratorAt(int32_t position)
{
    auto it = m_effects.begin();
    for (int32_t step = 0; step < position && it != m_effects.end(); ++step) {
        ++it;
    }
    return it;
}

orvia::IObjectEffect* CPrimitive::GetEffectAt(int32_t position) const
{
    auto it = m_effects.begin();
    for (int32_t step = 0; step < position && it != m_effects.end(); ++step) {
        ++it;
    }
    return it == m_effects.end() ? nullptr : it->get();
}

orvia::IObjectEffect* CPrimitive::GetEffectAt1(int32_t number) const
{
    return GetEffectAt(number <= 1 ? 0 : number - 1);
}

bool CPrimitive::NeedsEffectPass(uint32_t bits) const
{
    return (m_passSuppression & 0x1u) != 0 || m_suppressionOverride || (m_passSuppression & bits) != bits;
}

bool CPrimitive::EvaluateContentCondition(bool flag)
{
    (void)flag;
    return m_contentCondition && !m_contentCondition->Evaluate(GetSceneGraph());
}

bool CPrimitive::ApplyContentCondition()
{
    if (!m_contentCondition) {
        return false;
    }
    const bool before = m_visible;
    const bool show = !EvaluateContentCondition(false);
    SetVisible(show, 1);
    return show != before;
}

orvia::IObjectEffect* CPrimitive::FindEffectByKind(int32_t kind) const
{
    for (const auto& effect : m_effects) {
        if (effect->GetKind() == kind) {
            return effect.get();
        }
    }
    return nullptr;
}

orvia::IObjectEffect* CPrimitive::FindObjectEffect(const QString& name) const
{
    for (const auto& effect : m_effects) {
        if (effect->GetName() == name) {
            return effect.get();
        }
    }
    return nullptr;
}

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

int32_t CPrimitive::MoveEffect(int32_t position, bool up)
{
    const int32_t count = GetEffectCount();
    if (count < 2 || (up ? position < 1 : position >= count - 1)) {
        return position;
    }
    const auto it = EffectIteratorAt(std::max(position, 0));
    if (up) {
        std::iter_swap(it, std::prev(it));
        return position - 1;
    }
    std::iter_swap(it, std::next(it));
    return position + 1;
}

int32_t CPrimitive::RemoveEffectAt(int32_t position)
{
    const auto it = EffectIteratorAt(std::max(position, 0));
    if (it == m_effects.end()) {
        return -1;
    }
    std::unique_ptr<orvia::IObjectEffect> removed = std::move(*it);
    m_effects.erase(it);
    // Its key tracks go; the effects that stay close the gap its attribute
    // block leaves.
    removed->DeleteAttributeKeys();
    OnEffectRemoved(removed.get());
    for (const auto& effect : m_effects) {
        effect->OnEffectRemoved(removed.get());
    }
    return position - 1;
}

int32_t CPrimitive::GetNextEffectAttributeId(const orvia::IObjectEffect* except) const
{
    int32_t next = orvia::attr::kFirstEffectId;
    for (const auto& effect : m_effects) {
        if (effect.get() != except) {
            next = std::max(next, effect->GetAttributeBlockEnd());
        }
    }
    return next;
}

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
            m_objectTextureStamps[pair * 2] = -1;
            m_objectTextureStamps[pair * 2 + 1] = -1;
        }
    }
}

void CPrimitive::StampObjectTextures(uint32_t mask, int32_t frame, int32_t field)
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if (mask & (1u << pair)) {
            m_objectTextureStamps[pair * 2] = frame;
            m_objectTextureStamps[pair * 2 + 1] = field;
        }
    }
}

bool CPrimitive::AreObjectTexturesStale(uint32_t mask, int32_t frame, int32_t field) const
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if ((mask & (1u << pair))
            && (m_objectTextureStamps[pair * 2] != frame || m_objectTextureStamps[pair * 2 + 1] != field)) {
            return true;
        }
    }
    return false;
}

bool CPrimitive::HasUnstampedObjectTexture(uint32_t mask) const
{
    for (uint32_t pair = 0; pair < 2; ++pair) {
        if ((mask & (1u << pair))
            && (m_objectTextureStamps[pair * 2] == -1 || m_objectTextureStamps[pair * 2 + 1] == -1)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Plain state

void CPrimitive::SetExtents(const float extents[6])
{
    std::copy(extents, extents + 6, m_extents.begin());
}

void CPrimitive::SetTransformEnables(bool translation, bool scale, bool rotation, bool inheritParent)
{
    m_translationEnabled = translation;
    m_scaleEnabled = scale;
    m_rotationEnabled = rotation;
    m_inheritParentEnabled = inheritParent;
}

int32_t CPrimitive::GetInheritedWord() const
{
    const CPrimitive* primitive = this;
    for (int depth = 0; primitive && depth < kMaxEmbeddingDepth; ++depth) {
        if (primitive->m_inheritedWord != 0) {
            return primitive->m_inheritedWord;
        }
        const CNode* node = primitive->m_ownerNode;
        const CNode* parent = node ? node->GetParent() : nullptr;
        primitive = parent ? parent->GetPrimitive() : nullptr;
    }
    return 0;
}

const CPrimitive::TextureChannel& CPrimitive::GetTextureChannel(int32_t channel) const
{
    return m_textureChannels[static_cast<size_t>(std::clamp(channel, 0, 3))];
}

void CPrimitive::SetAttachment(std::unique_ptr<orvia::IPrimitiveAttachment> attachment)
{
    m_attachment = std::move(attachment);
}

void CPrimitive::SetContentCondition(std::unique_ptr<orvia::ITransitionCondition> condition)
{
    m_contentCondition = std::move(condition);
}

bool CPrimitive::SetContentCondition(const QString& names, const QString& content, bool braced)
{
    (void)braced;
    if (names.isEmpty()) {
        m_contentCondition.reset();
        return true;
    }
    if (!m_contentCondition) {
        m_contentCondition = MakeContentCondition();
        if (!m_contentCondition) {
            return false;
        }
    }
    m_contentCondition->SetForPrimitive(names, content);
    if (IsEventPrimitive() && m_ownerNode) {
        m_ownerNode->SetTextColourFlag(true);
    }
    ApplyContentCondition();
    return true;
}

bool CPrimitive::DescribeContentCondition(orvia::ITransitionCondition::Description& out) const
{
    if (!m_contentCondition) {
        return false;
    }
    out = m_contentCondition->Describe();
    return !out.names.isEmpty();
}

std::unique_ptr<orvia::ITransitionCondition> CPrimitive::CloneContentCondition() const
{
    return m_contentCondition ? m_contentCondition->Clone() : nullptr;
}
