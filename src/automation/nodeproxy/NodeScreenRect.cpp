#include "automation/nodeproxy/NodeScreenRect.h"

#include "automation/CanvasContextBorrow.h"
#include "automation/ports/ElementCanvas.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "gl/math/Matrix4f.h"
#include "gl/math/Vector4f.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvia::automation {

namespace {

using ScreenMatrix = std::array<double, 16>;

// The children's screen rectangle starts inside out: the largest float and
// its negative.
constexpr double kNodeRectFar = static_cast<double>(std::numeric_limits<float>::max());
// The bounds request of a group: nested groups measured first, their boxes
// as they are, drawn children only (a text window's share is its screen
// rectangle, added after); with option bit 1 visible children only.
constexpr uint32_t kGroupBoundsRequest = 0x340;
constexpr uint32_t kGroupVisibleBounds = 0x20;

ScreenMatrix IdentityScreenMatrix()
{
    ScreenMatrix m{};
    for (int i = 0; i < 16; i += 5)
        m[static_cast<size_t>(i)] = 1.0;
    return m;
}

// A matrix that maps something: not all zero (a camera that has not drawn
// yet keeps zeros) and finite.
bool IsUsableScreenMatrix(const ScreenMatrix& m)
{
    bool any = false;
    for (double v : m) {
        if (!std::isfinite(v))
            return false;
        any = any || v != 0.0;
    }
    return any;
}

ICameraRole* SceneCameraRole(const CNode& node)
{
    CSceneGraph* scene = node.GetScene();
    return scene ? dynamic_cast<ICameraRole*>(scene->GetCamera()) : nullptr;
}

// The camera's part in a projection: its view starts the model-view
// matrix, its projection replaces the context's when it keeps one.
void ApplySceneCamera(const CNode& node, ScreenProjection* projection)
{
    projection->modelView = IdentityScreenMatrix();
    ICameraRole* camera = SceneCameraRole(node);
    if (!camera)
        return;
    ScreenMatrix matrix{};
    if (camera->GetViewMatrix(matrix.data()) && IsUsableScreenMatrix(matrix))
        projection->modelView = matrix;
    if (camera->GetProjectionMatrix(matrix.data()) && IsUsableScreenMatrix(matrix))
        projection->projection = matrix;
}

CGL* CurrentContextGL()
{
    CGL* gl = GL(ContextTypeCurrent);
    return gl && gl->GetCurrentContext() ? gl : nullptr;
}

// The axis-aligned box of the primitive's cached extents under the node's
// transform (ancestors first) at the frame and field, in the frame of the
// scene's camera.
void TransformedNodeBox(CPrimitive& primitive, CAnimationState* state, int32_t frame, int32_t field, float box[6])
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    primitive.Transform(state, frame, field, true, true, true, true);
    primitive.TransformBoundingBox(box);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
}

struct WindowSpan
{
    double left = 0.0;
    double right = 0.0;
    double lowY = 0.0;
    double highY = 0.0;
};

// The four corners (min x, min y, max z), (max x, max y, max z),
// (min x, min y, min z), (max x, max y, min z): the left and low edges from
// the first and third, the right and high from the second and fourth. A
// corner that does not project keeps its scene coordinates.
WindowSpan ProjectBoxCorners(const float box[6], const ScreenProjection& projection)
{
    const auto project = [&](double x, double y, double z, double* wx, double* wy) {
        const double scene[3] = {x, y, z};
        double window[3];
        *wx = x;
        *wy = y;
        if (projection.Project(scene, window)) {
            *wx = window[0];
            *wy = window[1];
        }
    };
    double ax, ay, bx, by, cx, cy, dx, dy;
    project(box[0], box[2], box[5], &ax, &ay);
    project(box[1], box[3], box[5], &bx, &by);
    project(box[0], box[2], box[4], &cx, &cy);
    project(box[1], box[3], box[4], &dx, &dy);
    return {std::min(ax, cx), std::max(bx, dx), std::min(ay, cy), std::max(by, dy)};
}

// A rounded edge that fits 32 bits.
int32_t RoundedNodeEdge(double value)
{
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (!std::isfinite(value))
        return 0;
    return RoundToInt(std::clamp(value, -kLimit, kLimit));
}

