// The three-axis manipulator's scale and centre drags: while a handle is
// grabbed (the primitive's handle mode holds its axis mask), a drag step
// scales the object or moves its centre of rotation along the grabbed axes
// only. The free drags (DragScale, DragCenter) try these first. Also the
// handles themselves: shown over the canvas frame, and drawn in each
// selection pass for a press to grab.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "platform/egl/GLHeaders.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/AxisLabelFont.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t kAxisX = 1;
constexpr uint32_t kAxisY = 2;
constexpr uint32_t kAxisZ = 4;
// A scale step per pixel, and the step along an object's own axes.
constexpr double kScalePerPixel = 0.007;
constexpr float kObjectAxisStep = 0.003f;
constexpr int32_t kObjectAxes = 1;

constexpr std::array<uint32_t, 3> kAxisBits = {kAxisX, kAxisY, kAxisZ};
constexpr std::array<int32_t, 3> kScaleAttributes = {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale};
constexpr std::array<int32_t, 3> kCentreAttributes = {orvia::attr::XCenter, orvia::attr::YCenter,
                                                      orvia::attr::ZCenter};

using Triple = std::array<double, 3>;

Triple ReadTriple(CAnimationState& state, const std::array<int32_t, 3>& attributes)
{
    return {state.GetAttribute(attributes[0], true), state.GetAttribute(attributes[1], true),
            state.GetAttribute(attributes[2], true)};
}

} // namespace

CMfcglView::Data::ManipulatorStep CMfcglView::Data::BeginManipulatorStep(uint32_t flags, CNode* node, CPrimitive* primitive)
{
    ManipulatorStep step;
    if (!node)
        return step;
    step.primitive = primitive ? primitive : node->GetPrimitive();
    if (!step.primitive || step.primitive->GetHandleMode() == kNoManipulatorAxis)
        return step;
    step.frame = owner.GetCurrentFrame();
    step.state = node->GetAnimationState(step.frame, 0, false);
    if (!step.state)
        return step;
    step.mask = static_cast<uint32_t>(step.primitive->GetHandleMode());
    step.node = node;
    step.target = GetDragTarget(node, flags);
    return step;
}

Triple CMfcglView::Data::ObjectAxisOffset(const CPrimitive& primitive, uint32_t mask, double dx, double dy)
{
    // Each grabbed axis of the object, scaled per pixel; the YZ plane takes
    // Z from the horizontal step. Single precision, as the axes are kept.
    const std::array<float, 9>& axes = const_cast<CPrimitive&>(primitive).GetAxisDirections();
    std::array<float, 3> offset{0.0f, 0.0f, 0.0f};
    const auto add = [&](size_t axis, double pixels) {
        for (size_t i = 0; i < 3; ++i)
            offset[i] += axes[axis * 3 + i] * kObjectAxisStep * static_cast<float>(pixels);
    };
    if (mask & kAxisX)
        add(0, dx);
    if (mask & kAxisY)
        add(1, dy);
    if (mask & kAxisZ)
        add(2, (mask & kAxisY) ? dx : dy);
    return {offset[0], offset[1], offset[2]};
}

bool CMfcglView::Data::WriteManipulatorStep(const ManipulatorStep& step, const std::array<int32_t, 3>& attributes,
                                      const Triple& before, const Triple& after, const std::array<bool, 3>& changed,
                                      bool relative)
{
    CAnimationState* targetState =
        step.target == step.node ? step.state : step.target->GetAnimationState(step.frame, 0, false);
    if (!targetState)
        return false;
    const bool global = document && document->IsGlobalKeyframes();
    for (size_t axis = 0; axis < 3; ++axis) {
        if (!changed[axis])
            continue;
        // A group scales by the node's change; it takes the node's centre as it is.
        double value = after[axis];
        if (step.target != step.node && relative)
            value = targetState->GetAttribute(attributes[axis], true) + (after[axis] - before[axis]);
        if (global)
            step.target->OffsetAttributeKeys(attributes[axis], step.frame, value, false, false);
        else
            step.target->SetKeyFrame(attributes[axis], step.frame, value, -1, 1, nullptr, false);
    }
    edited = true;
    return true;
}

bool CMfcglView::Data::ManipulatorScale(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive)
{
    const ManipulatorStep step = BeginManipulatorStep(flags, node, primitive);
    if (!step.node)
        return false;
    const Triple before = ReadTriple(*step.state, kScaleAttributes);
    Triple after = before;
    const double kx = dx * kScalePerPixel;
    const double ky = dy * kScalePerPixel;
    if (!step.primitive->GetBoolProperty30()) {
        after[0] = before[0] + kx;
        after[1] = before[1] + ky;
    } else if (std::abs(dx) > std::abs(dy)) {
        after[0] = before[0] + kx;
        const double d = before[0] != 0.0 ? after[0] * before[1] / before[0] - before[1] : 0.0;
        after[1] = before[1] + d;
        after[2] = before[2] + d;
    } else {
        after[1] = before[1] - ky;
        const double d = before[1] != 0.0 ? after[1] * before[0] / before[1] - before[0] : 0.0;
        after[0] = before[0] + d;
        after[2] = before[2] + d;
    }
    if (step.mask & kAxisZ)
        after[2] = before[2] + ((step.mask & kAxisY) ? kx : ky);
    std::array<bool, 3> changed{};
    for (size_t axis = 0; axis < 3; ++axis)
        changed[axis] = (step.mask & kAxisBits[axis]) && after[axis] != before[axis];
    return WriteManipulatorStep(step, kScaleAttributes, before, after, changed, true);
}

