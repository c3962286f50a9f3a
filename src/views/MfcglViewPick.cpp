// The canvas view's picking: what lies under the mouse, by GL selection mode
// on the view's render context, and mouse movements turned into scene
// positions in the current view angle (with the alignment grid's snap).

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"
#include "views/ports/SurfacePage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace {

// The pick rectangle of a single click, and the side a rectangle of no
// size gets.
constexpr int32_t kClickPickSide = 4;
constexpr int32_t kTemplateTypeId = 24;
constexpr int32_t kDefaultGridSpacing = 10;

struct GridSnap
{
    int32_t spacingX = kDefaultGridSpacing;
    int32_t spacingY = kDefaultGridSpacing;
    bool snapX = false;
    bool snapY = false;
};

GridSnap ReadGridSnap()
{
    GridSnap grid;
    if (const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>()) {
        grid.spacingX = std::max(preferences->Get(orvia::PrefInt::AlignmentGridXSpacing), 1);
        grid.spacingY = std::max(preferences->Get(orvia::PrefInt::AlignmentGridYSpacing), 1);
        grid.snapX = preferences->IsOn(orvia::PrefInt::AlignmentGridSnapToX);
        grid.snapY = preferences->IsOn(orvia::PrefInt::AlignmentGridSnapToY);
    }
    return grid;
}

// Halves away from zero.
int32_t RoundHalfAway(double value)
{
    return static_cast<int32_t>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// One axis of a drag with the grid's snap: the window coordinate moves to
// the next multiple of the spacing once more than a spacing of drag has
// gathered; what is left over is carried. Without snap it follows the drag.
double SnapAxis(double window, double size, double delta, bool snap, int32_t spacing, int32_t* remainder)
{
    if (!snap) {
        *remainder = 0;
        return window + delta;
    }
    const auto gathered = static_cast<int32_t>(*remainder + delta);
    if (std::abs(gathered) <= spacing) {
        *remainder = gathered;
        return window;
    }
    const int32_t edge = (RoundHalfAway(window - size / 2.0) / spacing + gathered / spacing) * spacing;
    *remainder = gathered % spacing;
    return edge + size / 2.0;
}

} // namespace

bool CMfcglView::Data::IsManipulatorHandleName(uint32_t name, int32_t result, int32_t nodeId)
{
    // Names from the sub-object range are the node's sub-objects once the
    // node itself is the result; before that they are handles as well.
    return name >= kNameManipulatorFirst && (name < kNameSubObjectFirst || result != nodeId);
}

bool CMfcglView::Data::IsPathHandleName(uint32_t name)
{
    return (name >= Data::kNamePathKeyPoint && name < Data::kNamePathSecondary + Data::kNamePathBlock) || IsPathSampleName(name);
}

bool CMfcglView::Data::IsPathSampleName(uint32_t name)
{
    return name >= Data::kNamePathSample && name < Data::kNamePathSample + Data::kNamePathSampleBlock;
}

QPointF CMfcglView::Data::ViewToCanvas(const QPointF& point) const
{
    const orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer || canvasRect.isEmpty())
        return point;
    const QSize canvas = CanvasSizeOf(*const_cast<orvia::CFrameBuffer*>(buffer));
    return {(point.x() - canvasRect.left()) * canvas.width() / canvasRect.width(),
            (point.y() - canvasRect.top()) * canvas.height() / canvasRect.height()};
}

void CMfcglView::Data::ResetSnapRemainders()
{
    mouse.snapRemainderX = 0;
    mouse.snapRemainderY = 0;
}

orvia::views::CPickHitBuffer& CMfcglView::Data::EnsureHitBuffer()
{
    if (!hitBuffer)
        hitBuffer = std::make_unique<orvia::views::CPickHitBuffer>();
    return *hitBuffer;
}

void CMfcglView::Data::KeepPickSizeMatrix(orvia::CFrameBuffer& buffer)
{
    const orvia::CViewAngle& angle = buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()));
    const auto& projection = angle.GetProjection();
    for (size_t i = 0; i < pickSizeMatrix.size(); ++i)
        pickSizeMatrix[i] = static_cast<float>(projection[i]);
}

