#include "effects/softmask/SoftMaskEffect.h"

#include "effects/EffectGL.h"
#include "effects/EffectProgramShare.h"
#include "effects/softmask/SoftMaskTarget.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace orvia::effects::softmask;

namespace {

// Interpolation codes of the keys: continuous parameters ramp, switches step.
constexpr int32_t kLinearKey = -1;
constexpr int32_t kSoftMaskTextWindowType = 11;
constexpr int32_t kSoftMaskTemplateType = 24;
// The composite's depth range without a scene camera.
constexpr double kSoftMaskDefaultNear = 0.01;
constexpr double kSoftMaskDefaultFar = 1000.0;

// The multisample words a target draws into the mask's frame-buffer object
// with: multisampling on for an object, left off for a text window (its glyph
// quads are cut out by the alpha test), and a 3D template's characters, which
// follow their template's word, leave the context's multisampling as it is.
constexpr int32_t kSoftMaskObjectMultisample = 0;
constexpr int32_t kSoftMaskTextWindowMultisample = 2;
constexpr int32_t kSoftMaskTemplateMultisample = 3;

// A target's settings while the mask draws it, given back as they were:
// with Force Optimal Depth it tests and writes depth; its multisample word
// as above; it draws although its normal pass is withdrawn, with its own
// drawing on.
class CSoftMaskTargetOverrides
{
public:
    CSoftMaskTargetOverrides(CPrimitive& primitive, bool optimalDepth)
        : m_primitive(primitive), m_optimalDepth(optimalDepth), m_depthTest(primitive.GetDepthTest()),
          m_depthWrite(primitive.GetDepthWrite()), m_drawObject(primitive.GetDrawObject()),
          m_multisample(primitive.GetMultisampleMode())
    {
        if (m_optimalDepth) {
            m_primitive.SetDepthTest(true);
            m_primitive.SetDepthWrite(true);
        }
        const int32_t type = primitive.GetTypeId();
        m_primitive.SetMultisampleMode(type == kSoftMaskTextWindowType ? kSoftMaskTextWindowMultisample
                                                                       : kSoftMaskObjectMultisample);
        if (type == kSoftMaskTemplateType)
            m_primitive.SetMultisampleMode(kSoftMaskTemplateMultisample);
        m_primitive.SetDrawObject(true);
        m_primitive.SetSuppressionOverride(true);
    }
    ~CSoftMaskTargetOverrides()
    {
        m_primitive.SetSuppressionOverride(false);
        m_primitive.SetDrawObject(m_drawObject);
        m_primitive.SetMultisampleMode(m_multisample);
        if (m_optimalDepth) {
            m_primitive.SetDepthTest(m_depthTest);
            m_primitive.SetDepthWrite(m_depthWrite);
        }
    }
    CSoftMaskTargetOverrides(const CSoftMaskTargetOverrides&) = delete;
    CSoftMaskTargetOverrides& operator=(const CSoftMaskTargetOverrides&) = delete;

private:
    CPrimitive& m_primitive;
    const bool m_optimalDepth;
    const bool m_depthTest;
    const bool m_depthWrite;
    const bool m_drawObject;
    const int32_t m_multisample;
};
constexpr int32_t kStepKey = 2;
// The effect-pass words of a withdrawn target: with render pass 16 its own
// drawing and pre-render effects are skipped (its post-render effects
// still run), otherwise nothing of it is drawn; 1 is normal drawing.
constexpr uint32_t kWithdrawnOwnPass = 6;
constexpr uint32_t kWithdrawnWhole = 14;
constexpr uint32_t kNormalDrawing = 1;
constexpr float kValueTolerance = 0.0005f;

struct AttributeInfo
{
    const char* name;
    double defaultValue;
    bool step;
};

// In attribute order (offset from the first attribute id).
constexpr AttributeInfo kAttributes[CSoftMaskEffect::kAttributeCount] = {
    {"SoftMaskAttribute_Progress", 0.0, false},  {"SoftMaskAttribute_GradientWidth", 0.0, false},
    {"SoftMaskAttribute_Blank", 0.0, false},     {"SoftMaskAttribute_CenterX", 0.5, false},
    {"SoftMaskAttribute_CenterY", 0.5, false},   {"SoftMaskAttribute_Dir", 0.0, false},
    {"SoftMaskAttribute_Mirror", 0.0, true},     {"SoftMaskAttribute_Invert", 0.0, true},
    {"SoftMaskAttribute_Enabled", 1.0, true},
};

// The attribute offset of a parameter number (SetKey's numbering).
constexpr int kOffsetOf[11] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, -1};

