// CAutoSpacingPrimitive's guides in the editor: the edges of its spacing
// area that an operator drags to size it, drawn after the group's outline
// as green dashed lines with pick names of their own.

#include "objects2d/spacing/AutoSpacingPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneOutput.h"

namespace {

// Pick names of the guides: the handle group, then one per edge.
constexpr uint32_t kGuideHandles = 400;
constexpr uint32_t kTopGuide = 401;
constexpr uint32_t kRightGuide = 403;
constexpr uint32_t kBottomGuide = 405;
constexpr uint32_t kLeftGuide = 407;
constexpr unsigned short kDashPattern = 0x00FF;
// The depth the area is measured at (the placement depth of new objects).
constexpr double kGuideDepth = -2.0;

// Left, right, bottom, top without width or height.
bool IsEmptyGuide(const std::array<double, 4>& rect)
{
    return rect[1] - rect[0] == 0.0 || rect[3] - rect[2] == 0.0;
}

void Line(CGL* gl, uint32_t name, double x0, double y0, double x1, double y1, double z)
{
    gl->LoadName(name);
    gl->Begin(GL_LINES);
    gl->Vertex3f(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z));
    gl->Vertex3f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z));
    gl->End();
}

// The view the editor draws in: the camera's, else the output's view angle.
void LoadGuideView(CGL* gl, const CSceneGraph& scene, orvia::ISceneOutput& output)
{
    double view[16];
    const auto* camera = dynamic_cast<const orvia::ICameraRole*>(scene.GetCamera());
    if ((camera && camera->GetViewMatrix(view)) || output.GetViewAngleMatrix(view))
        gl->LoadMatrixd(view);
    else
        gl->LoadIdentity();
}

} // namespace

bool CAutoSpacingPrimitive::DrawOutline(const HandleRequest* request, CGL* target)
{
    if (!CPrimitive::DrawOutline(request, target))
        return false;
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
    CNode* node = GetOwnerNode();
    // Outlines or guides off: the base only measured the children.
    if (!view || !view->AreOutlinesShown() || !node || !m_bShowGuides)
        return true;
    CGL* gl = target ? target : GL(ContextTypeCurrent);
    int renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    LoadGuideView(gl, *scene, *output);
    // The area is measured through the matrices in effect: a pick's
    // projection is narrowed to the pick region, so a pick takes the guides
    // where they were last shown (and measures only when none were).
    if (renderMode != GL_SELECT || IsEmptyGuide(m_adGuideRect)) {
        const orvia::SpacingRect area = GetRegionRect(nullptr);
        m_adGuideRect = {area.left, area.right, area.bottom, area.top};
    }
    // At the depth the area was measured at.
    if (!IsEmptyGuide(m_adGuideRect))
        DrawGuides(gl, kGuideDepth);
    gl->PopMatrix();
    return true;
}

void CAutoSpacingPrimitive::DrawGuides(CGL* gl, double depth)
{
    const auto [left, right, bottom, top] = m_adGuideRect;
    gl->PushAttrib(GL_ALL_ATTRIB_BITS);
    gl->LineWidth(3.0f);
    gl->Enable(GL_LINE_STIPPLE, nullptr);
    gl->LineStipple(1, kDashPattern);
    gl->Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->PushName(kPickNameBase + static_cast<uint32_t>(GetOwnerNode()->GetId()));
    gl->PushName(kGuideHandles);
    if (m_bVertical) {
        Line(gl, kBottomGuide, left, bottom, right, bottom, depth);
        Line(gl, kTopGuide, left, top, right, top, depth);
    } else {
        Line(gl, kRightGuide, right, bottom, right, top, depth);
        Line(gl, kLeftGuide, left, bottom, left, top, depth);
    }
    gl->Disable(GL_LINE_STIPPLE, nullptr);
    gl->PopName();
    gl->PopName();
    gl->PopAttrib();
}