void CMfcglView::Data::DrawForSelection(int32_t frame)
{
    (void)frame; // the buffer draws its current frame
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!document || !buffer)
        return;
    try {
        buffer->RenderSelection(0, nullptr, false);
        // The outlines' guides and the selected object's axis handles lie
        // over the scene.
        DrawTimelineOutlines(true);
        DrawManipulatorHandles(true);
    } catch (const std::exception& error) {
        CLogger::Instance().Log(7, "Main", "Exception while drawing for selection: %s", error.what());
    } catch (...) {
        CLogger::Instance().Log(7, "Main", "Exception while drawing for selection");
    }
}

namespace {

// The scene's camera takes the pick region (it applies the pick matrix as
// it loads its projection in selection mode).
void SetCameraPickRegion(CSceneGraph& scene, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (auto* camera = dynamic_cast<CCameraPrimitive*>(scene.GetCamera()))
        camera->SetPickRegion(x, y, width, height);
}

// One selection pass: the projection kept around it, the name stack
// started with the base name the frame buffer pushes.
int32_t SelectInto(orvia::views::CPickHitBuffer& hits, const std::function<void()>& draw)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const int32_t count = hits.Select([&] {
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        draw();
    });
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return count;
}

// The view angles read their matrices back while the scene draws; a pick
// draws with the pick matrix in the projection, so the matrices the canvas
// was shown with are put back afterwards (drags map pixels through them).
class ViewAngleMatrices
{
public:
    explicit ViewAngleMatrices(orvia::CFrameBuffer& buffer) : m_buffer(buffer)
    {
        for (int32_t index = 0; index < kAngles; ++index) {
            const orvia::CViewAngle& angle = buffer.GetViewAngle(index);
            m_modelView[static_cast<size_t>(index)] = angle.GetModelView();
            m_projection[static_cast<size_t>(index)] = angle.GetProjection();
        }
    }
    ~ViewAngleMatrices()
    {
        for (int32_t index = 0; index < kAngles; ++index) {
            orvia::CViewAngle& angle = m_buffer.GetViewAngle(index);
            angle.SetModelView(m_modelView[static_cast<size_t>(index)].data());
            angle.SetProjection(m_projection[static_cast<size_t>(index)].data());
        }
    }
    ViewAngleMatrices(const ViewAngleMatrices&) = delete;
    ViewAngleMatrices& operator=(const ViewAngleMatrices&) = delete;

private:
    static constexpr int32_t kAngles = 4;
    orvia::CFrameBuffer& m_buffer;
    std::array<std::array<double, 16>, kAngles> m_modelView{};
    std::array<std::array<double, 16>, kAngles> m_projection{};
};

} // namespace

// The node id of the object under a point, or -1: the selected object
// when it is hit, else the lowest id; with Alt the next id above the
// selected one (wrapping to the lowest), so that repeated Alt-clicks
// walk through stacked objects.
int32_t CMfcglView::PickObjectAt(int32_t x, int32_t y, uint32_t flags)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || !EnsureContextCurrent())
        return -1;
    SetCameraPickRegion(*scene, x, y, kClickPickSide, kClickPickSide);
    // A pick of its own (the view's hit buffer keeps the last marquee's).
    orvia::views::CPickHitBuffer hits;
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer()) {
        const ViewAngleMatrices shown(*buffer);
        m_state->KeepPickSizeMatrix(*buffer);
        SelectInto(hits, [this] { m_state->DrawForSelection(0); });
    }
    const CNode* selected = m_state->document->GetSelectedNode(scene);
    const int32_t current = selected ? selected->GetId() : -1;
    int32_t lowest = -1;
    int32_t nextAbove = -1;
    bool currentHit = false;
    for (const auto& record : hits.Records()) {
        for (const uint32_t name : record.names) {
            // Only object names: a text window's or a handle's never counts.
            if (name <= Data::kNameObjectBase || name >= kNameManipulatorFirst)
                continue;
            const auto id = static_cast<int32_t>(name - Data::kNameObjectBase);
            if (lowest < 0 || id < lowest)
                lowest = id;
            if (id == current)
                currentHit = true;
            if (id > current && (nextAbove < 0 || id < nextAbove))
                nextAbove = id;
        }
    }
    if (lowest < 0)
        return -1;
    if (flags & kMouseAlt)
        return (nextAbove < 0 || nextAbove == current) ? lowest : nextAbove;
    return currentHit ? current : lowest;
}

