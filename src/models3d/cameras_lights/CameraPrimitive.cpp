// CCameraPrimitive: construction, the process-wide defaults, settings, the
// eye offset and the camera role.

#include "models3d/cameras_lights/CameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/MatrixMirror.h"
#include "platform/egl/GLHeaders.h"
#include "platform/codepages/CodePage.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>

namespace attr = orvia::attr;

namespace {

constexpr double kFieldOfViewEpsilon = 1.1920928955078125e-07;

} // namespace

std::atomic<double> CCameraPrimitive::s_defaultConvergence{30.0};
std::atomic<double> CCameraPrimitive::s_defaultInterocularDistance{0.02};

CCameraPrimitive::CCameraPrimitive()
    : CPrimitive(false)
{
    SetRenderPassMask(orvia::ptype::kMaskCamera);
    SetCopyable(false);
    m_halfEyeSeparation = static_cast<float>(s_defaultInterocularDistance.load() * 0.5);
    m_storedConvergence = static_cast<float>(s_defaultConvergence.load() + kEyeDistance);
    SetFieldOfView(kDefaultFieldOfView);
}

CCameraPrimitive::~CCameraPrimitive()
{
    if (auto* target = dynamic_cast<orvia::ICameraTargetRole*>(m_target)) {
        target->SetCamera(nullptr);
    }
}

double CCameraPrimitive::GetDefaultConvergence()
{
    return s_defaultConvergence.load();
}

void CCameraPrimitive::SetDefaultConvergence(double convergence)
{
    s_defaultConvergence.store(convergence);
}

double CCameraPrimitive::GetDefaultInterocularDistance()
{
    return s_defaultInterocularDistance.load();
}

void CCameraPrimitive::SetDefaultInterocularDistance(double distance)
{
    s_defaultInterocularDistance.store(distance);
}

void CCameraPrimitive::LoadDefaultProjection()
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Perspective(kDefaultFieldOfView, 1.0, 0.001, 100.0);
}

void CCameraPrimitive::EnableWithState(CAnimationState* state)
{
    if (!state) {
        return;
    }
    Enable(state);
    // The view goes to the model-view matrix whatever mode the projection
    // left selected.
    GL(ContextTypeCurrent)->MatrixMode(GL_MODELVIEW);
    ApplyViewTransform(state);
}

// ---------------------------------------------------------------------------
// Settings

void CCameraPrimitive::SetFieldOfView(double degrees)
{
    m_fieldOfView = degrees;
    if (m_projectionKind != kPerspective) {
        return;
    }
    if (std::fabs(degrees - 45.0) < kFieldOfViewEpsilon) {
        m_eyeOffset = true;
    } else if (std::fabs(degrees - 65.0) < kFieldOfViewEpsilon) {
        m_eyeOffset = false;
    }
}

void CCameraPrimitive::SetConvergence(float convergence)
{
    m_storedConvergence = m_eyeOffset ? convergence + kEyeDistance : convergence;
}

double CCameraPrimitive::GetConvergence() const
{
    return m_eyeOffset ? static_cast<double>(m_storedConvergence) - static_cast<double>(kEyeDistance)
                       : static_cast<double>(m_storedConvergence);
}

void CCameraPrimitive::SetPickRegion(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_pickX = x;
    m_pickY = y;
    m_pickWidth = width;
    m_pickHeight = height;
}

void CCameraPrimitive::GetPickPoint(int32_t* x, int32_t* y) const
{
    if (x) {
        *x = m_pickX;
    }
    if (y) {
        *y = m_pickY;
    }
}

void CCameraPrimitive::ApplyPickMatrix(orvia::MatrixMirror& projection)
{
    CGL* gl = GL(ContextTypeCurrent);
    int mode = 0;
    gl->GetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_SELECT) {
        return;
    }
    int viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    projection.PickMatrix(m_pickX, viewport[3] - m_pickY, m_pickWidth, m_pickHeight, viewport);
}

float CCameraPrimitive::GetDisplayAspect() const
{
    const double aspect = GetOutputRect().GetDisplayAspect();
    return aspect > 0.0 ? static_cast<float>(aspect) : 1.0f;
}

float CCameraPrimitive::GetAspect() const
{
    if (m_aspect == kAutomaticAspect) {
        m_aspect = GetDisplayAspect();
        m_aspectTaken = true;
    }
    return m_aspect;
}

// ---------------------------------------------------------------------------
// Eye offset

bool CCameraPrimitive::ApplyEyeOffset()
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return false;
    }
    if (!m_fieldOfViewFixed) {
        if (CAnimationState* state = node->GetAnimationState(0, 0)) {
            SetFieldOfView(state->GetAttribute(attr::Focus, true));
        }
    }
    if (m_eyeOffset) {
        GL(ContextTypeCurrent)->Translatef(0.0f, 0.0f, -kEyeDistance);
    }
    return m_eyeOffset;
}

void CCameraPrimitive::ApplyEyeOffset(CGL* gl)
{
    CNode* node = GetOwnerNode();
    if (node && !m_fieldOfViewFixed) {
        if (CAnimationState* state = node->GetAnimationState(0, 0)) {
            SetFieldOfView(state->GetAttribute(attr::Focus, true));
        }
    }
    if (m_eyeOffset && gl) {
        gl->Translatef(0.0f, 0.0f, -kEyeDistance);
    }
}