std::vector<CTransformation*> MaskTransformations(const CNode& node)
{
    std::vector<CTransformation*> found;
    QString name;
    while (node.GetNextTransformation(name)) {
        if (CTransformation* t = node.FindTransformation(name)) {
            found.push_back(t);
        }
    }
    return found;
}

bool BuildSoftMaskPrograms(CEffectProgramShare::Objects& objects)
{
    if (CLogger::Instance().IsEnabled()) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const auto* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
        CLogger::Instance().Log(1, "Effects", "GL:%s GLSL:%s", version ? version : "", glsl ? glsl : "");
    }
    for (int index = 0; index < kProgramCount; ++index) {
        auto* program = new CGLSLProgram;
        if (!program->IsValid()) {
            program->Release();
            return false;
        }
        program->SetName(ProgramName(index).data());
        auto* shader = new CGLSLFragmentShader;
        if (!shader->LoadFromFile(CSoftMaskEffect::kShaderFile, ProgramDefines(index))) {
            CLogger::Instance().Log(7, "Effects", "CSoftMaskEffect: %s does not load",
                                    CSoftMaskEffect::kShaderFile);
            shader->Release();
            program->Release();
            return false;
        }
        if (!program->Attach(shader)) {
            program->Release();
            return false;
        }
        program->BindFragDataLocation(0, "OutputFragColor");
        if (!program->Link()) {
            program->Release();
            return false;
        }
        objects.programs.push_back(program);
    }
    return true;
}

void SetUniformVec2(CGLSLProgram& program, const char* name, float x, float y)
{
    const GLfloat values[2] = {x, y};
    orvia::effects::SetUniformFloats(program, name, values, 2);
}

} // namespace

CSoftMaskEffect::CSoftMaskEffect(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kSoftMask;
    m_strName = QString::fromLatin1(kName);
    m_nAttributeCount = kAttributeCount;
}

CSoftMaskEffect::~CSoftMaskEffect()
{
    GiveTargetsBack();
    // Only an effect whose set-up counted itself in the share takes a count away.
    if (m_holdsShare) {
        Share().Release();
    }
    CleanUpFbo();
    m_pendingKeys.clear();
}

CEffectProgramShare& CSoftMaskEffect::Share()
{
    static CEffectProgramShare share;
    return share;
}

CGLSLProgram* CSoftMaskEffect::SharedProgram(int index)
{
    return Share().Program(static_cast<size_t>(index));
}

int32_t CSoftMaskEffect::SharedInstanceCount()
{
    return Share().InstanceCount();
}

bool CSoftMaskEffect::HoldSharedProgramsForProcess()
{
    return Share().Acquire(BuildSoftMaskPrograms);
}

CSoftMaskTarget* CSoftMaskEffect::ThreadTarget()
{
    return CSoftMaskTarget::ForThread().get();
}

int64_t CSoftMaskEffect::NodeKey() const
{
    const CPrimitive* current = m_pTarget ? m_pTarget : m_pOwner;
    const CNode* node = current ? current->GetOwnerNode() : nullptr;
    return node ? node->GetId() : -1;
}

bool CSoftMaskEffect::Initialize()
{
    // Layered rendering is never kept from a record.
    m_options &= ~kOptionLayered;
    if (!m_holdsShare && !Share().Acquire(BuildSoftMaskPrograms)) {
        return false;
    }
    m_holdsShare = true;
    return SetupFbo();
}

bool CSoftMaskEffect::SetupFbo()
{
    std::unique_ptr<CSoftMaskTarget>& target = CSoftMaskTarget::ForThread();
    if (!target) {
        const CNode* node = GetOwnerNode();
        const QString name = node ? QString::fromStdString(node->GetName()) : QStringLiteral("????");
        target = std::make_unique<CSoftMaskTarget>(name + QStringLiteral(" - Soft Mask"));
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (!target->CreateWithSize(viewport[2], viewport[3], m_fboFormat)) {
            target.reset();
            return false;
        }
        CLogger::Instance().Log(1, "Effects", "CSoftMaskEffect:Time To SetupFBO");
    }
    target->AddUser(NodeKey());
    return true;
}