// Fills the view's hit buffer with the hits in a rectangle around a
// point (a side of 0 or less is 4); the number of hit records.
int32_t CMfcglView::CollectHits(int32_t x, int32_t y, int32_t width, int32_t height)
{
    orvia::views::CPickHitBuffer& hits = m_state->EnsureHitBuffer();
    hits.Clear();
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || !EnsureContextCurrent())
        return 0;
    if (width <= 0)
        width = kClickPickSide;
    if (height <= 0)
        height = kClickPickSide;
    SetCameraPickRegion(*scene, x, y, width, height);
    // The canvas colour is not drawn while picking.
    const uint32_t canvasColor = m_state->canvasColor;
    int32_t count = 0;
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer()) {
        const ViewAngleMatrices shown(*buffer);
        m_state->KeepPickSizeMatrix(*buffer);
        count = SelectInto(hits, [this] { m_state->DrawForSelection(0); });
    }
    m_state->canvasColor = canvasColor;
    // The camera's region of a single click again, for the next draw.
    SetCameraPickRegion(*scene, x, y, kClickPickSide, kClickPickSide);
    return count;
}

namespace {

// The kinds whose surfaces a pick selects: a 3D character's three, a 3D
// model's and a plug-in or picture object's by their count.
bool HasPickableSurfaces(const CPrimitive& primitive)
{
    using namespace orvia::ptype;
    const int32_t type = primitive.GetTypeId();
    return type == Character3D || type == WavefrontObject || type == StudioObject || type == PluginObject ||
           type == PictureObject;
}

// The surface number (from 1) a name drawn by the object stands for, or -1:
// a model counts its surfaces down from its count.
int32_t SurfaceOfName(const CPrimitive& primitive, uint32_t name)
{
    using namespace orvia::ptype;
    constexpr uint32_t kCharacterSurfaces = 3;
    const int32_t type = primitive.GetTypeId();
    const auto count = static_cast<uint32_t>(std::max(primitive.GetSurfaceCount(), 0));
    if (type == Character3D)
        return name < kCharacterSurfaces ? static_cast<int32_t>(name) + 1 : -1;
    if (name >= count)
        return -1;
    if (type == WavefrontObject || type == StudioObject)
        return static_cast<int32_t>(count - name);
    return static_cast<int32_t>(name) + 1;
}

constexpr double kFarthestHit = 999999.0;

} // namespace

bool CMfcglView::Data::PickSubObject(CNode& node, uint32_t index, SubObjectPick& pick)
{
    const auto subObject = static_cast<int32_t>(index);
    if (CPrimitive* primitive = node.GetPrimitive())
        primitive->SetSubObjectSelected(true);
    node.SetSubObjectIndex(subObject);
    if (pick.cycling) {
        // Alt walks up through the sub-objects under the point: the first
        // one past the previous ends the walk; the first one before it is
        // where the walk wraps to when none lies past it.
        if (subObject < pick.previous && pick.candidate < 0)
            pick.candidate = subObject;
        return subObject > pick.previous;
    }
    // A plain pick keeps the sub-object picked before when it is still
    // under the point, else takes the first other one.
    if (!pick.wasSelected || subObject == pick.previous)
        return true;
    if (pick.candidate < 0)
        pick.candidate = subObject;
    return false;
}

// Decodes the hit buffer for the (selected) node: the id hit (a text
// window's or an object's), or -1; a handle's name goes to `handle`:
// one of the node's manipulator handles wins over the node's body.
// It also records what the pick selected of the node: its sub-element,
// sub-object (moving an Alt walk on) and surface.
int32_t CMfcglView::ClassifyHits(CNode* node, uint32_t flags, int32_t* handle)
{
    return m_state->DecodeHits(node, flags, handle, orvia::Service<orvia::views::ISurfacePage>());
}

int32_t CMfcglView::Data::PeekHits(CNode* node, uint32_t flags, int32_t* handle)
{
    if (!node)
        return -1;
    // The decoding writes what it picks of the node; put it back.
    CPrimitive* primitive = node->GetPrimitive();
    const int32_t subObject = node->GetSubObjectIndex();
    const int32_t subElement = primitive ? primitive->GetSubElementIndex() : -1;
    const bool subObjectSelected = primitive && primitive->IsSubObjectSelected();
    const int32_t result = DecodeHits(node, flags, handle, nullptr);
    node->SetSubObjectIndex(subObject);
    if (primitive) {
        primitive->SetSubElementIndex(subElement);
        primitive->SetSubObjectSelected(subObjectSelected);
    }
    return result;
}