void CCameraPrimitive::GetEyeOffsetMatrix(double matrix[16]) const
{
    if (!matrix) {
        return;
    }
    for (int i = 0; i < 16; ++i) {
        matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
    matrix[14] = m_eyeOffset ? -static_cast<double>(kEyeDistance) : 0.0;
}

// ---------------------------------------------------------------------------
// Camera role

QString CCameraPrimitive::GetTargetName() const
{
    return orvia::Cp1252ToUtf16(m_targetName);
}

void CCameraPrimitive::LinkTarget(CPrimitive* target)
{
    if (auto* old = dynamic_cast<orvia::ICameraTargetRole*>(m_target); old && m_target != target) {
        old->SetCamera(nullptr);
    }
    m_target = target;
    if (auto* role = dynamic_cast<orvia::ICameraTargetRole*>(target)) {
        role->SetCamera(this);
    }
}

bool CCameraPrimitive::GetViewMatrix(double matrix[16]) const
{
    std::copy(m_modelView.begin(), m_modelView.end(), matrix);
    return true;
}

// ---------------------------------------------------------------------------
// Kept matrices and the output

void CCameraPrimitive::KeepProjection(const orvia::MatrixMirror& projection, bool planes)
{
    projection.Get(m_projection.data());
    GL(ContextTypeCurrent)->GetDoublev(GL_PROJECTION_MATRIX, m_projection.data());
    for (int i = 0; i < 16; ++i) {
        m_projectionFloat[i] = static_cast<float>(m_projection[i]);
    }
    if (planes) {
        ExtractFrustumPlanes(m_frustumPlanes.data());
    }
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_eyePlanes = orvia::FrustumPlanes::Extract(m_projectionFloat.data(), kIdentity);
    m_hasEyePlanes = true;
}

void CCameraPrimitive::KeepModelView(const orvia::MatrixMirror& modelView)
{
    modelView.Get(m_modelView.data());
    GL(ContextTypeCurrent)->GetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
    for (int i = 0; i < 16; ++i) {
        m_modelViewFloat[i] = static_cast<float>(m_modelView[i]);
    }
}

bool CCameraPrimitive::HasFrameBuffer() const
{
    return GetFrameBuffer() != nullptr;
}

const orvia::IOutputCameraView* CCameraPrimitive::GetOutputCameraView() const
{
    return dynamic_cast<const orvia::IOutputCameraView*>(GetFrameBuffer());
}

uint32_t CCameraPrimitive::GetEyeFlags() const
{
    const orvia::IOutputCameraView* view = GetOutputCameraView();
    return view ? view->GetEyeFlags() : kEyeMono;
}

bool CCameraPrimitive::InCameraViewAngle() const
{
    if (!HasFrameBuffer()) {
        return false;
    }
    const orvia::IOutputCameraView* view = GetOutputCameraView();
    return !view || view->GetViewAngleIndex() == 0;
}

bool CCameraPrimitive::IsVisible()
{
    if (HasFrameBuffer()) {
        const orvia::IOutputCameraView* view = GetOutputCameraView();
        const int32_t kind = view ? view->GetViewAngleKind() : orvia::IOutputCameraView::kCameraViewAngle;
        if (kind == orvia::IOutputCameraView::kCameraViewAngle) {
            return false;
        }
    }
    return CPrimitive::IsVisible();
}

CAnimationState* CCameraPrimitive::TargetState(const CAnimationState& state) const
{
    CNode* targetNode = m_target ? m_target->GetOwnerNode() : nullptr;
    return targetNode ? targetNode->GetAnimationState(state.GetFrame(), state.GetField()) : nullptr;
}

bool CCameraPrimitive::StartFocus(double* focus) const
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(node->GetStartFrame(), 0) : nullptr;
    if (!state) {
        return false;
    }
    *focus = state->GetAttribute(attr::Focus, true);
    return true;
}

CAnimationState* CCameraPrimitive::StateAt(int32_t frame) const
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return nullptr;
    }
    if (CAnimationState* state = node->GetAnimationState(frame, 0)) {
        return state;
    }
    const int32_t held = frame < node->GetEndFrame() ? node->GetStartFrame() : node->GetEndFrame();
    return node->GetAnimationState(held, 0);
}

void CCameraPrimitive::ProjectionFor(const CAnimationState& state, double matrix[16]) const
{
    (void)state;
    GetProjectionMatrix(matrix);
}

// ---------------------------------------------------------------------------
// Default keys

bool CCameraPrimitive::AddDefaultKeysTo(CTransformation* transformation)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return false;
    }
    const int32_t start = node->GetStartFrame();
    const std::pair<int32_t, double> keys[] = {
        {attr::XPosition, 0.0},
        {attr::YPosition, 0.0},
        {attr::ZPosition, 0.0},
        {attr::XRotation, 0.0},
        {attr::YRotation, 0.0},
        {attr::ZRotation, 0.0},
        {attr::QuaternionRotation, 0.0},
        {attr::QuaternionRotationX, 0.0},
        {attr::QuaternionRotationY, 0.0},
        {attr::QuaternionRotationZ, 0.0},
        {attr::QuaternionRotationW, 1.0},
        {attr::QuaternionSpins, 0.0},
        {attr::Focus, m_fieldOfView},
    };
    for (const auto& [id, value] : keys) {
        node->SetKeyFrame(id, start, value, -1, 1, transformation, false);
    }
    return true;
}
