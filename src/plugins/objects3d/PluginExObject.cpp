#include "plugins/objects3d/PluginExObject.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExDialogInterface.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <cstring>

namespace orvia::plugins {

namespace {

constexpr int32_t kFirstParameter = ORVIA_PARAM_FIRST_ATTRIBUTE;
constexpr int32_t kLastParameterIndex = ORVIA_PARAM_LAST_INDEX;
constexpr uint32_t kAllAttributeGroups = 0xFFFFF;
constexpr double kMinimumReset = 2147483647.0;
constexpr double kMaximumReset = -2147483648.0;
constexpr float kFloatMinimumReset = 2147483648.0f;
constexpr float kFloatMaximumReset = -2147483648.0f;

} // namespace

CPluginExObject::CPluginExObject(CPluginExInfoItem* library)
    : OrviaObjectInterface{}, m_library(library), m_parameterState(std::make_unique<CAnimationState>())
{
    SetTypeId(ptype::PluginObject);
    // A solid object: its nearer faces hide the farther ones.
    SetDepthTest(true);
    SetDepthWrite(true);
    ops = &Operations();
    parameterState = m_parameterState.get();
    rebuildPending = 1;
    normalPending = 1;
    immediate = 1;
    vertexFormat = ORVIA_VERTEX_FORMAT_T2F_N3F_V3F;
    this->library = library;
    if (library) {
        m_libraryGuid = library->GetGuid();
        m_objectName = library->GetObjectName();
    } else {
        m_objectName = kUnknownObjectName;
    }
    ResetExtents();
}

CPluginExObject::~CPluginExObject()
{
    ClearMeshes(true);
    ReleaseBuffers();
    if (parameterMap.release)
        parameterMap.release(parameterMap.data);
}

QString CPluginExObject::GetObjectTypeName() const
{
    return m_library ? m_library->GetObjectName() : QString();
}

QString CPluginExObject::GetPluginName() const
{
    return m_library ? m_library->GetPath() : QString();
}

CNode* CPluginExObject::Node() const
{
    return GetOwnerNode();
}

bool CPluginExObject::GetAttributeName(int32_t id, QString* name) const
{
    if (m_library && name && id >= kFirstParameter && id <= kFirstParameter + kLastParameterIndex
        && m_library->GetParamName(id - kFirstParameter, name))
        return true;
    return CGeneric3DPrim::GetAttributeName(id, name);
}

int32_t CPluginExObject::MirrorOf(int32_t index) const
{
    int32_t mirror = 0;
    return m_library && m_library->GetParamMirror(index, &mirror) ? mirror : -1;
}

bool CPluginExObject::InitializeParameters()
{
    if (!m_library)
        return false;
    node = Node();
    m_library->InitializeParamMap(this);
    return true;
}

// ---- the stream ----

void CPluginExObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStreamVersion;
        ar << (m_library ? m_library->GetGuid() : m_libraryGuid).toStdString();
    } else {
        uint32_t version = 0;
        ar >> version; // every version reads alike
        std::string guid;
        ar >> guid;
        m_libraryGuid = QString::fromStdString(guid);
        CPluginExObjManager* manager = Service<CPluginExObjManager>();
        m_library = manager ? manager->FindByGUID(m_libraryGuid) : nullptr;
        library = m_library;
        if (m_library) {
            m_objectName = m_library->GetObjectName();
        } else {
            const CNode* owner = Node();
            PromptRequest request;
            request.text = QString::asprintf("Could not find plugin for object \"%s\" (%s)\n",
                                             owner ? owner->GetName().c_str() : "unknown", guid.c_str());
            request.icon = PromptIcon::Warning;
            orvia::ServiceOrDefault<PromptService>().Prompt(request);
        }
    }
    CGeneric3DPrim::Serialize(ar);
}

void CPluginExObject::ResetEffects()
{
    CGeneric3DPrim::ResetEffects();
    UpdateAndRebuild(GetCurrentFrame(), 0, nullptr);
}

// ---- rebuilding ----

void CPluginExObject::ResetExtents()
{
    for (size_t i = 0; i < 6; i += 2) {
        m_floatExtents[i] = kFloatMinimumReset;
        m_floatExtents[i + 1] = kFloatMaximumReset;
        extents[i] = kMinimumReset;
        extents[i + 1] = kMaximumReset;
    }
}

void CPluginExObject::GrowExtents(float x, float y, float z)
{
    const float at[3] = {x, y, z};
    for (size_t axis = 0; axis < 3; ++axis) {
        m_floatExtents[axis * 2] = std::min(m_floatExtents[axis * 2], at[axis]);
        m_floatExtents[axis * 2 + 1] = std::max(m_floatExtents[axis * 2 + 1], at[axis]);
    }
}

bool CPluginExObject::RebuildObject()
{
    if (!immediate)
        ClearMeshes(false);
    ResetExtents();
    m_currentSurface = nullptr;
    m_currentSection = -1;
    // The block always describes the host's own arrays.
    mesh.vertices = m_vertices.empty() ? nullptr : m_vertices.data();
    mesh.vertexFloatCount = static_cast<int32_t>(m_vertices.size());
    mesh.indices = m_indices.empty() ? nullptr : m_indices.data();
    mesh.indexCount = static_cast<int32_t>(m_indices.size());
    mesh.valid = 0;
    vertexFormat = ORVIA_VERTEX_FORMAT_T2F_N3F_V3F;
    bool success = false;
    if (m_library && m_library->HasRecreateObject()) {
        ++m_rebuildCount;
        success = m_library->RecreateObject(this, &parameterMap) >= 0;
    }
    SetExtents(m_floatExtents.data());
    if (!immediate) {
        BuildBuffers();
        if (mesh.valid)
            ComputeExtents();
    }
    rebuildPending = 0;
    return success;
}