bool CSoftMaskEffect::EnsureFboSize(int width, int height, bool force)
{
    CSoftMaskTarget* target = ThreadTarget();
    if (!target) {
        return false;
    }
    if (target->HasSize(width, height) && !force) {
        return true;
    }
    return target->CreateWithSize(width, height, m_fboFormat);
}

void CSoftMaskEffect::CleanUpFbo()
{
    std::unique_ptr<CSoftMaskTarget>& target = CSoftMaskTarget::ForThread();
    if (!target) {
        return;
    }
    target->RemoveUser(NodeKey());
    if (const CNode* node = GetOwnerNode()) {
        target->RemoveUser(node->GetId());
    }
    if (!target->HasUsers()) {
        target.reset();
        CLogger::Instance().Log(1, "Effects", "CSoftMaskEffect:Time To CleanUpFBO");
    }
}

void CSoftMaskEffect::ReleaseResources()
{
    CleanUpFbo();
}

void CSoftMaskEffect::SetOption(uint32_t option, bool on)
{
    m_options = on ? (m_options | option) : (m_options & ~option);
}

void CSoftMaskEffect::SetColourModeIndex(int32_t index)
{
    m_colourMode = index == 2 ? kColourCompass : index == 1 ? kColourOrdinal : kColourCardinal;
}

int32_t CSoftMaskEffect::GetColourModeIndex() const
{
    return m_colourMode == kColourCompass ? 2 : m_colourMode == kColourOrdinal ? 1 : 0;
}

Vec2 CSoftMaskEffect::GetMaskPoint() const
{
    return MaskPoint(m_values.centreX, m_values.centreY, m_values.direction, m_values.progress);
}

// ---------------------------------------------------------------------------
// Attributes and keys

bool CSoftMaskEffect::GetAttributeName(int32_t id, QString& name) const
{
    if (!OwnsAttribute(id)) {
        return false;
    }
    QString text = QString::fromLatin1(kAttributes[id - m_nFirstAttribute].name);
    text.replace(QStringLiteral("Attribute_"), QStringLiteral(":%1 ").arg(GetIndex()));
    name = text;
    return true;
}

bool CSoftMaskEffect::GetAttributeDefault(int32_t id, double* value) const
{
    if (!OwnsAttribute(id) || !value) {
        return false;
    }
    *value = kAttributes[id - m_nFirstAttribute].defaultValue;
    return true;
}

void CSoftMaskEffect::LoadParameters(int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node || !m_pOwner || m_nFirstAttribute < 0) {
        return;
    }
    const int32_t at = frame < 0 ? m_pOwner->GetCurrentFrame() : frame;
    CAnimationState* state = node->GetAnimationState(at, m_pOwner->GetCurrentField());
    if (!state) {
        return;
    }
    auto value = [&](int offset) { return state->GetAttribute(m_nFirstAttribute + offset, false); };
    m_values.progress = static_cast<float>(value(0));
    m_values.width = static_cast<float>(value(1));
    m_values.blank = static_cast<float>(value(2));
    m_values.centreX = static_cast<float>(value(3));
    m_values.centreY = static_cast<float>(value(4));
    m_values.direction = static_cast<float>(value(5));
    m_values.mirror = static_cast<int32_t>(value(6));
    m_values.invert = static_cast<int32_t>(value(7));
    m_values.enabled = value(8) != 0.0;
}

void CSoftMaskEffect::SetKey(int32_t which, int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node || m_nFirstAttribute < 0) {
        return;
    }
    const double cached[kAttributeCount] = {m_values.progress, m_values.width,  m_values.blank,
                                            m_values.centreX,  m_values.centreY, m_values.direction,
                                            static_cast<double>(m_values.mirror),
                                            static_cast<double>(m_values.invert), m_values.enabled ? 1.0 : 0.0};
    const int only = which >= kProgress && which <= kEnabled ? kOffsetOf[which] : -1;
    for (int offset = 0; offset < kAttributeCount; ++offset) {
        if (only >= 0 && offset != only) {
            continue;
        }
        node->SetKeyFrame(m_nFirstAttribute + offset, frame, cached[offset],
                          kAttributes[offset].step ? kStepKey : kLinearKey, 0, nullptr, false);
    }
}