// The standard a rectangle on the output is measured against: the output's
// raster with its width corrected by the pixel aspect, else the primitive's.
CS NodeOutputStandard(const CNode& node, CPrimitive& primitive)
{
    CS standard = primitive.GetOutputRect();
    CSceneGraph* scene = node.GetScene();
    const ISceneOutput* output = primitive.GetFrameBuffer();
    CS raster;
    if (scene && output && output->GetCanvasStandard(*scene, &raster)) {
        standard = raster;
        if (raster.aspectDenominator != 0) {
            standard.width = static_cast<int>(static_cast<double>(raster.width) * raster.aspectNumerator /
                                              raster.aspectDenominator);
        }
    }
    return standard;
}

// The window a text-window primitive is, or null.
CWindow2D* PlacedTextWindowOf(CPrimitive& primitive)
{
    return primitive.GetRenderPassMask() == ptype::kMaskTextWindow ? dynamic_cast<CWindow2D*>(&primitive) : nullptr;
}

// The frame a text window was last drawn in, one pixel in on the left and
// two on the right and bottom.
engine2d::Rect32 DrawnWindowFrame(const CWindow2D& window)
{
    const engine2d::Rect32& frame = window.GetCanvasRect();
    return {frame.left + 1, frame.top, frame.right - 2, frame.bottom - 2};
}

// The screen rectangles of the node's text-window children (top-down
// pixels): the part of a group its boxes leave out. False when it has none.
bool ChildWindowsRect(CNode& node, double* minX, double* maxX, double* minY, double* maxY)
{
    bool any = false;
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        CWindow2D* window = primitive ? PlacedTextWindowOf(*primitive) : nullptr;
        if (!window)
            continue;
        const engine2d::Rect32 frame = DrawnWindowFrame(*window);
        *minX = std::min(*minX, static_cast<double>(frame.left));
        *maxX = std::max(*maxX, static_cast<double>(frame.right));
        *minY = std::min(*minY, static_cast<double>(frame.top));
        *maxY = std::max(*maxY, static_cast<double>(frame.bottom));
        any = true;
    }
    return any;
}

// ComputeNodeRect's measure with the view's context current (or whatever
// context is): the edges before rounding.
struct NodeRectEdges
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

NodeRectEdges MeasureNodeRect(CNode& node, CPrimitive& primitive, CAnimationState* state, int32_t frame,
                              int32_t options, const CS& outCS)
{
    NodeRectEdges edges;
    CGL* gl = CurrentContextGL();
    ScreenProjection projection;
    if (!gl || !ScreenProjection::FromCurrentContext(&projection))
        return edges;
    const std::array<int32_t, 4> saved = projection.viewport;
    const bool onRaster = (options & kRectOnOutputRaster) != 0;
    if (onRaster) {
        projection.viewport = {0, 0, outCS.width, outCS.height};
        gl->Viewport(0, 0, outCS.width, outCS.height);
    }
    ApplySceneCamera(node, &projection);

    const bool hasChildren = node.GetChildCount() > 0;
    float box[6];
    WindowSpan span;
    bool spanned = false;
    if (hasChildren) {
        const uint32_t request = kGroupBoundsRequest | ((options & kRectVisibleChildren) ? kGroupVisibleBounds : 0u);
        const bool measured = primitive.ComputeChildBounds(request);
        std::copy(primitive.GetExtents().begin(), primitive.GetExtents().end(), box);
        if (measured && !CPrimitive::IsEmptyBox(box)) {
            TransformedNodeBox(primitive, state, frame, primitive.GetCurrentField(), box);
            span = ProjectBoxCorners(box, projection);
            spanned = true;
        } else if (!measured && !CPrimitive::IsEmptyBox(box)) {
            // Nothing measured: the box is taken as window coordinates.
            span = {box[0], box[1], box[2], box[3]};
            spanned = true;
        }
    } else {
        std::copy(primitive.GetExtents().begin(), primitive.GetExtents().end(), box);
        if (!CPrimitive::IsEmptyBox(box)) {
            TransformedNodeBox(primitive, state, frame, primitive.GetCurrentField(), box);
            span = ProjectBoxCorners(box, projection);
            spanned = true;
        }
    }

    // Window rows count up from the bottom; the rectangle's go down. One
    // output pixel (in the measured pixels) comes off both edges.
    if (spanned) {
        edges.left = span.left;
        edges.right = span.right;
        const double height = onRaster ? outCS.height : saved[3];
        if (outCS.height != 0) {
            const double pixel = onRaster ? 1.0 : static_cast<double>(saved[3]) / outCS.height;
            edges.top = height - span.highY - pixel;
            edges.bottom = height - span.lowY - pixel;
        }
    }
    if (onRaster)
        gl->Viewport(saved[0], saved[1], saved[2], saved[3]);

    // A group grows to its text windows' rectangles, which its boxes leave out.
    double minX = kNodeRectFar, maxX = -kNodeRectFar, minY = kNodeRectFar, maxY = -kNodeRectFar;
    if (hasChildren && ChildWindowsRect(node, &minX, &maxX, &minY, &maxY)) {
        double sx = 1.0;
        double sy = 1.0;
        if (onRaster) {
            const int32_t across = saved[2] - saved[0];
            const int32_t down = saved[3] - saved[1];
            sx = across != 0 ? static_cast<double>(outCS.width) / across : 0.0;
            sy = down != 0 ? static_cast<double>(outCS.height) / down : 0.0;
        }
        if (!spanned)
            edges = {minX * sx, minY * sy, maxX * sx, maxY * sy};
        edges.left = std::min(edges.left, minX * sx);
        edges.right = std::max(edges.right, maxX * sx);
        edges.top = std::min(edges.top, minY * sy);
        edges.bottom = std::max(edges.bottom, maxY * sy);
    }
    return edges;
}

