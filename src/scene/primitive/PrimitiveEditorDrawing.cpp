// CPrimitive's editor drawing: the outline box the canvas view draws around
// an object in its state colour, the axis handles of the object under edit
// (each with its pick name) and the motion path of the active
// transformation. What the drawing needs of the canvas view, its main frame
// and its document comes through ISceneOutput::GetEditorView.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/3DMotionPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

namespace ptype = orvia::ptype;

using Vec4 = std::array<float, 4>;
using Colour = std::array<float, 4>;

constexpr int32_t kNoHandle = 800000;
constexpr float kHandleMargin = 0.3f;
constexpr float kArmSize = 0.3f;
constexpr float kGlyphSize = 0.02f;
constexpr float kGlyphDetail = 8.0f;
constexpr float kPi = 3.14159265358979f;

// (x, y, z, 1) under a column-major matrix.
Vec4 Apply(const float* m, const float p[3])
{
    Vec4 out{};
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
    }
    return out;
}

// a x b, both column-major.
std::array<float, 16> Multiply(const float* a, const float* b)
{
    std::array<float, 16> out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Loads the view the editor draws in: the scene camera's view matrix, else
// the output's view angle, else the identity.
void LoadEditorView(CGL* gl, const CSceneGraph& scene, orvia::ISceneOutput* output)
{
    double view[16];
    const auto* camera = dynamic_cast<const orvia::ICameraRole*>(scene.GetCamera());
    if ((camera && camera->GetViewMatrix(view)) || (output && output->GetViewAngleMatrix(view))) {
        gl->LoadMatrixd(view);
    } else {
        gl->LoadIdentity();
    }
}

// The quads of the box (x0, x1, y0, y1, z0, z1).
void DrawBoxFaces(CGL* gl, const float b[6])
{
    const float x[2] = {b[0], b[1]};
    const float y[2] = {b[2], b[3]};
    const float z[2] = {b[4], b[5]};
    gl->Begin(GL_QUADS);
    for (int side = 0; side < 2; ++side) {
        // The faces at z, y and x of this side.
        gl->Vertex3f(x[0], y[0], z[side]);
        gl->Vertex3f(x[1], y[0], z[side]);
        gl->Vertex3f(x[1], y[1], z[side]);
        gl->Vertex3f(x[0], y[1], z[side]);
        gl->Vertex3f(x[0], y[side], z[0]);
        gl->Vertex3f(x[1], y[side], z[0]);
        gl->Vertex3f(x[1], y[side], z[1]);
        gl->Vertex3f(x[0], y[side], z[1]);
        gl->Vertex3f(x[side], y[0], z[0]);
        gl->Vertex3f(x[side], y[1], z[0]);
        gl->Vertex3f(x[side], y[1], z[1]);
        gl->Vertex3f(x[side], y[0], z[1]);
    }
    gl->End();
}

void Vertex(CGL* gl, const float c[3], float dx, float dy, float dz)
{
    gl->Vertex3f(c[0] + dx, c[1] + dy, c[2] + dz);
}

// A label at a point: the raster position follows the model-view matrix.
void DrawLabel(CGL* gl, const float c[3], float dx, float dy, float dz, const char* text)
{
    gl->PushMatrix();
    gl->Translatef(c[0] + dx, c[1] + dy, c[2] + dz);
    gl->RasterPos2f(0.0f, 0.0f);
    gl->PopMatrix();
    gl->CallLists(static_cast<int>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
}

// The sphere of radius r, `slices` around Z and `stacks` from +Z to -Z.
void DrawSphere(CGL* gl, float r, int slices, int stacks)
{
    for (int i = 0; i < stacks; ++i) {
        const float a0 = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        const float a1 = kPi * static_cast<float>(i + 1) / static_cast<float>(stacks);
        gl->Begin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j) {
            const float b = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            for (const float a : {a0, a1}) {
                const float n[3] = {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)};
                gl->Normal3fv(n);
                gl->Vertex3f(r * n[0], r * n[1], r * n[2]);
            }
        }
        gl->End();
    }
}