bool CPluginExObject::UpdateAndRebuild(int32_t frame, int32_t field, CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !gl->GetCurrentContext())
        return false;
    CNode* owner = Node();
    if (!state && owner)
        state = owner->GetAnimationState(frame, field);
    const bool changed = UpdateParamState(state);
    if (!changed && !alwaysRebuild)
        return false;
    PushAttrib(kAllAttributeGroups);
    rebuildFrame = frame;
    rebuildField = field;
    if (objectKey[0] == '\0') {
        const std::string key = GetPropertyKey().toStdString();
        std::strncpy(objectKey, key.c_str(), sizeof(objectKey) - 1);
    }
    RebuildObject();
    PopAttrib();
    return true;
}

bool CPluginExObject::UpdateParamState(CAnimationState* state)
{
    CNode* owner = Node();
    if (immediate) {
        if (state) {
            ApplyMirrors(state, *m_parameterState);
            m_parameterStateFilled = true;
        }
        return true;
    }
    if (owner && state && state->GetFrame() != owner->GetStartFrame() && owner->UpdateStaticFlag()) {
        const CSceneGraph* scene = owner->GetScene();
        if (scene && scene->IsRunning())
            return false;
    }
    if (!m_parameterStateFilled) {
        node = owner;
        if (state)
            ApplyMirrors(state, *m_parameterState);
        m_parameterStateFilled = state != nullptr;
        return true;
    }
    CAnimationState latest(owner);
    ApplyMirrors(state, latest);
    if (latest.Equals(*m_parameterState))
        return false;
    m_parameterState->Blend(latest);
    return true;
}

void CPluginExObject::ApplyMirrors(const CAnimationState* source, CAnimationState& destination) const
{
    destination.SetTransformation(source ? source->GetTransformation() : m_parameterState->GetTransformation());
    if (!source || !source->HasAttribute(kFirstParameter))
        return;
    for (int32_t id = source->GetNextAttribute(kFirstParameter - 1); id != -1; id = source->GetNextAttribute(id)) {
        if (id < kFirstParameter)
            continue;
        const int32_t mirror = id <= kFirstParameter + kLastParameterIndex ? MirrorOf(id - kFirstParameter) : -1;
        destination.SetAttribute(id, source->GetAttribute(mirror >= 0 ? mirror : id, true));
    }
}

bool CPluginExObject::ApplyAutoFollow(int32_t attributeId, double* value, CAnimationState* state)
{
    if (!m_library || !m_library->HasAutoFollow())
        return false;
    const uint8_t wasActive = autoFollowActive;
    void* wasState = autoFollowState;
    autoFollowActive = 1;
    autoFollowState = state;
    node = Node();
    const bool handled = m_library->SetAutoFollowParam(this, attributeId, value);
    autoFollowActive = wasActive;
    autoFollowState = wasState;
    return handled;
}

bool CPluginExObject::TakeAutoFollowParameters(const CAutoFollowSettings& settings, const double size[3])
{
    (void)settings;
    double width = size[0];
    return ApplyAutoFollow(attr::XScale, &width, nullptr);
}

void CPluginExObject::ClearMeshes(bool dropSurfaces)
{
    for (auto& [name, list] : m_surfaces)
        list->sections.clear();
    m_currentSurface = nullptr;
    m_currentSection = -1;
    if (dropSurfaces) {
        m_surfaces.clear();
        ClearMaterials();
    }
    vertexCount = 0;
    normalCount = 0;
    texCoordCount = 0;
    surfaceCount = 0;
}

// ---- parameters ----

double CPluginExObject::GetParamOp(int32_t index)
{
    CNode* owner = Node();
    if (index < 0 || index > kLastParameterIndex || !owner)
        return 0.0;
    const int32_t mirror = MirrorOf(index);
    const int32_t id = mirror >= 0 ? mirror : kFirstParameter + index;
    if (mirror < 0 && m_parameterStateFilled && m_parameterState->HasAttribute(id))
        return m_parameterState->GetAttribute(id, true);
    if (autoFollowState)
        return static_cast<CAnimationState*>(autoFollowState)->GetAttribute(id, true);
    double value = 0.0;
    return owner->GetAttributeAt(id, &value, GetCurrentFrame(), GetCurrentField()) ? value : 0.0;
}

void CPluginExObject::SetParamOp(int32_t index, double value)
{
    CNode* owner = Node();
    if (index < 0 || index > kLastParameterIndex || !owner)
        return;
    const int32_t ids[2] = {kFirstParameter + index, MirrorOf(index)};
    const int32_t frame = GetCurrentFrame();
    for (const int32_t id : ids) {
        if (id < 0)
            continue;
        if (autoFollowActive && autoFollowState)
            static_cast<CAnimationState*>(autoFollowState)->SetAttribute(id, value);
        else if (autoFollowActive)
            owner->SetAttributeAt(id, value, frame, GetCurrentField());
        else
            owner->SetKeyFrame(id, frame, value, -1, 0, nullptr, true);
    }
}

} // namespace orvia::plugins