// The state of the node at the primitive's current frame, else at the
// node's start; the frame found goes to `frame`.
CAnimationState* NodeRectState(CNode& node, CPrimitive& primitive, int32_t* frame)
{
    *frame = primitive.GetCurrentFrame();
    if (CAnimationState* state = node.GetAnimationState(*frame, 0))
        return state;
    *frame = node.GetStartFrame();
    return node.GetAnimationState(*frame, 0);
}

// A column-major matrix times (x, y, z, 1), dehomogenised.
CVector3f EyePoint(const float matrix[16], float x, float y, float z)
{
    const CMatrix4f m(matrix);
    float out[4];
    m.Transform(out, x, y, z, 1.0f);
    CVector3f point;
    return CVector4f(out[0], out[1], out[2], out[3]).Dehomogenize(point);
}

// Loads the identity and the reference camera's eye offset into the model-view matrix.
void LoadEyeOffset(CGL& gl, CNode& reference)
{
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    if (auto* camera = dynamic_cast<ICameraRole*>(reference.GetPrimitive()))
        camera->ApplyEyeOffset(&gl);
}

CNode* ReferenceNodeOf(const CNode& node)
{
    CSceneGraph* scene = node.GetScene();
    return scene ? scene->GetReferenceNode() : nullptr;
}

} // namespace

bool ScreenProjection::Project(const double scene[3], double window[3]) const
{
    const GLint view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    if (gluProject(scene[0], scene[1], scene[2], modelView.data(), projection.data(), view, &window[0], &window[1],
                   &window[2]) != GL_TRUE)
        return false;
    return std::isfinite(window[0]) && std::isfinite(window[1]);
}

bool ScreenProjection::Unproject(const double window[3], double scene[3]) const
{
    if (viewport[2] == 0 || viewport[3] == 0)
        return false;
    const GLint view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    if (gluUnProject(window[0], window[1], window[2], modelView.data(), projection.data(), view, &scene[0], &scene[1],
                     &scene[2]) != GL_TRUE)
        return false;
    return std::isfinite(scene[0]) && std::isfinite(scene[1]) && std::isfinite(scene[2]);
}

bool ScreenProjection::FromCurrentContext(ScreenProjection* out)
{
    CGL* gl = CurrentContextGL();
    if (!gl)
        return false;
    gl->GetDoublev(GL_MODELVIEW_MATRIX, out->modelView.data());
    gl->GetDoublev(GL_PROJECTION_MATRIX, out->projection.data());
    gl->GetIntegerv(GL_VIEWPORT, out->viewport.data());
    return true;
}

