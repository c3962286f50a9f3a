#include "effects/cuts/CutEffect.h"

#include "effects/cuts/CutDissolve.h"
#include "effects/cuts/CutHinge.h"
#include "effects/cuts/CutPageTurn.h"
#include "effects/cuts/CutPush.h"
#include "effects/cuts/CutStatic.h"
#include "effects/cuts/CutWipe.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace orvia {

namespace {

// The image primitive of a cut effect: a "MultiFX Page", drawn at its world
// width without pixel-aspect correction.
class CutEffectImage : public C2DObjectPrimitive
{
public:
    CutEffectImage() { SetTypeId(ptype::MultiFXPage); }
};

constexpr double kPictureDepth = -2.0;
constexpr double kPercentScale = 0.01;
constexpr uint32_t kBoundNothing = 0;
constexpr uint32_t kBoundOwnPicture = 1;
constexpr uint32_t kBoundEffectTarget = 2;

// The key codes of the two progress keys from the record's interpolation:
// an ease in (3) eases into the last key, an ease in and out (5) starts
// eased; any other code is the first key's.
void KeyCodes(int32_t interp, int32_t* first, int32_t* last)
{
    if (interp == 3) {
        *first = 0;
        *last = 3;
    } else if (interp == 5) {
        *first = 6;
        *last = 0;
    } else {
        *first = interp;
        *last = 0;
    }
}

} // namespace

std::unique_ptr<CCutEffect> CCutEffect::CreateEffect(const QString& name, int32_t frames, bool primary,
                                                     const CCutEffectParams* params)
{
    std::unique_ptr<CCutEffectParams> record = CCutEffectParams::CreateParams(name);
    if (!record)
        return nullptr;
    if (params) {
        record->CopyFrom(*params);
    } else {
        record->m_nFrames = frames;
        record->m_bPrimary = primary;
    }
    std::unique_ptr<CCutEffect> effect;
    if (name == QStringLiteral("Dissolve"))
        effect.reset(new CCutDissolve(std::move(record)));
    else if (name == QStringLiteral("Static"))
        effect.reset(new CCutStatic(std::move(record)));
    else if (name == QStringLiteral("Push"))
        effect.reset(new CCutPush(std::move(record)));
    else if (name == QStringLiteral("Wipe"))
        effect.reset(new CCutWipe(std::move(record)));
    else if (name == QStringLiteral("Hinge"))
        effect.reset(new CCutHinge(std::move(record)));
    else
        effect.reset(new CCutPageTurn(std::move(record)));
    return effect;
}

CCutEffect::CCutEffect(std::unique_ptr<CCutEffectParams> params) : m_params(std::move(params)) {}

CCutEffect::~CCutEffect()
{
    if (m_ownTexture != 0 && EglContext::Current()) {
        const GLuint name = m_ownTexture;
        glDeleteTextures(1, &name);
    }
    if (m_node)
        m_node->Release();
}

void CCutEffect::Render(int32_t frame, int32_t field, bool out)
{
    (void)out; // the keys already run the way of the effect's direction
    if (!m_frameBuffer || !EglContext::Current())
        return;
    Draw(frame, field);
    ++m_frameCounter;
}

bool CCutEffect::SetDirection(const QString& direction)
{
    return m_params->ParseDescription(direction);
}

void CCutEffect::SetLength(int32_t frames)
{
    m_params->m_nFrames = frames;
    // Keyed again over the new length before the next cut draws.
    m_armed = false;
}

void CCutEffect::EnsureNode(bool incoming)
{
    const QString name = incoming ? QStringLiteral("CutEffectIn") : QStringLiteral("CutEffectOut");
    if (!m_node) {
        m_node = new CNode(new CutEffectImage, nullptr, true);
        m_node->AddRef();
    }
    m_node->SetName(name);
}

bool CCutEffect::Prepare(CFrameBuffer& buffer, bool incoming)
{
    // Only a picture of a fixed size can be set up.
    if (buffer.GetWidth() <= 0 || buffer.GetHeight() <= 0)
        return false;
    m_params->m_nWidth = buffer.GetWidth();
    m_params->m_nHeight = buffer.GetHeight();
    EnsureNode(incoming);
    m_frameBuffer = &buffer;
    return true;
}

void CCutEffect::SetPictureSize(int32_t width, int32_t height)
{
    m_params->m_nWidth = width;
    m_params->m_nHeight = height;
}

void CCutEffect::SetExtent(double width, double height)
{
    m_extentWidth = width;
    m_extentHeight = height;
}