// The cone of base radius r and height h along +Z, as GLU's cylinder with a
// top radius of 0.
void DrawCone(CGL* gl, float r, float h, int slices, int stacks)
{
    const float slope = std::atan2(r, h);
    for (int i = 0; i < stacks; ++i) {
        const float z0 = h * static_cast<float>(i) / static_cast<float>(stacks);
        const float z1 = h * static_cast<float>(i + 1) / static_cast<float>(stacks);
        gl->Begin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j) {
            const float b = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            const float n[3] = {std::cos(b) * std::cos(slope), std::sin(b) * std::cos(slope), std::sin(slope)};
            gl->Normal3fv(n);
            for (const float z : {z0, z1}) {
                const float radius = r * (1.0f - z / h);
                gl->Vertex3f(radius * std::cos(b), radius * std::sin(b), z);
            }
        }
        gl->End();
    }
}

struct AxisLook
{
    Colour positive;
    Colour negative;
    Colour glyph;
    Colour label;
};

const AxisLook kAxes[3] = {
    {{1, 0, 0, 1}, {0.75f, 0, 0, 1}, {0.8f, 0, 0, 0.75f}, {1, 0, 0, 1}},
    {{0, 1, 0, 1}, {0, 0.75f, 0, 1}, {0, 0.8f, 0, 0.75f}, {0, 1, 0, 1}},
    {{0, 0, 1, 1}, {0, 0, 0.75f, 1}, {0, 0, 0.8f, 0.75f}, {0, 0, 1, 1}},
};
constexpr Colour kHighlight = {1, 1, 0, 1};

} // namespace

// ---------------------------------------------------------------------------
// Axis-handle helpers

// The pick name of handle 1..6 in handle set 0..3: 800000 + the set's
// base (0, 14, 7, 21) + the handle's offset (2, 3, 7, 4, 5, 6); -1 for
// another handle, 800000 for another set.
int32_t CPrimitive::GetHandlePickName(int32_t handle, int32_t handleSet)
{
    static constexpr int32_t kSetBase[4] = {0, 14, 7, 21};
    static constexpr int32_t kHandleOffset[6] = {2, 3, 7, 4, 5, 6};
    if (handleSet < 0 || handleSet > 3) {
        return kNoHandle;
    }
    if (handle < 1 || handle > 6) {
        return -1;
    }
    return kNoHandle + kSetBase[handleSet] + kHandleOffset[handle - 1];
}

// The box of half sizes (hx, hy, hz) as six quads with normals and texture coordinates.
void CPrimitive::DrawBox(CGL* gl, float hx, float hy, float hz)
{
    struct Face
    {
        float normal[3];
        int axis;  // the axis the face is across
        float sign;
    };
    static constexpr Face kFaces[6] = {
        {{0, 0, 1}, 2, 1}, {{0, 0, -1}, 2, -1}, {{0, 1, 0}, 1, 1},
        {{0, -1, 0}, 1, -1}, {{1, 0, 0}, 0, 1}, {{-1, 0, 0}, 0, -1},
    };
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float half[3] = {hx, hy, hz};
    gl->Begin(GL_QUADS);
    for (const Face& face : kFaces) {
        gl->Normal3fv(face.normal);
        const int u = (face.axis + 1) % 3;
        const int v = (face.axis + 2) % 3;
        for (const auto& corner : kCorners) {
            // Counter-clockwise seen from outside: the back faces run the other way.
            const float cu = face.sign > 0 ? corner[0] : corner[1];
            const float cv = face.sign > 0 ? corner[1] : corner[0];
            float p[3];
            p[face.axis] = face.sign * half[face.axis];
            p[u] = cu * half[u];
            p[v] = cv * half[v];
            gl->TexCoord2f((cu + 1.0f) / 2.0f, (cv + 1.0f) / 2.0f);
            gl->Vertex3f(p[0], p[1], p[2]);
        }
    }
    gl->End();
}

