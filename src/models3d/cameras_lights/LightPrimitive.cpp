// CLightPrimitive: colours, GL light numbers, default keys, the stored
// record and the shared spot set-up.

#include "models3d/cameras_lights/LightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/math/Quaternion.h"
#include "models3d/cameras_lights/RotationList.h"
#include "models3d/ports/LightColorSource.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>

namespace attr = orvia::attr;

namespace {

constexpr double kRadiansToDegrees = 180.0 * 0.3183098861837907;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

[[noreturn]] void Refuse(const char* what, int32_t value)
{
    CLogger::Instance().Log(7, "Primitive Load", "Light record refused: %s %d", what, value);
    throw CArchiveException(CArchiveException::badSchema);
}

} // namespace

CLightPrimitive::CLightPrimitive()
    : CPrimitive(false)
{
    SetRenderPassMask(orvia::ptype::kMaskLight);
    SetCopyable(false);
}

CLightPrimitive::CLightPrimitive(int32_t number, CNode* node, int32_t kind, int32_t typeId)
    : CLightPrimitive()
{
    m_lightNumber = number;
    m_lightKind = kind;
    SetTypeId(typeId);
    if (node) {
        SetOwnerNode(node);
    }
    m_colors = {kWhite, 0, kWhite};
    m_valid = true;
}

CLightPrimitive::CLightPrimitive(const CLightPrimitive& from, int32_t kind, int32_t typeId)
    : CLightPrimitive()
{
    m_lightNumber = from.m_lightNumber;
    m_on = from.m_on;
    m_visible = from.m_visible;
    m_linkColors = from.m_linkColors;
    m_uncounted = from.m_uncounted;
    m_colors = from.m_colors;
    m_lightKind = kind;
    SetTypeId(typeId);
    if (CNode* node = from.GetOwnerNode()) {
        SetOwnerNode(node);
    }
    m_valid = true;
}

void CLightPrimitive::SetSymbolBox()
{
    const float box[6] = {-0.025f, 0.025f, -0.025f, 0.025f, -0.025f, 0.025f};
    SetExtents(box);
}

// ---------------------------------------------------------------------------
// Colours

std::array<float, 4> CLightPrimitive::ColorToRGBA(uint32_t color)
{
    return {static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
            static_cast<float>((color >> 16) & 0xFF) / 255.0f, 0.4f};
}

uint32_t CLightPrimitive::StateColor(const CAnimationState& state)
{
    const double value = state.GetAttribute(attr::RGBADiffuse, true);
    // Out of the range of a packed colour (or not a number): black.
    if (!(value >= 0.0 && value < 4294967296.0)) {
        return 0;
    }
    return static_cast<uint32_t>(value);
}

uint32_t CLightPrimitive::GetColor(int index) const
{
    return index >= 0 && index < 3 ? m_colors[static_cast<size_t>(index)] : 0;
}

void CLightPrimitive::SetColor(uint32_t color, int index)
{
    if (index < 0 || index > 2) {
        return;
    }
    m_colors[static_cast<size_t>(index)] = color;
    if (m_linkColors && index == 0) {
        m_colors[2] = color;
    } else if (m_linkColors && index == 2) {
        m_colors[0] = color;
    }
}

void CLightPrimitive::ResetColors(int32_t typeId)
{
    m_on = true;
    m_visible = true;
    m_linkColors = true;
    SetRenderPassMask(orvia::ptype::kMaskLight);
    m_colors[0] = typeId == orvia::ptype::GlobalLight ? kGlobalGrey : kWhite;
    if (m_linkColors) {
        m_colors[2] = m_colors[0];
    }
}

uint32_t CLightPrimitive::GetGLLight() const
{
    if (CSceneGraph* scene = GetSceneGraph()) {
        return scene->GetGLLightId(m_lightNumber);
    }
    return static_cast<uint32_t>(static_cast<int64_t>(GL_LIGHT0) + m_lightNumber - 1);
}

// ---------------------------------------------------------------------------
// GL set-up

void CLightPrimitive::ApplyColor(uint32_t glLight, CAnimationState* state)
{
    if (!state) {
        return;
    }
    uint32_t color = StateColor(*state);
    ColorFromEffects(&color);
    const std::array<float, 4> rgba = ColorToRGBA(color);
    CGL* gl = GL(ContextTypeCurrent);
    gl->Enable(glLight, nullptr);
    gl->Lightfv(glLight, GL_DIFFUSE, rgba.data());
    gl->Lightfv(glLight, GL_SPECULAR, rgba.data());
    gl->Lightfv(glLight, GL_AMBIENT, kBlack);
}

