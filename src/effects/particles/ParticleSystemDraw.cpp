// CParticleSystem: the picture, the per-frame pass, the simulation step and
// the additive draw.

#include "effects/particles/ParticleSystem.h"

#include "effects/particles/ParticlePicture.h"
#include "gl/GLContext.h"
#include "gl/GLFunctionTable.h"
#include "objects2d/BorrowedViewContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The render-pass category whose target is transformed without its scale.
constexpr int32_t kParticleLightCategory = 8;
constexpr double kParticleDrag = 0.99;
constexpr double kParticleMove = 0.004;
constexpr double kParticleBirthDepth = 0.01;
constexpr double kParticleDepthSpread = 0.2;
constexpr int kParticleSpreadSteps = 1000;
constexpr int kParticleAngles = 360;
constexpr int kParticleLifeSteps = 10000;
constexpr double kParticleLifeStep = 0.0001;
constexpr int kParticleDecaySteps = 100;
constexpr double kParticleDecayStep = 0.0002;
constexpr int kParticleDepthSteps = 10;
constexpr int kParticleDepthCentre = 5;
constexpr int kPixieSteps = 400;
constexpr int kPixieCentre = 200;
constexpr double kPixieStep = 0.001;
constexpr double kParticleSpreadUnit = 0.001;

bool ParticleContextCurrent()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

} // namespace

bool CParticleSystem::LoadTexture(const QString& source)
{
    std::vector<uint8_t> picture;
    if (source.isEmpty()) {
        picture = orvia::effects::MakeParticleDot();
    } else if (!orvia::effects::ReadParticlePicture(source, source == kBuiltInSource, &picture)) {
        return false;
    }
    const std::lock_guard<std::recursive_mutex> locked(m_buffersLock);
    m_picture = std::move(picture);
    m_pictureUploaded = false;
    // Uploaded now when a context can be had; a system made or read where
    // none is (a message read before any view exists) uploads at its
    // first draw.
    if (ParticleContextCurrent()) {
        UploadTexture();
    } else if (m_pOwner && m_pOwner->GetSceneGraph()) {
        orvia::BorrowedViewContext borrowed(m_pOwner->GetSceneGraph());
        if (borrowed.IsCurrent()) {
            UploadTexture();
        }
    }
    return true;
}

void CParticleSystem::ReleaseTexture()
{
    if (m_texture != 0 && ParticleContextCurrent() && glIsTexture(m_texture)) {
        glDeleteTextures(1, &m_texture);
    }
    m_texture = 0;
}

bool CParticleSystem::UploadTexture()
{
    if (m_picture.empty()) {
        return false;
    }
    ReleaseTexture();
    glGenTextures(1, &m_texture);
    if (m_texture == 0) {
        return false;
    }
    // The dot is made red first; pictures read from images blue first.
    const GLenum format = m_strTextureSource.isEmpty() ? GL_RGBA : GL_BGRA;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kTextureSize, kTextureSize, 0, format, GL_UNSIGNED_BYTE, m_picture.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pictureUploaded = true;
    return true;
}

void CParticleSystem::PreRender(int32_t, int32_t)
{
    if (!m_bAutoAdjust || !m_pOwner || !m_pTarget) {
        return;
    }
    CNode* node = GetOwnerNode();
    if (!node || !m_pOwner->GetFrameBuffer()) {
        return;
    }
    CAnimationState* state = node->GetAnimationState(m_pTarget->GetCurrentFrame(), m_pTarget->GetCurrentField());
    if (!state) {
        return;
    }
    auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f)) & 0xFFu; };
    const uint32_t packed = byte(m_colour[0]) | byte(m_colour[1]) << 8 | byte(m_colour[2]) << 16;
    state->SetAttribute(orvia::attr::RGBADiffuse, static_cast<double>(packed));
}

bool CParticleSystem::ShouldStep(CAnimationState*) const
{
    orvia::ISceneOutput* output = m_pOwner ? m_pOwner->GetFrameBuffer() : nullptr;
    // An output that plays by fields counts as not playing here.
    const bool playing = output && output->IsPlaying() && !output->UsesFields();
    CNode* node = m_pTarget->GetOwnerNode();
    CSceneGraph* scene = node ? m_pTarget->GetSceneGraph() : nullptr;
    const int32_t field = m_pTarget->GetCurrentField();
    // While the scene's play-state bits are set and the output is not
    // playing, particles move only on frame calls and second fields.
    if (scene && (scene->GetElementsStateBit1() || scene->GetElementsStateBit0()) && !playing && field != 0 &&
        field != 2) {
        return false;
    }
    return true;
}