bool CMfcglView::Data::ManipulatorMoveCenter(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive)
{
    const ManipulatorStep step = BeginManipulatorStep(flags, node, primitive);
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!step.node || !buffer || !owner.EnsureContextCurrent())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const Triple before = ReadTriple(*step.state, kCentreAttributes);
    Triple after = before;
    if (coordinateSpace != kObjectAxes) {
        // The centre follows the pointer at the depth it stands at: the
        // scene step between the window point and the point moved by the step.
        const double world[3] = {step.state->GetAttribute(orvia::attr::XPosition, true) + before[0],
                                 step.state->GetAttribute(orvia::attr::YPosition, true) + before[1],
                                 step.state->GetAttribute(orvia::attr::ZPosition, true) + before[2]};
        double window[3] = {0.0, 0.0, 0.0};
        double from[3] = {0.0, 0.0, 0.0};
        double to[3] = {0.0, 0.0, 0.0};
        if (!gl || !angle.Project(*gl, world, window) || !angle.Unproject(*gl, window, from))
            return false;
        const double moved[3] = {window[0] + dx, window[1] + dy, window[2]};
        if (!angle.Unproject(*gl, moved, to))
            return false;
        for (size_t axis = 0; axis < 3; ++axis)
            after[axis] = before[axis] + (to[axis] - from[axis]);
        if (step.mask & kAxisZ) {
            double sx = 0.0;
            double sy = 0.0;
            GetPixelSize(-1.0, &sx, &sy);
            if ((step.mask & kAxisY) && sx != 0.0)
                after[2] = dx / sx + before[2];
            else if (!(step.mask & kAxisY) && sy != 0.0)
                after[2] = dy / sy + before[2];
        }
    }
    std::array<bool, 3> changed{};
    if (coordinateSpace != kObjectAxes) {
        for (size_t axis = 0; axis < 3; ++axis)
            changed[axis] = (step.mask & kAxisBits[axis]) && after[axis] != before[axis];
    } else {
        const Triple offset = ObjectAxisOffset(*step.primitive, step.mask, dx, dy);
        for (size_t axis = 0; axis < 3; ++axis) {
            after[axis] = static_cast<float>(before[axis]) + static_cast<float>(offset[axis]);
            changed[axis] = after[axis] != before[axis];
        }
    }
    return WriteManipulatorStep(step, kCentreAttributes, before, after, changed, false);
}

// ---- the handles a press grabs ----

namespace {

// The tools whose handles a press can grab, each with its block of names
// and glyphs: 0 move (cones), 1 rotate (spheres), 2 scale (cubes), 3 centre.
constexpr int32_t kLastHandleTool = 3;
constexpr int32_t kCurrentField = 0;

bool IsTextWindowObject(CPrimitive& primitive)
{
    return primitive.GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

} // namespace

bool CMfcglView::Data::MakeHandleRequest(bool selecting, HandleRequest* request)
{
    if (!axisLabels)
        axisLabels = std::make_unique<orvia::views::CAxisLabelFont>();
    request->handleSet = std::clamp(transformTool, 0, kLastHandleTool);
    request->matrix = selecting ? pickSizeMatrix.data() : nullptr;
    request->labelListBase = axisLabels->Base();
    request->options = static_cast<uint32_t>(manipulatorOptions);
    // No lists: the labels would call another's.
    return request->labelListBase != 0;
}

void CMfcglView::Data::DrawManipulatorHandles(bool selecting)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    // A marquee's pick takes what it encloses, never a handle.
    if (!primitive || IsTextWindowObject(*primitive) || mouse.marquee || transformTool < 0 ||
        transformTool > kLastHandleTool)
        return;
    CAnimationState* state = node->GetAnimationState(owner.GetCurrentFrame(), kCurrentField, false);
    HandleRequest request;
    if (!state || !MakeHandleRequest(selecting, &request))
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushName(Data::kNameObjectBase + static_cast<uint32_t>(node->GetId()));
    primitive->DrawAxisHandles(&request, selecting, state);
    glPopName();
}

void CMfcglView::Data::DrawTimelineOutlines(bool selecting)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    HandleRequest request;
    if (!document || !scene || mouse.marquee || !MakeHandleRequest(selecting, &request))
        return;
    // Each timeline object's outline (an auto-spacing group's with the
    // guides its area is sized by, a 3D template's in its own transform);
    // the objects say themselves whether the outlines are shown.
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            primitive->DrawOutline(&request, nullptr);
    }
}

void CMfcglView::Data::DrawEditorOverlay(orvia::CFrameBuffer& buffer)
{
    // Over the scene as the current view angle shows it: its viewport and
    // its projection (the marks load the camera's view themselves).
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const orvia::CViewAngle& angle = buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()));
    angle.ApplyViewport(*gl);
    // In their own colours: what the scene left of lights and textures
    // would tint them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(angle.GetProjection().data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawTimelineOutlines(false);
    DrawManipulatorHandles(false);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