// Kind 1 a sphere, 2 a cube, 3 a cube (with `flag`) or four small
// cubes, else a cone; size r, detail rounded to the slice count.
void CPrimitive::DrawHandleGlyph(CGL* gl, int32_t kind, bool flag, float size, float detail)
{
    const int n = std::max(1, static_cast<int>(std::lround(detail)));
    switch (kind) {
    case 1:
        DrawSphere(gl, size, n, n);
        break;
    case 2:
        DrawBox(gl, size, size, size);
        break;
    case 3:
        if (flag) {
            DrawBox(gl, size, size, size);
            break;
        }
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                const float small = size * 2.0f / 3.0f / 2.0f;
                gl->PushMatrix();
                gl->Translatef(sx * size * 5.0f / 6.0f, sy * size * 5.0f / 6.0f, 0.0f);
                DrawBox(gl, small, small, small);
                gl->PopMatrix();
            }
        }
        break;
    default:
        DrawCone(gl, size, 2.0f * size, n, n);
        break;
    }
}

// Measures the unit directions of the X, Y and Z axes under the matrix
// (16 floats, column-major) through the centre, `margin` past the extents.
void CPrimitive::ComputeAxisDirections(float margin, const float* matrix, const float centre[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        float farPoint[3] = {centre[0], centre[1], centre[2]};
        float nearPoint[3] = {centre[0], centre[1], centre[2]};
        farPoint[axis] = std::max(d->m_extents[2 * axis + 1], centre[axis]) + margin;
        nearPoint[axis] = std::min(d->m_extents[2 * axis], centre[axis]) - margin;
        const Vec4 a = Apply(matrix, farPoint);
        const Vec4 b = Apply(matrix, nearPoint);
        float direction[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        const float w = a[3] - b[3];
        if (w != 0.0f && w != 1.0f) {
            for (float& value : direction) {
                value /= w;
            }
        }
        const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        if (length != 0.0f && length != 1.0f) {
            for (float& value : direction) {
                value /= length;
            }
        }
        std::copy(direction, direction + 3, d->m_axisDirections.begin() + 3 * axis);
    }
}

// Half the longest image of the three segments centre +- size along an
// axis under the matrix, divided by the size.
float CPrimitive::GetHandleScale(float size, const float* matrix, const float centre[3])
{
    if (size == 0.0f) {
        return 1.0f;
    }
    const auto image = [matrix](const float p[3]) {
        Vec4 v = Apply(matrix, p);
        if (v[3] == 0.0f) {
            return std::array<float, 3>{0.0f, 0.0f, 0.0f};
        }
        return std::array<float, 3>{v[0] / v[3], v[1] / v[3], v[2] / v[3]};
    };
    float lengths[3];
    for (int axis = 0; axis < 3; ++axis) {
        float plus[3] = {centre[0], centre[1], centre[2]};
        float minus[3] = {centre[0], centre[1], centre[2]};
        plus[axis] += size;
        minus[axis] -= size;
        const auto a = image(plus);
        const auto b = image(minus);
        const float dx = a[0] - b[0];
        const float dy = a[1] - b[1];
        const float dz = a[2] - b[2];
        lengths[axis] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    float longest = lengths[2];
    if (lengths[0] > std::max(lengths[1], lengths[2])) {
        longest = lengths[0];
    } else if (lengths[1] > lengths[2]) {
        longest = lengths[1];
    }
    return longest * 0.5f / size;
}

// ---------------------------------------------------------------------------
// Axis handles

// The three axes through the state's centre with their pick names, end
// glyphs and plane squares as the request asks; false when the scene,
// its output, the scene the output shows or its camera is missing.
bool CPrimitive::DrawAxisHandles(const HandleRequest* request, bool selecting, CAnimationState* state)
{
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    if (!request || !state || !output || !scene->GetCamera()) {
        return false;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushMatrix();
    const bool depthTest = gl->IsEnabled(GL_DEPTH_TEST) != 0;
    gl->Disable(GL_DEPTH_TEST, nullptr);
    const float c[3] = {static_cast<float>(state->GetAttribute(orvia::attr::XCenter, true)),
                        static_cast<float>(state->GetAttribute(orvia::attr::YCenter, true)),
                        static_cast<float>(state->GetAttribute(orvia::attr::ZCenter, true))};

    // Placement: the handles sit where the primitive's transform puts it.
    gl->LoadIdentity();
    const bool storing = GetStoreMatrix();
    SetStoreMatrix(false, true);
    if (request->viewMode == 0 || request->viewMode == 1) {
        LoadEditorView(gl, *scene, output);
        Transform(state, GetCurrentFrame(), GetCurrentField(), true, false, request->viewMode == 1, true);
    }
    SetStoreMatrix(storing, true);

    gl->PointSize(3.0f);
    gl->Begin(GL_POINTS);
    gl->Vertex3f(c[0], c[1], c[2]);
    gl->End();
    gl->ListBase(request->labelListBase - 32);

    // The size factor: constant on screen when asked (and always while picking).
    // A GL that answers nothing leaves the identity.
    float modelview[16];
    float projection[16];
    std::copy(kIdentity.begin(), kIdentity.end(), modelview);
    std::copy(kIdentity.begin(), kIdentity.end(), projection);
    gl->GetFloatv(GL_MODELVIEW_MATRIX, modelview);
    gl->GetFloatv(GL_PROJECTION_MATRIX, projection);
    const float* s = selecting ? (request->matrix ? request->matrix : kIdentity.data()) : projection;
    const std::array<float, 16> t = Multiply(s, modelview);
    ComputeAxisDirections(kHandleMargin, modelview, c);
    float factor = 1.0f;
    if ((request->options & HandleRequest::kConstantSize) != 0 || selecting) {
        factor = GetHandleScale(kHandleMargin, t.data(), c);
    }
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        factor = 1.0f; // a degenerate view: the handles keep their scene size
    }
    const float arm = kArmSize / factor;
    const float glyph = kGlyphSize / factor;
    const float side = arm * 0.25f;
    gl->LineWidth(selecting ? 2.0f : 1.0f);

    const int32_t set = request->handleSet;
    const auto lit = [this](int axis) { return d->m_highlightedAxes != -1 && (d->m_highlightedAxes & (1 << axis)) != 0; };
    gl->PushName(kNoHandle);

    if ((request->options & HandleRequest::kSquares) != 0) {
        struct Square
        {
            int handle;
            int first;  // the axes of the square
            int second;
            Colour fill;
            float corners[4][3];
        };
        const Square squares[3] = {
            {3, 0, 1, {0, 0, 0.8f, 0.35f}, {{0, 0, 0}, {0, side, 0}, {side, side, 0}, {side, 0, 0}}},
            {5, 0, 2, {0.8f, 0, 0, 0.35f}, {{0, 0, 0}, {side, 0, 0}, {side, 0, -side}, {0, 0, -side}}},
            {6, 1, 2, {0, 0.8f, 0, 0.35f}, {{0, 0, 0}, {0, 0, -side}, {0, side, -side}, {0, side, 0}}},
        };
        // Edge colours: the first two sides, then the other two.
        static constexpr int kEdgeAxes[3][2] = {{1, 0}, {0, 2}, {2, 1}};
        for (int i = 0; i < 3; ++i) {
            const Square& square = squares[i];
            const bool on = lit(square.first) && lit(square.second);
            gl->LoadName(static_cast<unsigned int>(GetHandlePickName(square.handle, set)));
            gl->Begin(GL_LINES);
            for (int edge = 0; edge < 4; ++edge) {
                const Colour& colour = on ? kHighlight : kAxes[kEdgeAxes[i][edge / 2]].negative;
                gl->Color3f(colour[0], colour[1], colour[2]);
                const float* a = square.corners[edge];
                const float* b = square.corners[(edge + 1) % 4];
                Vertex(gl, c, a[0], a[1], a[2]);
                Vertex(gl, c, b[0], b[1], b[2]);
            }
            gl->End();
            const Colour fill = on ? Colour{1, 1, 0, 0.35f} : square.fill;
            gl->Color4fv(fill.data());
            gl->Begin(GL_QUADS);
            for (const auto& corner : square.corners) {
                Vertex(gl, c, corner[0], corner[1], corner[2]);
            }
            gl->End();
        }
    }

    // Each glyph's placement before it is drawn (negative end, then positive).
    const auto glyphAt = [&](int axis, float sign) {
        const AxisLook& look = kAxes[axis];
        gl->PushMatrix();
        gl->Color4fv(lit(axis) ? kHighlight.data() : look.glyph.data());
        float at[3] = {c[0], c[1], c[2]};
        at[axis] += sign * arm;
        gl->Translatef(at[0], at[1], at[2]);
        const float k = glyph;
        if (axis == 2 && sign < 0) {
            gl->Translatef(0, 0, 2 * k);
            gl->Translatef(0, 0, -k);
            gl->Rotatef(-180, 0, 1, 0);
            gl->Translatef(0, 0, k);
        } else if (axis == 1) {
            gl->Translatef(0, sign < 0 ? k : -k, k);
            gl->Translatef(0, 0, -k);
            gl->Rotatef(sign < 0 ? 90.0f : -90.0f, 1, 0, 0);
            gl->Translatef(0, 0, k);
        } else if (axis == 0) {
            gl->Translatef(sign < 0 ? k : -0.5f * k, 0, k);
            gl->Translatef(0, 0, -k);
            gl->Rotatef(sign < 0 ? -90.0f : 90.0f, 0, 1, 0);
            gl->Translatef(0, 0, k);
        }
        DrawHandleGlyph(gl, set, selecting, glyph, kGlyphDetail);
        gl->PopMatrix();
    };
    static constexpr int kAxisHandle[3] = {1, 2, 4};
    static const char* const kLabels[3][2] = {{"x", "-x"}, {"y", "-y"}, {"z", "-z"}};
    for (int axis = 2; axis >= 0; --axis) {
        gl->LoadName(static_cast<unsigned int>(GetHandlePickName(kAxisHandle[axis], set)));
        if ((request->options & HandleRequest::kGlyphs) != 0) {
            glyphAt(axis, -1.0f);
            glyphAt(axis, 1.0f);
        }
        const AxisLook& look = kAxes[axis];
        float d[3] = {0, 0, 0};
        d[axis] = arm;
        gl->Begin(GL_LINES);
        const Colour& positive = lit(axis) ? kHighlight : look.positive;
        gl->Color3f(positive[0], positive[1], positive[2]);
        Vertex(gl, c, 0, 0, 0);
        Vertex(gl, c, d[0], d[1], d[2]);
        const Colour& negative = lit(axis) ? kHighlight : look.negative;
        gl->Color3f(negative[0], negative[1], negative[2]);
        Vertex(gl, c, 0, 0, 0);
        Vertex(gl, c, -d[0], -d[1], -d[2]);
        gl->End();
        gl->Color3f(look.label[0], look.label[1], look.label[2]);
        DrawLabel(gl, c, d[0], d[1], d[2], kLabels[axis][0]);
        DrawLabel(gl, c, -d[0], -d[1], -d[2], kLabels[axis][1]);
    }

    gl->PopName();
    if (depthTest) {
        gl->Enable(GL_DEPTH_TEST, nullptr);
    }
    gl->PopMatrix();
    return true;
}

// ---------------------------------------------------------------------------
// Outline

// The editor's box around the primitive in its state colour, with the
// axis handles (the request is handed on to them); true when drawn.
bool CPrimitive::DrawOutline(const HandleRequest* request, CGL* target)
{
    if (GetRenderPassMask() == ptype::kMaskTimelineControl || !d->m_ownerNode) {
        return false;
    }
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
    if (!view) {
        return false;
    }
    // With outlines off an auto-spacing group still measures its children.
    const bool computeOnly = !view->AreOutlinesShown();
    if ((computeOnly && GetTypeId() != ptype::AutoSpacingGroup) || view->IsOutlineSuppressed()
        || scene->GetOutlineSuppress() != 0) {
        return false;
    }
    CGL* gl = target ? target : GL(ContextTypeCurrent);
    int renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (GetRenderPassMask() == ptype::kMaskTextWindow || !d->m_outlineEnabled || scene->IsRunning()
        || output->IsFieldPlay() || gl == GL(ContextTypePBuf)) {
        return false;
    }
    ComputeChildBounds(0x200);

    const bool current = view->GetCurrentObject() == this;
    const bool timelineNode = scene->IsNodeInTimeline(d->m_ownerNode);
    if (view->GetDocumentScene() == scene && !timelineNode && !current
        && GetTypeId() != ptype::AutoSpacingGroup) {
        return false;
    }
    SetupTextureState(false);
    if (CNode* parent = d->m_ownerNode->GetParent(); parent && parent != d->m_ownerNode) {
        // The enclosing auto-spacing group shows its box as well.
        CPrimitive* group = scene->FindAutoSpacingAncestor(parent);
        if (group && group != this && !scene->IsNodeInTimeline(group->GetOwnerNode())) {
            group->DrawOutline(request, target);
        }
        if (!timelineNode && !current) {
            return group == this;
        }
    }
    const int32_t frame = GetCurrentFrame();
    const int32_t field = GetCurrentField();
    CAnimationState* state = d->m_ownerNode->GetAnimationState(frame, field, false);
    if (!state || !scene->GetCamera()) {
        return false;
    }
    if (computeOnly) {
        return true;
    }

    gl->PushAttrib(GL_ALL_ATTRIB_BITS);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    LoadEditorView(gl, *scene, output);
    Transform(state, frame, field, true, true, true, true);
    gl->LineWidth(1.0f);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Disable(GL_CULL_FACE, nullptr);
    gl->Enable(GL_DEPTH_TEST, nullptr);
    gl->DepthMask(GL_TRUE);
    gl->PolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    // Green: under edit; yellow: playing its part of the active transform
    // at this frame; red otherwise.
    Colour colour{1, 0, 0, 1};
    if (current) {
        colour = {0, 1, 0, 1};
    } else if (d->m_ownerNode->GetTransformationName() == scene->GetActiveTransformName()
               && frame >= d->m_ownerNode->GetStartFrame() && frame <= d->m_ownerNode->GetEndFrame()) {
        colour = {1, 1, 0, 1};
    }
    gl->Color4fv(colour.data());

    gl->PushName(kPickNameBase + static_cast<uint32_t>(d->m_ownerNode->GetId()));
    const bool picking = renderMode == GL_SELECT;
    if (!picking || d->m_ownerNode->GetChildCount() > 0 || GetTypeId() == ptype::Template3D) {
        float box[6];
        GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        DrawBoxFaces(gl, box);
        gl->PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    if (!current) {
        DrawAxisHandles(request, picking, state);
    }
    gl->PopName();
    // A 3D template pops them after drawing its characters' outlines.
    if (GetTypeId() != ptype::Template3D) {
        gl->PopMatrix();
        gl->PopAttrib();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Motion path

// The active transformation's motion path, seen from the output's view
// angle, moved by the first timeline child's position (editor drawing,
// PrimitiveEditorDrawing.cpp). The argument is not used.
void CPrimitive::DrawMotionPath(CGL*)
{
    C3DMotionPath* path = GetMotionPath(false);
    if (!path || !GetShowMotionPath() || !d->m_ownerNode) {
        return;
    }
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
    if (!view || output->IsFieldPlay() || view->GetDocumentScene() != scene) {
        return;
    }
    // A group's path is drawn where its first timeline child stands.
    CAnimationState* offset = nullptr;
    const bool timelineNode = view->IsDocumentTimelineNode(d->m_ownerNode);
    if (d->m_ownerNode->GetChildCount() > 0) {
        if (GetTypeId() == ptype::Template3D && !StopsVisibilityPropagation() && !timelineNode) {
            return;
        }
        for (CNode* child = d->m_ownerNode->GetNextChild(nullptr); child; child = d->m_ownerNode->GetNextChild(child)) {
            if (view->IsDocumentTimelineNode(child)) {
                offset = child->GetAnimationState(view->GetCurrentFrame(), 0, false);
                break;
            }
        }
    }
    if (!offset && !timelineNode) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    double angle[16];
    if (output->GetViewAngleMatrix(angle)) {
        gl->LoadMatrixd(angle);
    }
    if (offset) {
        gl->Translatef(static_cast<float>(offset->GetAttribute(orvia::attr::XPosition, true)),
                       static_cast<float>(offset->GetAttribute(orvia::attr::YPosition, true)),
                       static_cast<float>(offset->GetAttribute(orvia::attr::ZPosition, true)));
    }
    view->DrawMotionPath(*path, *d->m_ownerNode);
    gl->PopMatrix();
}
