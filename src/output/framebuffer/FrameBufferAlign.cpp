// A frame buffer's screen alignment: the position that puts a node at an
// edge or the centre of the canvas picture under the current view angle
// (the node projected into the viewport, the target point taken back into
// the scene at the node's depth), and the size of the buffer's preview
// picture for its standard.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/VideoStandards.h"
#include "output/ports/OutputCanvasView.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvia {

namespace {

// The depth a point is aligned at when no node is given.
constexpr double kAlignDefaultDepth = -2.0;
// A rotation angle below this (in magnitude) counts as none.
constexpr double kAlignRotationTolerance = 1e-5;
// The preview's sizes: HD and 16:9 SD standards, and the widest preview.
constexpr int32_t kPreviewHdWidth = 640, kPreviewHdHeight = 360;
constexpr int32_t kPreviewWideSdWidth = 320, kPreviewWideSdHeight = 180;
constexpr int32_t kPreviewMaxWidth = 640;
// The table rows of the 16:9 SD standards and of the HD ones.
constexpr int kPreviewWideSdRows[] = {2, 3, 4};
constexpr int kPreviewFirstHdRow = 5, kPreviewLastHdRow = 19;

bool AlignIsRotated(const CNode& node, const CAnimationState& state)
{
    const CSceneGraph* scene = node.GetScene();
    if (scene && scene->UsesQuaternions()) {
        // The identity quaternion: (0, 0, 0, 1).
        return state.GetAttribute(attr::QuaternionRotationX, true) != 0.0
               || state.GetAttribute(attr::QuaternionRotationY, true) != 0.0
               || state.GetAttribute(attr::QuaternionRotationZ, true) != 0.0
               || state.GetAttribute(attr::QuaternionRotationW, true) != 1.0;
    }
    for (const int32_t id : {attr::XRotation, attr::YRotation, attr::ZRotation}) {
        if (std::fabs(state.GetAttribute(id, true)) >= kAlignRotationTolerance)
            return true;
    }
    return false;
}

// projection x translate(-panX, -panY, 0), column-major.
std::array<double, 16> AlignPannedProjection(const std::array<double, 16>& projection, double panX, double panY)
{
    std::array<double, 16> moved = projection;
    for (int row = 0; row < 4; ++row)
        moved[12 + row] = projection[12 + row] - panX * projection[row] - panY * projection[4 + row];
    return moved;
}

// Where the node's anchor lies after its own transformation at `frame`
// (its model-view built from the identity).
void AlignTransformedAnchor(CGL& gl, CPrimitive& primitive, CAnimationState* state, int32_t frame,
                            const double anchor[3], double out[3])
{
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    primitive.Transform(state, frame, 0, false, true, true, true);
    double m[16] = {};
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m);
    gl.PopMatrix();
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * anchor[0] + m[4 + row] * anchor[1] + m[8 + row] * anchor[2] + m[12 + row];
}

} // namespace

