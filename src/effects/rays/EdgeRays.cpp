#include "effects/rays/EdgeRays.h"

#include "effects/rays/TargetVertexBuffer.h"
#include "gl/math/FloatMatrixFunctions.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "render/VBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/LightRole.h"
#include "scene/primitive/Primitive.h"
#include "text/fonts/GlyphFontCache.h"

namespace {

// The light kind of a positional light.
constexpr int32_t kEdgeRaysPositionalLight = 2;
// ComputeEdges modes: silhouette quads of a mesh, of a 3D character.
constexpr int32_t kEdgeRaysMeshMode = 1;
constexpr int32_t kEdgeRaysCharacterMode = 3;
constexpr int kEdgeRaysVerticesPerQuad = 4;
constexpr int kEdgeRaysFloatsPerVertex = 4;

} // namespace

CEdgeRays::CEdgeRays(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kEdgeRays;
    m_strName = QString::fromLatin1(kName);
    m_nStartFrame = -1;
    m_dwPassFlags = orvia::effects::kPassPostScene;
}

CEdgeRays::~CEdgeRays()
{
    m_keys.Release(GetOwnerNode());
}

void CEdgeRays::EvaluateKeys()
{
    CNode* node = GetOwnerNode();
    if (!m_pOwner || m_keys.IsEmpty()) {
        return;
    }
    m_keys.Evaluate(m_pOwner->GetCurrentFrame(), node ? node->GetStartFrame() : 0, m_values);
}

void CEdgeRays::SetKey(int32_t group)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    if (m_nStartFrame != -1) {
        m_nStartFrame = std::min(m_nStartFrame, f);
    }
    const bool colour = group != kIntensityGroup;
    const bool intensity = group != kColourGroup;
    m_keys.Set(node, GetIndex(), f, colour, intensity, m_values);
}

void CEdgeRays::OnKeyFramesChanged(int32_t prune)
{
    m_keys.FollowTimeline(GetOwnerNode(), GetIndex(), m_nStartFrame, prune != 0);
}

int32_t CEdgeRays::GetNextKeyFrame() const
{
    return m_pOwner ? orvia::effects::NextRecordFrame(m_keys.Records(), m_pOwner->GetCurrentFrame()) : -1;
}

int32_t CEdgeRays::GetPrevKeyFrame() const
{
    return m_pOwner ? orvia::effects::PrevRecordFrame(m_keys.Records(), m_pOwner->GetCurrentFrame()) : -1;
}

void CEdgeRays::Serialize(CArchive& ar)
{
    m_keys.Serialize(ar, m_values);
    if (ar.IsLoading()) {
        if (CVBO* buffer = orvia::effects::TargetVertexBuffer(m_pOwner)) {
            orvia::effects::EnsureEdgeData(*buffer);
        }
    }
}

bool CEdgeRays::FindLightPosition(float light[4]) const
{
    CSceneGraph* scene = m_pTarget->GetSceneGraph();
    if (!scene) {
        return false;
    }
    CNode* lightNode = nullptr;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        const auto* role = dynamic_cast<const orvia::ILightRole*>(node->GetPrimitive());
        if (role && role->GetLightKind() == kEdgeRaysPositionalLight) {
            lightNode = node;
            break;
        }
    }
    const int32_t frame = m_pTarget->GetCurrentFrame();
    const int32_t field = m_pTarget->GetCurrentField();
    CAnimationState* state = lightNode ? lightNode->GetAnimationState(frame, field) : nullptr;
    if (!state) {
        return false;
    }
    double modelView[16];
    if (!orvia::effects::TargetModelView(*m_pTarget, modelView)) {
        return false;
    }
    Float4x4 matrix;
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = static_cast<float>(modelView[i]);
    }
    Float4x4 inverse;
    if (!Invert4x4(inverse, matrix)) {
        return false;
    }
    const float world[4] = {static_cast<float>(state->GetAttribute(orvia::attr::XPosition, true)),
                            static_cast<float>(state->GetAttribute(orvia::attr::YPosition, true)),
                            static_cast<float>(state->GetAttribute(orvia::attr::ZPosition, true)), 1.0f};
    float object[4];
    for (int r = 0; r < 4; ++r) {
        object[r] = inverse(r, 0) * world[0] + inverse(r, 1) * world[1] + inverse(r, 2) * world[2] +
                    inverse(r, 3) * world[3];
    }
    const float w = object[3] == 0.0f ? 1.0f : object[3];
    light[0] = object[0] / w;
    light[1] = object[1] / w;
    light[2] = object[2] / w;
    light[3] = 0.0f;
    return true;
}

bool CEdgeRays::ComputeRays(orvia::VboEdges* rays)
{
    if (!m_pTarget) {
        return false;
    }
    bool character = false;
    CVBO* buffer = orvia::effects::TargetVertexBuffer(m_pTarget, &character);
    if (!buffer) {
        return false;
    }
    if (!buffer->HasEdgeData()) {
        buffer->BuildEdgeTable(true);
        // A glyph buffer the glyph font cache shares keeps the edge data it
        // now has for every character that shares it.
        auto* glyphs = dynamic_cast<C3DTextVBO*>(buffer);
        if (character && glyphs && glyphs->IsShared()) {
            orvia::ServiceOrDefault<CGlyphFontCache>().RegisterBuffer(glyphs);
        }
        buffer->ComputeFacePlanes();
    }
    float light[4];
    if (!FindLightPosition(light)) {
        return false;
    }
    const int32_t mode = character ? kEdgeRaysCharacterMode : kEdgeRaysMeshMode;
    return buffer->ComputeEdges(light[0], light[1], light[2], light[3], mode, rays) == 0 && rays->count > 0;
}

std::vector<float> CEdgeRays::RayColours(int32_t quads) const
{
    std::vector<float> colours;
    colours.reserve(static_cast<size_t>(quads) * kEdgeRaysVerticesPerQuad * 4);
    for (int32_t quad = 0; quad < quads; ++quad) {
        for (int vertex = 0; vertex < kEdgeRaysVerticesPerQuad; ++vertex) {
            colours.push_back(m_values.colour[0]);
            colours.push_back(m_values.colour[1]);
            colours.push_back(m_values.colour[2]);
            colours.push_back(vertex < 2 ? m_values.value : 0.0f);
        }
    }
    return colours;
}

void CEdgeRays::DrawEffect()
{
    if (!m_pTarget || m_pTarget->GetCurrentFrame() < m_nStartFrame) {
        return;
    }
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT) {
        return;
    }
    orvia::VboEdges rays;
    if (!ComputeRays(&rays)) {
        return;
    }
    EvaluateKeys();
    const std::vector<float> colours = RayColours(rays.count);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m_pTarget->GetStoredMatrix());
    const float scale = orvia::effects::TargetGlyphScale(m_pTarget);
    glScalef(scale, scale, 1.0f);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, colours.data());
    glVertexPointer(kEdgeRaysFloatsPerVertex, GL_FLOAT, 0, rays.vertices.data());
    glDrawArrays(GL_QUADS, 0, kEdgeRaysVerticesPerQuad * rays.count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}