void CSoftMaskEffect::SetKeysFromRecord(const PendingKey& record, int32_t frame)
{
    const bool all = frame == 0;
    if (!all) {
        LoadParameters(frame);
    }
    const Values before = m_values;
    auto floatGiven = [&](float given, float current) {
        return given != kNotGiven && (all || std::fabs(given - current) > kValueTolerance);
    };
    auto intGiven = [&](int32_t given, int32_t current) { return given >= 0 && (all || given != current); };
    struct Change
    {
        bool apply;
        int32_t which;
    };
    const Change changes[] = {
        {floatGiven(record.progress, before.progress), kProgress},
        {floatGiven(record.width, before.width), kWidth},
        {floatGiven(record.blank, before.blank), kBlank},
        {floatGiven(record.centreX, before.centreX), kCentreX},
        {floatGiven(record.centreY, before.centreY), kCentreY},
        {floatGiven(record.direction, before.direction), kDirection},
        {intGiven(record.mirror, before.mirror), kMirror},
        {intGiven(record.invert, before.invert), kInvert},
        {intGiven(record.enabled, before.enabled ? 1 : 0), kEnabled},
    };
    Values values = before;
    if (record.progress != kNotGiven) values.progress = record.progress;
    if (record.width != kNotGiven) values.width = record.width;
    if (record.blank != kNotGiven) values.blank = record.blank;
    if (record.centreX != kNotGiven) values.centreX = record.centreX;
    if (record.centreY != kNotGiven) values.centreY = record.centreY;
    if (record.direction != kNotGiven) values.direction = record.direction;
    if (record.mirror >= 0) values.mirror = record.mirror;
    if (record.invert >= 0) values.invert = record.invert;
    if (record.enabled >= 0) values.enabled = record.enabled != 0;
    m_values = values;
    for (const Change& change : changes) {
        if (change.apply) {
            SetKey(change.which, frame);
        }
    }
}

int32_t CSoftMaskEffect::FindChangedParameter(const Values& values, int32_t frame)
{
    if (!GetOwnerNode()) {
        return kNoneChanged;
    }
    LoadParameters(frame);
    auto differs = [](float a, float b) { return std::fabs(a - b) > kValueTolerance; };
    if (differs(values.progress, m_values.progress)) return kProgress;
    if (differs(values.blank, m_values.blank)) return kBlank;
    if (differs(values.width, m_values.width)) return kWidth;
    if (differs(values.centreX, m_values.centreX)) return kCentreX;
    if (differs(values.centreY, m_values.centreY)) return kCentreY;
    if (differs(values.direction, m_values.direction)) return kDirection;
    if (values.mirror != m_values.mirror) return kMirror;
    if (values.invert != m_values.invert) return kInvert;
    if (values.enabled != m_values.enabled) return kEnabled;
    return kNoneChanged;
}

void CSoftMaskEffect::OnAttributesAssigned()
{
    CNode* node = GetOwnerNode();
    if (!node || m_nFirstAttribute < 0) {
        return;
    }
    const CTransformation* active = node->GetActiveTransformation();
    for (CTransformation* t : MaskTransformations(*node)) {
        const int32_t start = t->GetStart();
        for (int offset = 0; offset < kAttributeCount; ++offset) {
            const int32_t id = m_nFirstAttribute + offset;
            const bool enabledTrack = offset == kOffsetOf[kEnabled];
            if (t->HasKeyTrack(id) && !enabledTrack) {
                continue;
            }
            double value = kAttributes[offset].defaultValue;
            if (enabledTrack) {
                if (t->HasKeyTrack(id)) {
                    continue;
                }
                value = t == active ? 1.0 : 0.0;
            }
            node->SetKeyFrame(id, start, value, kAttributes[offset].step ? kStepKey : kLinearKey, 0, t, false);
        }
    }
}

