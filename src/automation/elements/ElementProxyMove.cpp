// CElementProxy: placing the element in output pixels (Move, MoveByCOR) and
// moving its centre of rotation within its bounds (AlignCOREx).

#include "automation/elements/ElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/CanvasContextBorrow.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/ports/ElementCanvas.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia::automation {

namespace {

// Depth of an element whose node has no state at the frame.
constexpr double kDefaultDepth = -2.0;
// Keys set by a move take the track's own interpolation.
constexpr int32_t kTrackInterpolation = -1;
// The frame whose values a shift of the centre keys sets.
constexpr int32_t kAlignShiftFrame = 0;

// The scene's camera matrices and its frame buffer's raster; false when the
// scene lacks a camera, a projection or a frame buffer.
bool SceneProjection(CSceneGraph& scene, ScreenProjection* projection, int32_t* height)
{
    if (!ScreenProjection::FromSceneCamera(scene, projection))
        return false;
    *height = projection->viewport[3];
    return true;
}

// Sets an attribute: all keys shifted (negative frame) or one key.
bool SetPositionKey(CNode& node, int32_t attribute, int32_t frame, int32_t startFrame, double value)
{
    if (frame < 0)
        return node.OffsetAttributeKeys(attribute, startFrame, value, false, false);
    return node.SetKeyFrame(attribute, frame, value, kTrackInterpolation, 0, nullptr, false);
}

} // namespace

bool CElementProxy::PositionAt(int32_t x, int32_t y, int32_t frame, bool byCentre)
{
    bool placed = false;
    WithPrimitive([&](CPrimitive& primitive) {
        CNode* node = primitive.GetOwnerNode();
        if (!node || !primitive.IsAttributeAvailable(attr::XPosition, nullptr))
            return;
        CCanvasContextBorrow context(Canvas());
        CSceneGraph* scene = node->GetScene();
        ScreenProjection projection;
        int32_t height = 0;
        if (!context.IsCurrent() || !scene || !SceneProjection(*scene, &projection, &height))
            return;
        const int32_t start = node->GetStartFrame();
        const int32_t stateFrame = frame < 0 ? start : frame;
        double z = kDefaultDepth;
        double centre[3] = {0.0, 0.0, 0.0};
        if (CAnimationState* state = node->GetAnimationState(stateFrame, 0)) {
            z = state->GetAttribute(attr::ZPosition, false);
            if (byCentre) {
                centre[0] = state->GetAttribute(attr::XCenter, false);
                centre[1] = state->GetAttribute(attr::YCenter, false);
                centre[2] = state->GetAttribute(attr::ZCenter, false);
            }
        }
        const double depthPoint[3] = {0.0, 0.0, z + centre[2]};
        double depthWindow[3];
        if (!projection.Project(depthPoint, depthWindow))
            return;
        // Output pixels count down from the top; the window counts up.
        const double window[3] = {static_cast<double>(x), static_cast<double>(height - y - 1), depthWindow[2]};
        double point[3];
        if (!projection.Unproject(window, point))
            return;
        const bool xSet = SetPositionKey(*node, attr::XPosition, frame, start, point[0] - centre[0]);
        const bool ySet = SetPositionKey(*node, attr::YPosition, frame, start, point[1] - centre[1]);
        placed = xSet && ySet;
    });
    return placed;
}

bool CElementProxy::Move(int32_t x, int32_t y, int32_t frame, bool relative)
{
    return RunMember(this, "CElementProxy::Move",
                     EntryLine("CElementProxy::Move", this,
                               QString::asprintf(",%d,%d,%d,%d", x, y, frame, relative ? 1 : 0)),
                     [&] {
                         if (!relative)
                             return PositionAt(x, y, frame, false);
                         // Dragged as the canvas mouse tool drags it; the drag
                         // reports nothing, so the member answers FALSE.
                         WithPrimitive([&](CPrimitive& primitive) {
                             CNode* node = primitive.GetOwnerNode();
                             IElementCanvas* canvas = Canvas();
                             if (!node || !canvas || !canvas->HasActiveView() ||
                                 !primitive.IsAttributeAvailable(attr::XPosition, nullptr))
                                 return;
                             canvas->DragNode(*node, ElementDrag{x, y, frame, frame == -1});
                         });
                         return false;
                     });
}

bool CElementProxy::MoveByCOR(int32_t x, int32_t y, int32_t frame, bool)
{
    // Always absolute: the centre of rotation lands on the pixel.
    return RunMember(this, "CElementProxy::MoveByCOR",
                     EntryLine("CElementProxy::MoveByCOR", this, QString::asprintf(",%d,%d,%d", x, y, frame)),
                     [&] { return PositionAt(x, y, frame, true); });
}

bool CElementProxy::AlignCOREx(double xAlign, double yAlign, double zAlign, int32_t frame, int32_t flags)
{
    return RunMember(
        this, "CElementProxy::AlignCOREx",
        EntryLine("CElementProxy::AlignCOREx", this,
                  QString::asprintf(",dXAlign=%f,dYAlign=%f,dZAlign=%f,lFrame=%d,lFlags=%d", xAlign, yAlign,
                                    zAlign, frame, flags)),
        [&] {
            bool aligned = false;
            WithPrimitive([&](CPrimitive& primitive) {
                CNode* node = primitive.GetOwnerNode();
                if (!node || !primitive.IsAttributeAvailable(attr::XCenter, nullptr))
                    return;
                CCanvasContextBorrow context(Canvas());
                if (!context.IsCurrent())
                    return;
                const int32_t start = node->GetStartFrame();
                float box[6];
                CPrimitive::MakeEmptyBox(box);
                primitive.DrawBoundingBox(box, static_cast<uint32_t>(flags),
                                          node->GetAnimationState(frame < 0 ? start : frame, 0));
                if (CPrimitive::IsEmptyBox(box))
                    return;
                const double fractions[3] = {xAlign, yAlign, zAlign};
                const int32_t attributes[3] = {attr::XCenter, attr::YCenter, attr::ZCenter};
                bool all = true;
                for (int axis = 0; axis < 3; ++axis) {
                    const double low = box[axis * 2];
                    const double high = box[axis * 2 + 1];
                    const double value = (low + high) * 0.5 + (high - low) * fractions[axis];
                    // A negative frame shifts the keys so that frame 0 shows the point.
                    all = SetPositionKey(*node, attributes[axis], frame, kAlignShiftFrame, value) && all;
                }
                aligned = all;
            });
            return aligned;
        });
}

} // namespace orvia::automation
