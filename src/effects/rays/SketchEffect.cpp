#include "effects/rays/SketchEffect.h"

#include "effects/rays/TargetVertexBuffer.h"
#include "platform/gl/GLHeaders.h"
#include "render/VBO.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>

namespace {

// ComputeEdges' mode of feature edges, and the point that selects them.
constexpr int32_t kSketchFeatureMode = 0;
constexpr float kSketchFeaturePoint = 999.0f;
// The smallest feature angle handed to the buffer (it takes no angle of 0).
constexpr float kSketchMinimumAngle = 0.01f;
constexpr int kSketchFloatsPerVertex = 4;
constexpr int kSketchVerticesPerLine = 2;
constexpr GLfloat kSketchOffsetFactor = 1.0f;
constexpr GLfloat kSketchOffsetUnits = -1.0f;

} // namespace

CSketchEffect::CSketchEffect(CPrimitive* owner) : CObjectEffect(owner)
{
    m_nType = orvia::effects::kSketch;
    m_strName = QString::fromLatin1(kName);
    if (owner) {
        m_bSavedLighting = owner->GetLighting();
        owner->SetLighting(false);
    }
    if (CVBO* buffer = orvia::effects::TargetVertexBuffer(owner)) {
        orvia::effects::EnsureEdgeData(*buffer);
    }
}

CSketchEffect::~CSketchEffect()
{
    if (m_pOwner) {
        m_pOwner->SetLighting(m_bSavedLighting);
    }
    m_keys.Release(GetOwnerNode());
}

float CSketchEffect::DetailAngle(float detail)
{
    const float cosine = std::clamp(detail, -1.0f, 1.0f);
    const float degrees = std::acos(cosine) * 180.0f / static_cast<float>(M_PI);
    return std::max(degrees, kSketchMinimumAngle);
}

void CSketchEffect::EvaluateKeys()
{
    CNode* node = GetOwnerNode();
    if (!m_pOwner || m_keys.IsEmpty()) {
        return;
    }
    m_keys.Evaluate(m_pOwner->GetCurrentFrame(), node ? node->GetStartFrame() : 0, m_values);
}

void CSketchEffect::SetKey(int32_t group)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    if (m_nStartFrame != -1) {
        m_nStartFrame = std::min(m_nStartFrame, f);
    }
    m_keys.Set(node, GetIndex(), f, group != kDetailGroup, group != kColourGroup, m_values);
}

void CSketchEffect::OnKeyFramesChanged(int32_t prune)
{
    m_keys.FollowTimeline(GetOwnerNode(), GetIndex(), m_nStartFrame, prune != 0);
}

int32_t CSketchEffect::GetNextKeyFrame() const
{
    return m_pOwner ? orvia::effects::NextRecordFrame(m_keys.Records(), m_pOwner->GetCurrentFrame()) : -1;
}

int32_t CSketchEffect::GetPrevKeyFrame() const
{
    return m_pOwner ? orvia::effects::PrevRecordFrame(m_keys.Records(), m_pOwner->GetCurrentFrame()) : -1;
}

void CSketchEffect::Serialize(CArchive& ar)
{
    m_keys.Serialize(ar, m_values);
    if (ar.IsLoading()) {
        // The line width is not stored: a read sketch draws one pixel wide.
        m_nLineWidth = kDefaultLineWidth;
        m_nCachedLines = -1;
        if (CVBO* buffer = orvia::effects::TargetVertexBuffer(m_pOwner)) {
            orvia::effects::EnsureEdgeData(*buffer);
        }
    }
}

void CSketchEffect::PostRender(int32_t, int32_t)
{
    DrawEffect();
}

int32_t CSketchEffect::UpdateLines()
{
    CVBO* buffer = orvia::effects::TargetVertexBuffer(m_pTarget);
    if (!buffer) {
        return 0;
    }
    orvia::effects::EnsureEdgeData(*buffer);
    const bool detailMoved = std::fabs(m_values.value - m_fCachedDetail) > kDetailTolerance;
    if (detailMoved || m_lines.count != m_nCachedLines || m_lines.count == 0) {
        buffer->ComputeEdges(kSketchFeaturePoint, kSketchFeaturePoint, kSketchFeaturePoint,
                             DetailAngle(m_values.value), kSketchFeatureMode, &m_lines);
        ++m_extractions;
        m_fCachedDetail = m_values.value;
        m_nCachedLines = m_lines.count;
    }
    return m_lines.count;
}

void CSketchEffect::DrawEffect()
{
    if (!m_pTarget || !orvia::effects::TargetVertexBuffer(m_pTarget)) {
        return;
    }
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT) {
        return;
    }
    EvaluateKeys();
    const int32_t lines = UpdateLines();
    if (lines <= 0) {
        return;
    }
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(m_values.colour[0], m_values.colour[1], m_values.colour[2], 1.0f);
    glLineWidth(static_cast<GLfloat>(m_nLineWidth));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(kSketchOffsetFactor, kSketchOffsetUnits);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m_pTarget->GetStoredMatrix());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kSketchFloatsPerVertex, GL_FLOAT, 0, m_lines.vertices.data());
    glDrawArrays(GL_LINES, 0, kSketchVerticesPerLine * lines);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPopAttrib();
    glPopMatrix();
}