uint32_t CLightPrimitive::PackEffectColor(const float rgb[3])
{
    // Each channel times 255, truncated to a byte; values outside 0..1 (or
    // not numbers) are held to the byte's range.
    uint32_t packed = 0;
    for (int i = 0; i < 3; ++i) {
        const float scaled = rgb[i] * 255.0f;
        const uint32_t byte = scaled >= 255.0f ? 255u : (scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0u);
        packed |= byte << (8 * i);
    }
    return packed;
}

bool CLightPrimitive::ColorFromEffects(uint32_t* color)
{
    for (int32_t i = 0; i < GetEffectCount(); ++i) {
        auto* source = dynamic_cast<orvia::ILightColorSource*>(GetEffectAt(i));
        if (!source || !source->DrivesLightColor()) {
            continue;
        }
        source->UpdateLightColor();
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        source->GetLightColor(rgb);
        *color = PackEffectColor(rgb);
        return true;
    }
    return false;
}

void CLightPrimitive::ClearLight(uint32_t glLight)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Lightfv(glLight, GL_AMBIENT, kBlack);
    gl->Lightfv(glLight, GL_DIFFUSE, kBlack);
    gl->Lightfv(glLight, GL_SPECULAR, kBlack);
    gl->Disable(glLight, nullptr);
}

void CLightPrimitive::PostRender()
{
    if (GetGLLight() != GL_LIGHT0) {
        Disable();
    }
}

void CLightPrimitive::Reenable()
{
    CNode* node = GetOwnerNode();
    if (CAnimationState* state = node ? node->GetAnimationState(GetCurrentFrame(), GetCurrentField()) : nullptr) {
        Enable(state);
    }
}

void CLightPrimitive::DrawSymbol(CAnimationState*) {}

void CLightPrimitive::SetVisible(bool visible, int32_t)
{
    m_visible = visible;
}

bool CLightPrimitive::UsesQuaternions() const
{
    const CSceneGraph* scene = GetSceneGraph();
    return scene && scene->UsesQuaternions();
}

void CLightPrimitive::LightPosition(CAnimationState* state, int32_t frame, int32_t field, float position[4])
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushMatrix();
    gl->LoadIdentity();
    Transform(state, frame, field, true, true, true, true);
    gl->PopMatrix();
    const float* matrix = GetStoredMatrix();
    position[0] = matrix[12];
    position[1] = matrix[13];
    position[2] = matrix[14];
    position[3] = 1.0f;
}

void CLightPrimitive::EnableSpot(CAnimationState* state, const orvia::RotationList* turns)
{
    const uint32_t light = GetGLLight();
    if (!m_on) {
        ClearLight(light);
        return;
    }
    float position[4];
    LightPosition(state, GetCurrentFrame(), GetCurrentField(), position);
    ApplyColor(light, state);
    CGL* gl = GL(ContextTypeCurrent);
    gl->Lightfv(light, GL_POSITION, position);
    gl->Lightf(light, GL_SPOT_EXPONENT, static_cast<float>(state->GetAttribute(attr::Shine, true)));
    gl->Lightf(light, GL_SPOT_CUTOFF, static_cast<float>(state->GetAttribute(attr::Focus, true)));
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    if (UsesQuaternions()) {
        const CQuaternion q(static_cast<float>(state->GetAttribute(attr::QuaternionRotationX, true)),
                            static_cast<float>(state->GetAttribute(attr::QuaternionRotationY, true)),
                            static_cast<float>(state->GetAttribute(attr::QuaternionRotationZ, true)),
                            static_cast<float>(state->GetAttribute(attr::QuaternionRotationW, true)));
        float axis[3] = {0.0f, 0.0f, 1.0f};
        float angle = 0.0f;
        q.GetAxisAngle(axis, angle);
        gl->Rotatef(static_cast<float>(angle * kRadiansToDegrees), axis[0], axis[1], axis[2]);
    } else {
        if (turns) {
            turns->ForEachAxisTurn([gl](float angle, float x, float y, float z) { gl->Rotatef(angle, x, y, z); });
        }
        gl->Rotatef(static_cast<float>(state->GetAttribute(attr::XRotation, true)), 1.0f, 0.0f, 0.0f);
        gl->Rotatef(static_cast<float>(state->GetAttribute(attr::YRotation, true)), 0.0f, 1.0f, 0.0f);
        gl->Rotatef(static_cast<float>(state->GetAttribute(attr::ZRotation, true)), 0.0f, 0.0f, 1.0f);
    }
    // GL reads three values; the fourth keeps readers of four in bounds.
    static constexpr float kAlongMinusZ[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    gl->Lightfv(light, GL_SPOT_DIRECTION, kAlongMinusZ);
    gl->PopMatrix();
}

// ---------------------------------------------------------------------------
// Keys

void CLightPrimitive::KeyAt(CNode* node, int32_t attribute, int32_t frame, double value)
{
    node->SetKeyFrame(attribute, frame == -1 ? node->GetStartFrame() : frame, value, -1, 1, nullptr, false);
}

bool CLightPrimitive::KeyColor(bool skip)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return false;
    }
    if (!skip) {
        KeyAt(node, attr::RGBADiffuse, -1, static_cast<double>(m_colors[0]));
    }
    return true;
}