void CSoftMaskEffect::Reset()
{
    for (const auto& [frame, record] : m_pendingKeys) {
        SetKeysFromRecord(record, frame);
    }
    m_pendingKeys.clear();
}

// ---------------------------------------------------------------------------
// The passes

void CSoftMaskEffect::PreRenderScene()
{
    EnsureInitialized();
    LoadParameters(-1);
    GiveTargetsBack();
    m_targets.clear();
    CNode* own = GetOwnerNode();
    CSceneGraph* scene = m_pOwner ? m_pOwner->GetSceneGraph() : nullptr;
    if (!m_values.enabled || !own || !scene) {
        return;
    }
    // The camera's view, as the scene's nodes are drawn under it.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_cameraView);
    const bool group = m_pOwner->GetTypeId() == 0 && own->GetChildCount() > 0;
    if (group) {
        for (const auto& [key, node] : scene->GetZMap()) {
            CPrimitive* p = node ? node->GetPrimitive() : nullptr;
            if (!p || node == own || p->GetCullingState() == 1) {
                continue;
            }
            for (CNode* up = node->GetParent(); up && up != up->GetParent(); up = up->GetParent()) {
                if (up == own) {
                    m_targets.emplace(key, node);
                    break;
                }
            }
        }
    }
    if (m_targets.empty()) {
        m_targets.emplace(-1.0, own);
    }
    // Without a program there is no mask to draw them with: they stay in
    // the normal drawing rather than vanish.
    if (!SharedProgram(ChooseProgram(m_options, m_colourMode))) {
        return;
    }
    const uint32_t word = (m_renderPass & kPassOwner) != 0 ? kWithdrawnOwnPass : kWithdrawnWhole;
    for (const auto& [key, node] : m_targets) {
        if (CPrimitive* p = node->GetPrimitive()) {
            p->SetPassSuppression(word);
        }
    }
    m_targetsWithdrawn = true;
}

void CSoftMaskEffect::PostRender(int32_t frame, int32_t field)
{
    if (m_values.enabled && (m_renderPass & kPassOwner) != 0) {
        Apply(frame, field);
    }
}

void CSoftMaskEffect::PostRenderScene()
{
    if (m_values.enabled && (m_renderPass & kPassAfterScene) != 0 && m_pOwner) {
        Apply(m_pOwner->GetCurrentFrame(), m_pOwner->GetCurrentField());
    }
    GiveTargetsBack();
}

void CSoftMaskEffect::GiveTargetsBack()
{
    if (!m_targetsWithdrawn) {
        return;
    }
    for (const auto& [key, node] : m_targets) {
        if (CPrimitive* p = node ? node->GetPrimitive() : nullptr) {
            p->SetPassSuppression(kNormalDrawing);
        }
    }
    m_targetsWithdrawn = false;
}