int32_t CMfcglView::Data::DecodeHits(CNode* node, uint32_t flags, int32_t* handle, orvia::views::ISurfacePage* surfaces)
{
    if (!node || !hitBuffer || hitBuffer->GetHitCount() <= 0)
        return -1;
    const int32_t nodeId = node->GetId();
    CPrimitive* primitive = node->GetPrimitive();
    // What the last pick selected of the object is picked afresh.
    SubObjectPick subObjects;
    subObjects.previous = node->GetSubObjectIndex();
    subObjects.cycling = (flags & kMouseAlt) != 0;
    if (primitive) {
        primitive->SetSubElementIndex(-1);
        subObjects.wasSelected = primitive->IsSubObjectSelected();
        primitive->SetSubObjectSelected(false);
    }
    node->SetSubObjectIndex(-1);
    bool surfacePicking = false;
    double bestDepth = kFarthestHit;
    int32_t result = -1;
    bool textWindowHit = false;
    bool objectHit = false;
    bool ended = false;
    for (const auto& record : hitBuffer->Records()) {
        // Past the record that hit the node's own object (whose names, its
        // guides and handles, all count), only manipulator handles, its
        // sub-elements, sub-objects and surfaces count still: the handles are
        // drawn after the scene, and a handle over the body wins over it.
        const bool onlyHandles = objectHit;
        const auto depth = static_cast<double>(static_cast<int32_t>(record.minDepth));
        // The object draws its sub-elements under its own name (the canvas
        // overlay's name lies in their range too).
        const bool ownRecord = std::find(record.names.begin(), record.names.end(),
                                         Data::kNameObjectBase + static_cast<uint32_t>(nodeId)) != record.names.end();
        for (size_t index = 0; index < record.names.size() && !ended; ++index) {
            const uint32_t name = record.names[index];
            if (surfacePicking && onlyHandles) {
                // The surfaces' records: the nearest hit names the surface.
                if (index == 0)
                    continue;
                if (depth < bestDepth) {
                    bestDepth = depth;
                    if (const int32_t surface = SurfaceOfName(*primitive, name); surface > 0)
                        surfaces->SetCurrentSurface(surface);
                }
            }
            const bool objectName = name >= Data::kNameObjectBase && name < kNameManipulatorFirst;
            const bool subObjectName = name >= kNameSubObjectFirst && result == nodeId;
            if (name >= kNameSubElementFirst && name <= Data::kNameSubElementLast) {
                if (objectHit && ownRecord && primitive)
                    primitive->SetSubElementIndex(static_cast<int32_t>(name - kNameSubElementFirst));
            } else if (subObjectName) {
                ended = PickSubObject(*node, name - kNameSubObjectFirst, subObjects);
            } else if (onlyHandles && !IsManipulatorHandleName(name, result, nodeId)) {
                continue;
            } else if (name >= Data::kNameTextHandleFirst && name <= Data::kNameTextHandleLast) {
                // A text window's handle counts only after the window was hit.
                if (textWindowHit) {
                    if (handle)
                        *handle = static_cast<int32_t>(name);
                    return result;
                }
            } else if (name >= Data::kNameSelectionHandleFirst && name <= Data::kNameSelectionHandleLast) {
                if (handle)
                    *handle = static_cast<int32_t>(name);
            } else if (name > Data::kNameTextWindowBase && name < Data::kNameObjectBase) {
                result = static_cast<int32_t>(name - Data::kNameTextWindowBase);
                textWindowHit = textWindowHit || result == nodeId;
            } else if (objectName) {
                const auto id = static_cast<int32_t>(name - Data::kNameObjectBase);
                if (result < 0)
                    result = id;
                if (id == nodeId && !objectHit) {
                    objectHit = true;
                    // The node's own 3D model, character or plug-in object:
                    // the records after it name its surfaces.
                    surfacePicking = primitive && surfaces && !surfaces->IsLocked() && HasPickableSurfaces(*primitive);
                }
            } else if (IsManipulatorHandleName(name, result, nodeId)) {
                // A motion path's handle, the smaller mark, stays grabbed
                // where a manipulator's arm crosses it, and a key point or
                // handle where the path's samples run under it.
                const auto held = handle ? static_cast<uint32_t>(*handle) : 0u;
                const bool keepHeld = IsPathHandleName(held) &&
                                      (!IsPathHandleName(name) || (IsPathSampleName(name) && !IsPathSampleName(held)));
                if (handle && !keepHeld)
                    *handle = static_cast<int32_t>(name);
            }
        }
        if (ended)
            break;
    }
    if (result < 0)
        return -1;
    // A scan that ended on a sub-object keeps it (the one past the previous
    // in a walk, or the previous itself); the candidate stands only when
    // none ended it, so what is picked does not hang on the drawing order.
    if (!ended && subObjects.candidate >= 0)
        node->SetSubObjectIndex(subObjects.candidate);
    return result;
}