// The position that puts `node` (null: a point at depth -2) at an edge
// or the centre of the canvas picture under the current view angle, at
// `frame`. False, writing nothing, for a node without a primitive or
// state, or a rotated one. User-interface thread.
bool CFrameBuffer::AlignToScreen(int32_t horizontal, int32_t vertical, CNode* node, int32_t frame, double* x,
                                 double* y)
{
    double point[3] = {0.0, 0.0, kAlignDefaultDepth};
    CPrimitive* primitive = nullptr;
    CAnimationState* state = nullptr;
    std::array<float, 6> box{};
    if (node) {
        primitive = node->GetPrimitive();
        state = primitive ? node->GetAnimationState(frame, 0) : nullptr;
        if (!primitive || !state || AlignIsRotated(*node, *state))
            return false;
        primitive->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        const double centreZ = state->GetAttribute(attr::ZCenter, true);
        point[0] = state->GetAttribute(attr::XPosition, true);
        point[1] = state->GetAttribute(attr::YPosition, true);
        point[2] = state->GetAttribute(attr::ZPosition, true) + centreZ - ((box[5] - box[4]) - centreZ);
    }
    IOutputCanvasView* view = GetCanvasView();
    const bool madeCurrent = view && !view->IsContextCurrent() && view->MakeCurrent(true);
    CGL* gl = GL(ContextTypeCurrent);
    const CViewAngle& angle = GetViewAngle(static_cast<int32_t>(GetCurrentViewAngle()));
    int32_t viewport[4] = {};
    angle.GetViewport(viewport);
    double panX = 0.0, panY = 0.0;
    if (view)
        view->GetPanOffsets(&panX, &panY);
    const std::array<double, 16> projection = AlignPannedProjection(angle.GetProjection(), panX, panY);
    // The model-view the scene was drawn with: its reference node's stored
    // one, else the view angle's.
    std::array<double, 16> modelView = angle.GetModelView();
    const CSceneGraph* scene = node ? node->GetScene() : GetScene();
    const CNode* reference = scene ? scene->GetReferenceNode() : nullptr;
    if (const CPrimitive* camera = reference ? reference->GetPrimitive() : nullptr) {
        // A camera not drawn yet holds no matrix (all zero): the record's stays.
        const float* stored = camera->GetStoredMatrix();
        if (std::any_of(stored, stored + modelView.size(), [](float value) { return value != 0.0f; })) {
            for (size_t i = 0; i < modelView.size(); ++i)
                modelView[i] = stored[i];
        }
    }
    double window[3] = {};
    bool done = gl->Project(point[0], point[1], point[2], modelView.data(), projection.data(), viewport, &window[0],
                            &window[1], &window[2]) != 0;
    // The target in window coordinates; a text window's own size is taken off.
    auto* textWindow = dynamic_cast<CWindow2D*>(primitive);
    const double windowWidth = textWindow ? textWindow->GetWidth() : 0.0;
    const double windowHeight = textWindow ? textWindow->GetHeight() : 0.0;
    double target[2] = {window[0], window[1]};
    switch (horizontal) {
    case kAlignLeft:
        target[0] = viewport[0];
        break;
    case kAlignCentre:
        target[0] = viewport[0] + viewport[2] * 0.5 - windowWidth * 0.5;
        break;
    case kAlignRight:
        target[0] = viewport[0] + viewport[2] - windowWidth;
        break;
    default:
        break;
    }
    switch (vertical) {
    case kAlignTop:
        target[1] = viewport[1] + viewport[3] - windowHeight;
        break;
    case kAlignCentre:
        target[1] = viewport[1] + viewport[3] * 0.5 - windowHeight * 0.5;
        break;
    case kAlignBottom:
        target[1] = viewport[1];
        break;
    default:
        break;
    }
    double world[3] = {};
    done = done
           && gl->UnProject(target[0], target[1], window[2], modelView.data(), projection.data(), viewport, &world[0],
                            &world[1], &world[2]) != 0;
    double offset[2] = {0.0, 0.0};
    if (done && primitive && !textWindow) {
        // Any other object: its extents' anchor, as its own transformation places it.
        const double anchorX[3] = {box[0], (box[0] + box[1]) * 0.5, box[1]};
        const double anchorY[3] = {box[3], (box[2] + box[3]) * 0.5, box[2]};
        const double anchor[3] = {horizontal >= 0 && horizontal <= 2 ? anchorX[horizontal] : 0.0,
                                  vertical >= 0 && vertical <= 2 ? anchorY[vertical] : 0.0, point[2]};
        double placed[3] = {};
        AlignTransformedAnchor(*gl, *primitive, state, frame, anchor, placed);
        offset[0] = placed[0];
        offset[1] = placed[1];
    }
    if (done) {
        if (x && horizontal >= kAlignLeft && horizontal <= kAlignRight)
            *x = world[0] - offset[0];
        if (y && vertical >= kAlignTop && vertical <= kAlignBottom)
            *y = world[1] - offset[1];
    }
    if (madeCurrent)
        view->MakeCurrent(false);
    return done;
}

void CFrameBuffer::GetPreviewSize(int32_t* width, int32_t* height) const
{
    if (!width || !height)
        return;
    CS standard;
    GetCS(&standard);
    for (int row = kPreviewFirstHdRow; row <= kPreviewLastHdRow; ++row) {
        if (standard.IsEqual(*BuiltInStandard(row))) {
            *width = kPreviewHdWidth;
            *height = kPreviewHdHeight;
            return;
        }
    }
    for (const int row : kPreviewWideSdRows) {
        if (standard.IsEqual(*BuiltInStandard(row))) {
            *width = kPreviewWideSdWidth;
            *height = kPreviewWideSdHeight;
            return;
        }
    }
    int32_t w = standard.width;
    int32_t h = standard.height;
    // A portrait picture is squared up first; a wide one is scaled down to
    // the widest preview.
    if (w < h)
        w = h;
    if (w > kPreviewMaxWidth && w > 0) {
        h = h * kPreviewMaxWidth / w;
        w = kPreviewMaxWidth;
    }
    *width = w;
    *height = h;
}

} // namespace orvia