void CSoftMaskEffect::DrawTarget(CNode& node, int32_t frame, int32_t field)
{
    CPrimitive* p = node.GetPrimitive();
    if (!p) {
        return;
    }
    const bool textWindow = p->GetTypeId() == kSoftMaskTextWindowType;
    CSoftMaskTargetOverrides overrides(*p, (m_options & kOptionForceOptimalDepth) != 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(m_cameraView);
    if (const CGLFunctionTable* gl = CGLFunctionTable::Loaded(); gl && gl->ActiveTexture) {
        gl->ActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (const CGLFunctionTable* gl = CGLFunctionTable::Loaded(); gl && gl->BlendFuncSeparate) {
        gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (textWindow) {
        // A text window's glyph quads are transparent around the glyphs.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
    node.RenderPrimitive(frame, field);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void CSoftMaskEffect::UpdateDepthRange()
{
    m_nearPlane = kSoftMaskDefaultNear;
    m_farPlane = kSoftMaskDefaultFar;
    CSceneGraph* scene = m_pOwner ? m_pOwner->GetSceneGraph() : nullptr;
    if (const auto* camera = scene ? dynamic_cast<const CCameraPrimitive*>(scene->GetCamera()) : nullptr) {
        m_nearPlane = camera->GetNearPlane();
        m_farPlane = camera->GetFarPlane();
    }
}

void CSoftMaskEffect::Apply(int32_t frame, int32_t field)
{
    if (m_rendering || !m_pTarget || !m_values.enabled || orvia::effects::InSelectionMode()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    UpdateDepthRange();
    const int width = viewport[2];
    const int height = viewport[3];
    CGLSLProgram* program = SharedProgram(ChooseProgram(m_options, m_colourMode));
    CSoftMaskTarget* target = nullptr;
    if (program && SetupFbo() && EnsureFboSize(width, height, false)) {
        target = ThreadTarget();
    }
    CLogger::Instance().Log(1, "Effects", "CSoftMaskEffect: Start SoftMask Effect node:%s frame:%d field:%d",
                            GetOwnerNode() ? GetOwnerNode()->GetName().c_str() : "????", frame, field);
    m_rendering = true;
    DrawTargets(frame, field, (m_options & kOptionLayered) != 0, target, program, width, height);
    m_rendering = false;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    CLogger::Instance().Log(1, "Effects", "CSoftMaskEffect: Stop SoftMask Effect node:%s frame:%d field:%d",
                            GetOwnerNode() ? GetOwnerNode()->GetName().c_str() : "????", frame, field);
}

void CSoftMaskEffect::DrawTargets(int32_t frame, int32_t field, bool layered, CSoftMaskTarget* target,
                                  CGLSLProgram* program, int width, int height)
{
    const bool forward = m_pOwner && m_pOwner->GetSceneGraph() && m_pOwner->GetSceneGraph()->GetDrawForward();
    std::vector<CNode*> order;
    for (const auto& [key, node] : m_targets) {
        // A group's descendants are targets of their own.
        if (node && !(node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == 0 && node->GetChildCount() > 0)) {
            order.push_back(node);
        }
    }
    if (!forward) {
        std::reverse(order.begin(), order.end());
    }
    if (!target || !program) {
        // Withdrawn targets that cannot be masked are drawn as they are.
        if (m_targetsWithdrawn) {
            for (CNode* node : order) {
                DrawTarget(*node, frame, field);
            }
        }
        return;
    }
    auto fill = [&](const std::vector<CNode*>& nodes) {
        target->Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (CNode* node : nodes) {
            DrawTarget(*node, frame, field);
        }
        target->Unbind();
        Composite(*target, *program, width, height);
    };
    if (!layered) {
        fill(order);
        return;
    }
    for (CNode* node : order) {
        fill({node});
    }
}

void CSoftMaskEffect::Composite(CSoftMaskTarget& target, CGLSLProgram& program, int width, int height)
{
    const CGLFunctionTable* gl = CGLFunctionTable::Loaded();
    auto unit = [gl](GLenum which) {
        if (gl && gl->ActiveTexture) {
            gl->ActiveTexture(which);
        }
    };
    const bool depth = (m_options & kOptionCompositeDepth) != 0;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
    if (depth) {
        unit(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.DepthTexture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    unit(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, target.ColourTexture());
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    program.Use(true);
    const Vec2 dir = MaskDirection(m_values.direction);
    const Vec2 point = GetMaskPoint();
    orvia::effects::SetUniformInt(program, "sceneTex", 0);
    if (depth) {
        orvia::effects::SetUniformInt(program, "sceneDepthTex", 1);
    }
    if (CGLSLUniform* res = program.GetUniform("ivRes")) {
        const GLint size[2] = {width, height};
        res->SetIntv(size, 2);
    }
    SetUniformVec2(program, "vCenterPoint", point.x, point.y);
    SetUniformVec2(program, "vCenterDir", dir.x, dir.y);
    orvia::effects::SetUniformFloat(program, "fGradWidth", m_values.width);
    orvia::effects::SetUniformFloat(program, "fBlank", m_values.blank * 0.01f);
    orvia::effects::SetUniformInt(program, "iMirror", m_values.mirror);
    orvia::effects::SetUniformInt(program, "iInvert", m_values.invert);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -m_nearPlane, m_farPlane);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(depth ? GL_TRUE : GL_FALSE);
    if (depth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, static_cast<float>(height), 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(static_cast<float>(width), 0.0f, 0.0f);
    glVertex3f(static_cast<float>(width), static_cast<float>(height), 0.0f);
    glEnd();
    program.Use(false);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (depth) {
        unit(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    unit(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    glDepthMask(GL_TRUE);
}