bool ScreenProjection::FromSceneCamera(CSceneGraph& scene, ScreenProjection* out)
{
    auto* camera = dynamic_cast<ICameraRole*>(scene.GetCamera());
    ISceneOutput* output = scene.GetFrameBuffer();
    CS raster;
    if (!camera || !output || !output->GetCanvasStandard(scene, &raster))
        return false;
    camera->GetEyeOffsetMatrix(out->modelView.data());
    if (!camera->GetProjectionMatrix(out->projection.data()))
        return false;
    out->viewport = {0, 0, raster.width, raster.height};
    return true;
}

bool ProjectNodePoint(const CNode& node, double* x, double* y, double z)
{
    ScreenProjection projection;
    if (!ScreenProjection::FromCurrentContext(&projection))
        return false;
    ApplySceneCamera(node, &projection);
    const double scene[3] = {*x, *y, z};
    double window[3];
    if (!projection.Project(scene, window))
        return false;
    *x = window[0];
    *y = window[1];
    return true;
}

engine2d::Rect32 ComputeNodeRect(CNode* node, int32_t options)
{
    return ComputeNodeRect(node, options, Service<IElementCanvas>());
}

engine2d::Rect32 ComputeNodeRect(CNode* node, int32_t options, IElementCanvas* canvas)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return {};
    if (primitive->GetRenderPassMask() == ptype::kMaskTextWindow) {
        CWindow2D* window = PlacedTextWindowOf(*primitive);
        return window ? DrawnWindowFrame(*window) : engine2d::Rect32{};
    }
    int32_t frame = 0;
    CAnimationState* state = NodeRectState(*node, *primitive, &frame);
    if (!state || !node->GetActiveTransformation())
        return {};
    const CS outCS = NodeOutputStandard(*node, *primitive);
    CCanvasContextBorrow context(canvas);
    const NodeRectEdges edges = MeasureNodeRect(*node, *primitive, state, frame, options, outCS);
    return {RoundedNodeEdge(edges.left), RoundedNodeEdge(edges.top), RoundedNodeEdge(edges.right),
            RoundedNodeEdge(edges.bottom)};
}

bool BuildNodeEyeRect(CNode& node, double rect[4])
{
    CPrimitive* primitive = node.GetPrimitive();
    CNode* reference = ReferenceNodeOf(node);
    CGL* gl = CurrentContextGL();
    if (!primitive || !reference || !gl)
        return false;
    const int32_t frame = primitive->GetCurrentFrame();
    CAnimationState* state = node.GetAnimationState(frame, 0);
    if (!state)
        return false;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    LoadEyeOffset(*gl, *reference);
    primitive->Transform(state, frame, 0, true, true, false, true);
    float modelView[16];
    gl->GetFloatv(GL_MODELVIEW_MATRIX, modelView);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    const std::array<float, 6>& box = primitive->GetExtents();
    const CVector3f first = EyePoint(modelView, box[0], box[3], box[4]);
    const CVector3f second = EyePoint(modelView, box[1], box[2], box[4]);
    rect[0] = first.x;
    rect[1] = second.x;
    rect[2] = first.y;
    rect[3] = second.y;
    return true;
}