void CCutEffect::AnimatePercent(int32_t from, int32_t to, int32_t length)
{
    (void)length; // the record's own length is keyed
    m_keyFrom = from;
    m_keyTo = to;
    EnsureNode(from > to);
    const int32_t frames = GetLength();
    m_node->SetStartFrame(0, true);
    if (frames > 0)
        m_node->ResizeTransformation(static_cast<float>(frames), 0, CNode::kResizeScaleKeys | CNode::kResizeDescendants);
    m_node->RemoveAttributeKeys(attr::EffectPct, nullptr);
    int32_t firstCode = 0;
    int32_t lastCode = 0;
    KeyCodes(m_params->m_nInterp, &firstCode, &lastCode);
    const int32_t ease = m_params->m_nEaseLength;
    m_node->SetKeyFrame(attr::EffectPct, 0, from, firstCode, 0, nullptr, true);
    if (IsTangentInterpolation(firstCode))
        m_node->SetKeyParams(0, attr::EffectPct, ease, -1, false, nullptr);
    m_node->SetKeyFrame(attr::EffectPct, frames, to, lastCode, 0, nullptr, true);
    if (IsTangentInterpolation(lastCode))
        m_node->SetKeyParams(frames, attr::EffectPct, ease, -1, false, nullptr);
    m_frameCounter = 0;
}

double CCutEffect::GetProgress(int32_t frame, int32_t field) const
{
    const int32_t frames = GetLength();
    const int32_t at = std::clamp(frame, 0, std::max(frames, 0));
    if (m_node && m_node->GetActiveTransformation()) {
        CAnimationState state(m_node);
        m_node->EvaluateAnimationState(at, field, &state, nullptr, false);
        return state.GetAttribute(attr::EffectPct, true) * kPercentScale;
    }
    // Without a node: the straight line between the two keys.
    const double share = frames > 0 ? static_cast<double>(at) / frames : 1.0;
    return (m_keyFrom + (m_keyTo - m_keyFrom) * share) * kPercentScale;
}

void CCutEffect::SetPicture(const uint8_t* pixels, int32_t width, int32_t height, uint32_t format)
{
    if (!EglContext::Current() || width <= 0 || height <= 0)
        return;
    GLuint name = m_ownTexture;
    if (name == 0) {
        glGenTextures(1, &name);
        m_ownTexture = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLenum pixelFormat = format == GL_RGBA ? GL_RGBA : GL_BGRA;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_params->m_nWidth = width;
    m_params->m_nHeight = height;
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled())
        log.Log(1, "Effects", "Re-created texture %d for Effect %p", static_cast<int>(name), static_cast<void*>(this));
}

void CCutEffect::LoadSettings(const RegKey& key, const QString& suffix)
{
    m_params->LoadSettings(key, suffix);
    m_armed = false;
}

void CCutEffect::StoreSettings(RegKey& key, const QString& suffix) const
{
    m_params->StoreSettings(key, suffix);
}

void CCutEffect::AddUser(CSceneElements* item)
{
    if (std::find(m_users.begin(), m_users.end(), item) == m_users.end())
        m_users.push_back(item);
}

void CCutEffect::RemoveUser(CSceneElements* item)
{
    m_users.erase(std::remove(m_users.begin(), m_users.end(), item), m_users.end());
}

bool CCutEffect::BindPicture()
{
    m_boundTarget = kBoundNothing;
    if (m_ownTexture != 0) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, m_ownTexture);
        m_boundTarget = kBoundOwnPicture;
        return true;
    }
    CFrameBufferObject* target = m_frameBuffer ? m_frameBuffer->GetEffectTarget() : nullptr;
    if (!target || !target->BindTexture(GL_CLAMP_TO_EDGE, GL_LINEAR))
        return false;
    m_boundTarget = kBoundEffectTarget;
    return true;
}

void CCutEffect::UnbindPicture()
{
    if (m_boundTarget == kBoundOwnPicture) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    } else if (m_boundTarget == kBoundEffectTarget) {
        if (CFrameBufferObject* target = m_frameBuffer ? m_frameBuffer->GetEffectTarget() : nullptr)
            target->UnbindTexture();
    }
    m_boundTarget = kBoundNothing;
}

void CCutEffect::DrawPictureQuad(double alpha) const
{
    const auto hw = static_cast<GLfloat>(m_extentWidth / 2.0);
    const auto hh = static_cast<GLfloat>(m_extentHeight / 2.0);
    glColor4f(1.0f, 1.0f, 1.0f, static_cast<GLfloat>(alpha));
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-hw, -hh);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(hw, -hh);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(hw, hh);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-hw, hh);
    glEnd();
}

void CCutEffect::PushPictureFrame()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0.0, 0.0, kPictureDepth);
}

void CCutEffect::PopPictureFrame()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace orvia
