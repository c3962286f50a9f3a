#include "effects/rays/SketchEffect.h"

#include "effects/rays/TargetVertexBuffer.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "render/VBO.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
        m_lines.clear();
        if (CVBO* buffer = orvia::effects::TargetVertexBuffer(m_pOwner)) {
            orvia::effects::EnsureEdgeData(*buffer);
        }
    }
}

void CSketchEffect::PostRender(int32_t, int32_t)
{
    DrawEffect();
}

int32_t CSketchEffect::UpdateLines(CVBO& buffer)
{
    orvia::effects::EnsureEdgeData(buffer);
    CachedLines& cached = m_lines[&buffer];
    const bool detailMoved = std::fabs(m_values.value - cached.detail) > kDetailTolerance;
    // A buffer made again (an edited glyph) holds other vertices.
    const size_t vertices = buffer.Vertices().size();
    if (detailMoved || cached.vertices != vertices || cached.lines.count != cached.count || cached.lines.count == 0) {
        buffer.ComputeEdges(kSketchFeaturePoint, kSketchFeaturePoint, kSketchFeaturePoint,
                            DetailAngle(m_values.value), kSketchFeatureMode, &cached.lines);
        ++m_extractions;
        cached.detail = m_values.value;
        cached.count = cached.lines.count;
        cached.vertices = vertices;
    }
    return cached.lines.count;
}

void CSketchEffect::DrawLines(const CPrimitive& drawn, const orvia::VboEdges& lines) const
{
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
    glLoadMatrixf(drawn.GetStoredMatrix());
    const float scale = orvia::effects::TargetGlyphScale(&drawn);
    glScalef(scale, scale, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kSketchFloatsPerVertex, GL_FLOAT, 0, lines.vertices.data());
    glDrawArrays(GL_LINES, 0, kSketchVerticesPerLine * lines.count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPopAttrib();
    glPopMatrix();
}

void CSketchEffect::DrawEffect()
{
    if (!m_pTarget) {
        return;
    }
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT) {
        return;
    }
    std::vector<CPrimitive*> drawn;
    if (orvia::effects::TargetVertexBuffer(m_pTarget)) {
        drawn.push_back(m_pTarget);
    } else if (CNode* node = m_pTarget->GetOwnerNode()) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
            if (child->GetPrimitive() && orvia::effects::TargetVertexBuffer(child->GetPrimitive())) {
                drawn.push_back(child->GetPrimitive());
            }
        }
    }
    if (drawn.empty()) {
        return;
    }
    EvaluateKeys();
    for (CPrimitive* primitive : drawn) {
        CVBO* buffer = orvia::effects::TargetVertexBuffer(primitive);
        if (UpdateLines(*buffer) > 0) {
            DrawLines(*primitive, m_lines[buffer].lines);
        }
    }
}