bool CMfcglView::Data::ScreenDeltaToScene(double dx, double dy, CNode* node, CAnimationState* state,
                                    std::array<double, 3>* out)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!buffer || !state || !primitive || !out || !owner.EnsureContextCurrent())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    double scene[3] = {state->GetAttribute(orvia::attr::XPosition, true),
                       state->GetAttribute(orvia::attr::YPosition, true),
                       state->GetAttribute(orvia::attr::ZPosition, true)};
    const bool deeper = node->GetChildCount() > 0 || primitive->GetTypeId() == kTemplateTypeId;
    if (deeper)
        scene[2] -= Data::kGroupDepthOffset;
    if (!primitive->GetCentreRelative()) {
        scene[0] -= state->GetAttribute(orvia::attr::XCenter, true);
        scene[1] -= state->GetAttribute(orvia::attr::YCenter, true);
        scene[2] -= state->GetAttribute(orvia::attr::ZCenter, true);
    }
    double window[3] = {0.0, 0.0, 0.0};
    if (!gl || !angle.Project(*gl, scene, window))
        return false;
    GridSnap grid = ReadGridSnap();
    // A key's step is a whole grid step already.
    if (keyStep)
        grid.snapX = grid.snapY = false;
    double width = 0.0;
    double height = 0.0;
    if (grid.snapX || grid.snapY) {
        QRectF rect;
        if (ObjectScreenRect(node, angle, owner.GetCurrentFrame(), &rect)) {
            width = rect.width();
            height = rect.height();
        }
    }
    window[0] = SnapAxis(window[0], width, dx, grid.snapX, grid.spacingX, &mouse.snapRemainderX);
    window[1] = SnapAxis(window[1], height, dy, grid.snapY, grid.spacingY, &mouse.snapRemainderY);
    double moved[3] = {0.0, 0.0, 0.0};
    if (!angle.Unproject(*gl, window, moved))
        return false;
    // Back to the position's own space.
    if (!primitive->GetCentreRelative()) {
        moved[0] += state->GetAttribute(orvia::attr::XCenter, true);
        moved[1] += state->GetAttribute(orvia::attr::YCenter, true);
        moved[2] += state->GetAttribute(orvia::attr::ZCenter, true);
    }
    if (deeper)
        moved[2] += Data::kGroupDepthOffset;
    *out = {moved[0], moved[1], moved[2]};
    return true;
}

void CMfcglView::Data::GetPixelSize(double depth, double* sx, double* sy)
{
    *sx = 1.0;
    *sy = 1.0;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer || !owner.EnsureContextCurrent())
        return;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const double origin[3] = {0.0, 0.0, depth};
    const double unit[3] = {1.0, 1.0, depth};
    double a[3] = {0.0, 0.0, 0.0};
    double b[3] = {0.0, 0.0, 0.0};
    if (!gl || !angle.Project(*gl, origin, a) || !angle.Project(*gl, unit, b)) {
        *sx = 0.0;
        *sy = 0.0;
        return;
    }
    // Pixels per scene unit at that depth.
    *sx = std::abs(b[0] - a[0]);
    *sy = std::abs(b[1] - a[1]);
}

int32_t CMfcglView::Data::HandleAtPoint(const QPoint& point)
{
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    if (!window)
        return -1;
    const orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    const int32_t height = buffer ? CanvasSizeOf(*const_cast<orvia::CFrameBuffer*>(buffer)).height() : 0;
    // The window's handle regions count y up from the bottom.
    return window->HitTestHandles(point.x(), height - point.y());
}