void CParticleSystem::DrawEffect()
{
    const std::lock_guard<std::recursive_mutex> locked(m_buffersLock);
    m_drawnCount = 0;
    if (!m_pTarget || m_particles.empty()) {
        return;
    }
    const CGLFunctionTable* table = CGLFunctionTable::Loaded();
    if (!table || !(table->ClientActiveTexture || table->ClientActiveTextureARB)) {
        return;
    }
    CNode* node = m_pTarget->GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t f = m_pTarget->GetCurrentFrame();
    const int32_t field = m_pTarget->GetCurrentField();
    CAnimationState* state = node->GetAnimationState(f, field);
    if (!state) {
        return;
    }
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    // Picking: particles of an object that is not drawn pick its node;
    // those of a drawn object take no part.
    if (mode == GL_SELECT) {
        if (m_bDrawObject) {
            return;
        }
        glLoadName(m_pTarget->GetPickName());
    }
    // The start frame and the records' frames are the timeline's frames,
    // as the AoE keys that mirror them are.
    if (m_nStartFrame == -1 || f < m_nStartFrame) {
        m_bResetPending = true;
        return;
    }
    if (m_bResetPending || (f == m_nStartFrame && m_nLastFrame != f)) {
        ResetParticles(true);
    }
    m_nLastFrame = f;
    InterpolateKeys();
    if (!m_pictureUploaded) {
        UploadTexture();
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (ShouldStep(state)) {
        Simulate(state);
    }
    if (node->GetChildCount() == 0) {
        DrawParticles();
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CParticleSystem::Bear(Particle& particle, size_t index, const double* m, const std::array<float, 6>& box,
                           const std::array<float, 3>& colour)
{
    if (particle.life == 0.0f) {
        particle.life = static_cast<float>((m_random.Next() % kParticleLifeSteps) * kParticleLifeStep);
    } else {
        particle.life = 1.0f;
    }
    particle.decay = static_cast<float>((m_random.Next() % kParticleDecaySteps) * kParticleDecayStep + m_fDecay);
    const int angle = m_random.Next() % kParticleAngles;
    const double width = static_cast<double>(box[1] - box[0]) + m_fEmitterWidth;
    double dx = 0.0;
    double dy = 0.0;
    if (width != 0.0) {
        const auto spread = static_cast<int>(width * kParticleSpreadSteps);
        if (spread != 0) {
            dx = ((m_random.Next() % std::abs(spread)) - spread / 2) * kParticleSpreadUnit;
        }
    }
    if (m_fEmitterHeight != 0.0f) {
        const auto spread = static_cast<int>(static_cast<double>(m_fEmitterHeight) * kParticleSpreadSteps);
        if (spread != 0) {
            dy = ((m_random.Next() % std::abs(spread)) - spread / 2) * kParticleSpreadUnit;
        }
    }
    // The birth point in eye space: the emitter's point through the
    // target's model-view matrix.
    const double px = m_offset[0] + (width * 0.5 + box[0]) + dx;
    const double py = box[2] + m_offset[1] + dy;
    const double pz = m_offset[2];
    particle.x = static_cast<float>(m[0] * px + m[4] * py + m[8] * pz + m[12]);
    particle.y = static_cast<float>(m[1] * px + m[5] * py + m[9] * pz + m[13]);
    particle.z = static_cast<float>(m[2] * px + m[6] * py + m[10] * pz + m[14] - kParticleBirthDepth);
    const double radians = angle;
    particle.vx = static_cast<float>(std::sin(radians) * m_speed[0]);
    particle.vy = static_cast<float>(std::cos(radians) * m_speed[1]);
    if (!m_signed[0]) {
        particle.vx = std::fabs(particle.vx);
    }
    if (!m_signed[1]) {
        particle.vy = std::fabs(particle.vy);
    }
    int s = (m_random.Next() % kParticleDepthSteps) - kParticleDepthCentre;
    if (!m_signed[2]) {
        s = std::abs(s);
    }
    particle.vz = static_cast<float>(s * m_speed[2] * kParticleDepthSpread);
    float* c = m_colours.data() + index * 16;
    for (int vertex = 0; vertex < 4; ++vertex) {
        c[vertex * 4 + 0] = colour[0];
        c[vertex * 4 + 1] = colour[1];
        c[vertex * 4 + 2] = colour[2];
    }
}

void CParticleSystem::Simulate(CAnimationState* state)
{
    orvia::ISceneOutput* output = m_pOwner ? m_pOwner->GetFrameBuffer() : nullptr;
    CNode* targetNode = m_pTarget ? m_pTarget->GetOwnerNode() : nullptr;
    if (!output || !targetNode || !state || m_particles.empty()) {
        return;
    }
    const int32_t f = m_pTarget->GetCurrentFrame();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    double view[16];
    if (output->GetViewAngleMatrix(view)) {
        glLoadMatrixd(view);
    }
    m_pTarget->Transform(state, f, 0, true, m_pTarget->GetRenderPassMask() != kParticleLightCategory, true, true);
    double modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    std::array<float, 6> box{0, 0, 0, 0, 0, 0};
    m_pTarget->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    CNode* ownerNode = GetOwnerNode();
    const int32_t children = ownerNode ? ownerNode->GetChildCount() : 0;
    const bool targetIsOwner = m_pTarget == m_pOwner;
    const bool targetHasChildren = targetNode->GetChildCount() > 0;
    const double div = targetIsOwner ? 1.0 : std::max(1.0, static_cast<double>(children));
    const int32_t keyFrame = m_nCurrentKeyFrame;
    const int32_t last = targetNode->GetEndFrame();
    const double fade = keyFrame == last ? 0.0 : static_cast<double>(f - keyFrame) / (keyFrame - last);
    for (size_t index = 0; index < m_particles.size(); ++index) {
        Particle& particle = m_particles[index];
        std::array<float, 3> colour = m_colour;
        if (m_nPreset == orvia::effects::kPresetPixieDust) {
            for (float& channel : colour) {
                channel += static_cast<float>(((m_random.Next() % kPixieSteps) - kPixieCentre) * kPixieStep);
            }
        }
        if (targetIsOwner) {
            particle.vx = static_cast<float>(particle.vx * kParticleDrag + m_force[0]);
            particle.vy = static_cast<float>(particle.vy * kParticleDrag + m_force[1]);
            particle.vz = static_cast<float>(particle.vz * kParticleDrag + m_force[2]);
        }
        if (targetHasChildren) {
            continue;
        }
        if (particle.life < kDeadLife) {
            if (m_bRegenerate) {
                Bear(particle, index, modelView, box, colour);
            } else {
                particle.life = 0.0f;
            }
        }
        particle.life = static_cast<float>(particle.life - particle.decay / div);
        particle.x = static_cast<float>(particle.x + particle.vx * kParticleMove / div);
        particle.y = static_cast<float>(particle.y + particle.vy * kParticleMove / div);
        particle.z = static_cast<float>(particle.z + particle.vz * kParticleMove / div);
        const double alpha = particle.life + (m_bRegenerate ? 0.0 : fade);
        SetQuadAlpha(index, static_cast<float>(alpha));
        SetQuad(index, particle.x, particle.y, particle.z);
    }
}

void CParticleSystem::DrawParticles()
{
    CNode* ownerNode = GetOwnerNode();
    CNode* targetNode = m_pTarget->GetOwnerNode();
    int32_t slices = 1;
    int32_t before = 0;
    if (m_pTarget != m_pOwner && ownerNode) {
        slices = std::max(1, ownerNode->GetChildCount());
        for (CNode* child = ownerNode->GetNextChild(nullptr); child && child != targetNode;
             child = ownerNode->GetNextChild(child)) {
            before += child->GetChildCount() == 0 ? 1 : 0;
        }
    }
    const int32_t share = static_cast<int32_t>(m_particles.size()) / slices;
    const int32_t first = share * before;
    if (share <= 0 || first + share > static_cast<int32_t>(m_particles.size())) {
        return;
    }
    const CGLFunctionTable* table = CGLFunctionTable::Loaded();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (table->ClientActiveTexture) {
        table->ClientActiveTexture(GL_TEXTURE0);
    } else {
        table->ClientActiveTextureARB(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (table->BlendFuncSeparate) {
        table->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    // The context's drawing-state record learns the blend the particles set,
    // so that the next draw that caches it does not skip its own.
    if (CGLContext* context = CGLContext::Current()) {
        int32_t words[orvia::DrawingStateCache::kBlendStateWords] = {};
        context->DrawingState().GetBlendState(words);
        words[1] = GL_SRC_ALPHA;
        words[2] = GL_ONE;
        words[3] = GL_ONE;
        words[4] = GL_ONE;
        context->DrawingState().SetBlendState(words);
    }
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data() + static_cast<size_t>(first) * 12);
    glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data() + static_cast<size_t>(first) * 8);
    glColorPointer(4, GL_FLOAT, 0, m_colours.data() + static_cast<size_t>(first) * 16);
    glDisable(GL_MULTISAMPLE);
    m_pTarget->SetupMaskStencil(true);
    glDrawArrays(GL_QUADS, 0, share * 4);
    m_pTarget->SetupMaskStencil(false);
    orvia::ISceneOutput* output = m_pOwner->GetFrameBuffer();
    if (output && output->IsMultisampled()) {
        glEnable(GL_MULTISAMPLE);
    }
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    m_drawnCount = share;
    m_drawnFirst = first;
}