bool ComputeNodeNdcRect(CNode& node, double rect[4])
{
    double eye[4];
    if (!BuildNodeEyeRect(node, eye))
        return false;
    CPrimitive* primitive = node.GetPrimitive();
    CNode* reference = ReferenceNodeOf(node);
    CGL* gl = CurrentContextGL();
    const int32_t frame = primitive->GetCurrentFrame();
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    // The node's depth: the front of its box under its transform.
    float box[6];
    std::copy(primitive->GetExtents().begin(), primitive->GetExtents().end(), box);
    TransformedNodeBox(*primitive, node.GetAnimationState(frame, 0), frame, 0, box);
    const double depth = CPrimitive::IsEmptyBox(box) ? 0.0 : box[5];
    LoadEyeOffset(*gl, *reference);
    ScreenProjection projection;
    ScreenProjection::FromCurrentContext(&projection);
    // The projection the scene is drawn with, as ComputeNodeRect takes it.
    const ScreenMatrix eyeOffset = projection.modelView;
    ApplySceneCamera(node, &projection);
    projection.modelView = eyeOffset;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();

    // The frame visible at that depth, from the bottom-left corner of the
    // viewport to its top-right.
    const double centre[3] = {0.0, 0.0, depth};
    double window[3] = {0.0, 0.0, 0.0};
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    if (projection.Project(centre, window)) {
        const double lowCorner[3] = {0.0, 0.0, window[2]};
        const double highCorner[3] = {static_cast<double>(projection.viewport[2]),
                                      static_cast<double>(projection.viewport[3]), window[2]};
        projection.Unproject(lowCorner, low);
        projection.Unproject(highCorner, high);
    }
    const double across = high[0] - low[0];
    const double down = high[1] - low[1];
    rect[0] = across != 0.0 ? (eye[0] - low[0]) / across : 0.0;
    rect[1] = across != 0.0 ? (eye[1] - low[0]) / across : 0.0;
    rect[2] = down != 0.0 ? (high[1] - eye[2]) / down : 0.0;
    rect[3] = down != 0.0 ? (high[1] - eye[3]) / down : 0.0;
    return true;
}

namespace {

// The raster's projection without a camera: glOrtho(0, width, 0, height,
// -depth, depth), column-major.
ScreenMatrix RasterScreenProjection(int32_t width, int32_t height)
{
    ScreenMatrix projection{};
    const double depth = CFrameBuffer::kRasterDepth;
    projection[0] = 2.0 / std::max(width, 1);
    projection[5] = 2.0 / std::max(height, 1);
    projection[10] = -1.0 / depth;
    projection[12] = -1.0;
    projection[13] = -1.0;
    projection[15] = 1.0;
    return projection;
}

struct DrawnSpan
{
    double left = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    double top = -std::numeric_limits<double>::max();
    bool any = false;
};

// Each primitive's own window rectangle through the matrix it stored while
// it was drawn (a text window answers the box it was drawn in).
void AddDrawnNode(CNode& node, ScreenProjection& projection, DrawnSpan* span)
{
    if (CPrimitive* primitive = node.GetPrimitive()) {
        const float* stored = primitive->GetStoredMatrix();
        std::copy(stored, stored + 16, projection.modelView.begin());
        double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
        if (primitive->GetScreenRect(&left, &right, &bottom, &top, projection.viewport.data(),
                                     projection.modelView.data(), projection.projection.data())) {
            span->left = std::min(span->left, left);
            span->right = std::max(span->right, right);
            span->bottom = std::min(span->bottom, bottom);
            span->top = std::max(span->top, top);
            span->any = true;
        }
    }
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child))
        AddDrawnNode(*child, projection, span);
}

} // namespace

bool DrawnNodeRect(CNode& node, int32_t width, int32_t height, engine2d::Rect32* rect)
{
    if (width <= 0 || height <= 0)
        return false;
    ScreenProjection projection;
    projection.viewport = {0, 0, width, height};
    projection.projection = RasterScreenProjection(width, height);
    if (ICameraRole* camera = SceneCameraRole(node)) {
        ScreenMatrix matrix{};
        if (camera->GetProjectionMatrix(matrix.data()))
            projection.projection = matrix;
    }
    DrawnSpan span;
    AddDrawnNode(node, projection, &span);
    if (!span.any)
        return false;
    // Window rows count up from the bottom; the picture's go down from the top.
    const auto clampX = [&](double x) { return static_cast<int32_t>(std::clamp(x, 0.0, static_cast<double>(width))); };
    const auto clampY = [&](double y) { return static_cast<int32_t>(std::clamp(y, 0.0, static_cast<double>(height))); };
    rect->left = clampX(std::floor(span.left));
    rect->right = clampX(std::ceil(span.right));
    rect->top = height - clampY(std::ceil(span.top));
    rect->bottom = height - clampY(std::floor(span.bottom));
    return rect->right > rect->left && rect->bottom > rect->top;
}

} // namespace orvia::automation