bool CLightPrimitive::SetDefaultLightKeys(bool skip, int32_t)
{
    return KeyColor(skip);
}

bool CLightPrimitive::AddDefaultKeysTo(CTransformation*)
{
    return SetDefaultLightKeys(false, -1);
}

void CLightPrimitive::SetDefaultPositionKeys(int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    KeyAt(node, attr::XPosition, frame, 0.0);
    KeyAt(node, attr::YPosition, frame, 0.0);
    KeyAt(node, attr::ZPosition, frame, 1.14);
}

void CLightPrimitive::SetDefaultRotationKeys(int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const std::pair<int32_t, double> keys[] = {
        {attr::XRotation, 0.0},
        {attr::YRotation, 0.0},
        {attr::ZRotation, 0.0},
        {attr::QuaternionRotation, UsesQuaternions() ? 1.0 : 0.0},
        {attr::QuaternionRotationX, 0.0},
        {attr::QuaternionRotationY, 0.0},
        {attr::QuaternionRotationZ, 0.0},
        {attr::QuaternionRotationW, 1.0},
        {attr::QuaternionSpins, 0.0},
    };
    for (const auto& [id, value] : keys) {
        KeyAt(node, id, frame, value);
    }
}

void CLightPrimitive::TransformParts(int32_t frame, int32_t field, uint32_t mask)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node && node->GetParent() ? node->GetAnimationState(frame, field) : nullptr;
    if (!state) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    if (mask & 0x7u) {
        const float x = static_cast<float>(state->GetAttribute(attr::XPosition, true));
        const float y = static_cast<float>(state->GetAttribute(attr::YPosition, true));
        const float z = static_cast<float>(state->GetAttribute(attr::ZPosition, true));
        if (x != 0.0f || y != 0.0f || z != 0.0f) {
            gl->Translatef(x, y, z);
        }
    }
    if (mask & 0x700u) {
        const float x = static_cast<float>(state->GetAttribute(attr::XScale, true));
        const float y = static_cast<float>(state->GetAttribute(attr::YScale, true));
        const float z = static_cast<float>(state->GetAttribute(attr::ZScale, true));
        if (x != 1.0f || y != 1.0f || z != 1.0f) {
            gl->Scalef(x, y, z);
        }
    }
}

// ---------------------------------------------------------------------------
// Stored record

void CLightPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_lightKind << m_lightNumber << static_cast<int32_t>(m_on ? 1 : 0)
           << static_cast<int32_t>(m_visible ? 1 : 0) << static_cast<int32_t>(m_linkColors ? 1 : 0);
        return;
    }
    int32_t version = 0;
    int32_t kind = 0;
    int32_t number = 0;
    int32_t on = 0;
    int32_t visible = 0;
    int32_t link = 0;
    ar >> version >> kind >> number >> on >> visible >> link;
    if (kind < kGlobal || kind > kSpot) {
        Refuse("kind", kind);
    }
    const bool global = GetTypeId() == orvia::ptype::GlobalLight;
    if (number < 0 || number > CSceneGraph::kMaxLightIndex || (number == 0) != global) {
        Refuse("light number", number);
    }
    m_lightKind = kind;
    m_lightNumber = number;
    m_on = on != 0;
    m_visible = visible != 0;
    m_linkColors = link != 0;
}
