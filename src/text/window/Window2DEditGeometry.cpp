// CWindow2D: the editing geometry behind the canvas view's mouse work on a
// text window: resizing by a handle with the node's position keys kept in
// step, the automation's move-and-size to a screen rectangle, picking by GL
// name, the pick names and markers of a template's row baselines, the tab
// stops of a row, and the bounds of a template's text.
//
// The resize works in the window rectangle's own convention (y grows
// upwards) and moves the node in scene units: the node's position is
// projected into window pixels through the canvas view's camera view (the
// current GL without a scene camera), moved there by the handle's share of
// the drag, and projected back at its depth.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/TextWindowView.h"
#include "text/window/ViewAngleScope.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace e2d = orvia::engine2d;
namespace attr = orvia::attr;

namespace {

// The least width and height a handle leaves the window.
constexpr int32_t kMinWindowSize = 10;
// The depth of the window's own flat camera.
constexpr float kFlatCameraDepth = -1.2f;
// Tab-stop marks: the dotted line reaches at least this far below the row
// top; the triangle is this wide on each side and this high.
constexpr int32_t kTabLineDrop = 30;
constexpr int32_t kTabHalfWidth = 5;
constexpr int32_t kTabHeight = 10;
constexpr uint16_t kTabStipple = 0xAAAA;

int32_t Saturate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

int32_t Trunc(double value)
{
    return Saturate(std::trunc(value));
}

// View pixels to the window's own pixels, whole pixels toward zero; a
// product that falls short of a whole pixel only by the rounding of the
// scale (100 x 0.9 computed as 89.99999...) counts as that pixel.
int32_t ToWindowPixels(int32_t viewPixels, double inverseScale)
{
    constexpr double kRoundingSlack = 1e-7;
    const double pixels = viewPixels * inverseScale;
    return Trunc(pixels + std::copysign(kRoundingSlack, pixels));
}

int32_t Add(int32_t a, int64_t b)
{
    return Saturate(static_cast<double>(a + b));
}

void Vertex(CGL& gl, int32_t x, int32_t y)
{
    gl.Vertex2i(x, y);
}

} // namespace

// ---------------------------------------------------------------------------
// Template rectangles and bounds

// The text extents of the template with the number (null: the current
// template), clipped to the GL viewport; `out` is left alone when there
// is no such template. Returns `out`.
CWindow2D::Rect32* CWindow2D::GetTemplateFieldRect(Rect32* out, const int32_t* templateNumber)
{
    if (!out)
        return out;
    const CLegacyRowBased* rowBased =
        templateNumber ? GetLegacyRowsByNumber(*templateNumber) : m_state->DL().ActiveTemplate();
    const int32_t region = rowBased ? FindTemplateIndex(rowBased->Element()) : -1;
    if (region < 1)
        return out;
    Rect32 extents;
    GetTextExtents(region - 1, &extents);
    m_state->ClipToViewport(extents);
    *out = extents;
    return out;
}

// The window's rectangle in view pixels: the left and top of its
// placement with the scissor box's width and height, clipped to the GL
// viewport. (GetWindowRect() without argument is the stored window
// rectangle in canvas pixels.) Returns `out`.
CWindow2D::Rect32* CWindow2D::GetWindowRect(Rect32* out) const
{
    if (!out)
        return out;
    Rect32 rect{m_state->canvasRect.left, m_state->canvasRect.top, Add(m_state->canvasRect.left, m_state->scissor[2]),
                Add(m_state->canvasRect.top, m_state->scissor[3])};
    m_state->ClipToViewport(rect);
    *out = rect;
    return out;
}

// Clips a rectangle in window pixels against the current GL viewport;
// without a current GL or viewport it stays as it is.
void CWindow2D::Data::ClipToViewport(Rect32& rect)
{
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return;
    int32_t viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    const int32_t right = Add(viewport[0], viewport[2]);
    const int32_t bottom = Add(viewport[1], viewport[3]);
    rect.left = std::clamp(rect.left, viewport[0], right);
    rect.right = std::clamp(rect.right, viewport[0], right);
    rect.top = std::clamp(rect.top, viewport[1], bottom);
    rect.bottom = std::clamp(rect.bottom, viewport[1], bottom);
}

// The bounds of the template's characters that are not spaces, in view
// pixels (each side taken to the ceiling); starts from (INT_MAX,
// INT_MAX, INT_MIN, INT_MIN), which stays when there is nothing to bound.
// Returns `out` (left alone for a null template).
CWindow2D::Rect32* CWindow2D::GetRowBasedTextBounds(Rect32* out, const CLegacyRowBased* rowBased) const
{
    if (!out || !rowBased)
        return out;
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t top = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    int32_t bottom = std::numeric_limits<int32_t>::min();
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    for (const auto& row : rowBased->LegacyRowArray()) {
        if (!row)
            continue;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            const CMyCharObj* character = entry.GetCharacter();
            if (!character || character->IsSpace())
                continue;
            const Rect32 box = character->GetRect(&data);
            left = std::min(left, box.left);
            top = std::min(top, box.top);
            right = std::max(right, box.right);
            bottom = std::max(bottom, box.bottom);
        }
    }
    // The empty start values stay as they are when nothing widened them
    // (scaling them would overflow).
    const double sx = m_state->engineWindow.ScaleX();
    const double sy = m_state->engineWindow.ScaleY();
    *out = {Saturate(std::ceil(left * sx)), Saturate(std::ceil(top * sy)), Saturate(std::ceil(right * sx)),
            Saturate(std::ceil(bottom * sy))};
    return out;
}

// ---------------------------------------------------------------------------
// Resizing by a handle

// `object` (X, Y, Z) becomes the node's position in `state` moved by
// (px, py) window pixels: projected into the window, moved and
// projected back at its depth; false when the projection fails.
bool CWindow2D::Data::ShiftedPosition(CAnimationState& state, CGL& gl, double px, double py, double object[3])
{
    // The node's new position: its anchor projected into the window, moved
    // there, and projected back at the depth it was projected to. Under the
    // scene's camera the canvas view's camera view gives the matrices (the
    // canvas shows the window through it).
    object[0] = state.GetAttribute(attr::XPosition, true);
    object[1] = state.GetAttribute(attr::YPosition, true);
    object[2] = state.GetAttribute(attr::ZPosition, true);
    const CSceneGraph* scene = owner.GetSceneGraph();
    const bool sceneCamera = scene && scene->GetCamera();
    const bool ownCamera = !useSceneCamera && !sceneCamera;
    const orvia::ViewAngleScope cameraView(sceneCamera ? parentView : nullptr);
    if (ownCamera) {
        gl.MatrixMode(GL_MODELVIEW);
        gl.PushMatrix();
        gl.LoadIdentity();
        gl.Translatef(0.0f, 0.0f, kFlatCameraDepth);
    }
    double window[3] = {0.0, 0.0, 0.0};
    bool projected = owner.ProjectPoint(0, &object[0], &object[1], &object[2], &window[0], &window[1], &window[2]);
    if (projected) {
        textOrigin = {window[0], window[1], window[2]};
        window[0] += px * engineWindow.ScaleX();
        window[1] += py * engineWindow.ScaleY();
        // Back at the depth the position was projected to.
        projected = owner.ProjectPoint(kProjectToObject | kProjectGivenDepth, &object[0], &object[1], &object[2],
                                       &window[0], &window[1], &window[2]);
    }
    if (ownCamera) {
        gl.MatrixMode(GL_MODELVIEW);
        gl.PopMatrix();
    }
    return projected && std::isfinite(object[0]) && std::isfinite(object[1]);
}


// Sizes the window by the handle in GetRowHandleMode (0 to 7) by a drag
// of (dx, dy) view pixels (y up) at the frame, keeping the node's
// position keys in step: a move keys X and Y at the frame, a resize
// shifts all their keys. The window keeps at least 10 pixels a side.
// False, with nothing changed, for a drag the handle does not take, or
// without a node, its state at the frame, or a GL to project with.
void CWindow2D::PlaceWindow(const Rect32& rect)
{
    const bool sameSize = rect.Width() == m_state->windowRect.Width() && rect.Height() == m_state->windowRect.Height();
    m_state->windowRect = rect;
    m_state->width = rect.Width();
    m_state->height = rect.Height();
    // A move keeps the layout as it is.
    if (!sameSize)
        m_state->engineWindow.Resize({0, 0, rect.Width(), rect.Height()});
}

bool CWindow2D::ResizeByHandle(int32_t dx, int32_t dy, int32_t frame)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, 0) : nullptr;
    CGL* gl = GL(kGLSelectCurrent);
    if (!state || !gl)
        return false;

    // View pixels to the window's pixels.
    dx = ToWindowPixels(dx, m_state->engineWindow.InverseScaleX());
    dy = ToWindowPixels(dy, m_state->engineWindow.InverseScaleY());
    Rect32 rect = m_state->windowRect;
    int32_t px = 0;
    int32_t py = 0;
    switch (m_state->rowHandleMode) {
    case 0:
        rect.left = Add(rect.left, dx);
        rect.bottom = Add(rect.bottom, -int64_t{dy});
        px = dx;
        py = Saturate(-static_cast<double>(dy));
        break;
    case 1:
        if (dy == 0)
            return false;
        rect.bottom = Add(rect.bottom, -int64_t{dy});
        py = Saturate(-static_cast<double>(dy));
        break;
    case 2:
        rect.right = Add(rect.right, dx);
        rect.bottom = Add(rect.bottom, -int64_t{dy});
        py = Saturate(-static_cast<double>(dy));
        break;
    case 3:
        if (dx == 0)
            return false;
        rect.right = Add(rect.right, dx);
        break;
    case 4:
        rect.right = Add(rect.right, dx);
        rect.top = Add(rect.top, -int64_t{dy});
        break;
    case 5:
        if (dy == 0)
            return false;
        rect.top = Add(rect.top, -int64_t{dy});
        break;
    case 6:
        rect.top = Add(rect.top, -int64_t{dy});
        rect.left = Add(rect.left, dx);
        px = dx;
        break;
    case 7:
        if (dx == 0)
            return false;
        rect.left = Add(rect.left, dx);
        px = dx;
        break;
    default:
        return false;
    }

    // The least size; the handles that move the node move it only as far as
    // the window really shrank.
    if (int64_t{rect.bottom} < int64_t{rect.top} + kMinWindowSize) {
        if (m_state->rowHandleMode <= 2)
            py = Saturate(static_cast<double>(py) + kMinWindowSize + rect.top - rect.bottom);
        rect.bottom = Add(rect.top, kMinWindowSize);
    }
    if (int64_t{rect.right} < int64_t{rect.left} + kMinWindowSize) {
        if (m_state->rowHandleMode == 0 || m_state->rowHandleMode == 6 || m_state->rowHandleMode == 7)
            px = Saturate(static_cast<double>(px) - (static_cast<double>(rect.left) - rect.right + kMinWindowSize));
        rect.right = Add(rect.left, kMinWindowSize);
    }

    double object[3] = {0.0, 0.0, 0.0};
    if (!m_state->ShiftedPosition(*state, *gl, px, py, object))
        return false;

    m_state->windowRect = rect;
    if (rect.Width() == m_state->width && rect.Height() == m_state->height) {
        // A move: the position is keyed at the frame.
        node->SetKeyFrame(attr::XPosition, frame, object[0], -1, 1, nullptr, false);
        node->SetKeyFrame(attr::YPosition, frame, object[1], -1, 1, nullptr, false);
    } else {
        // A resize: the whole path moves with the window's corner.
        node->OffsetAttributeKeys(attr::XPosition, frame, object[0], false, false);
        node->OffsetAttributeKeys(attr::YPosition, frame, object[1], false, false);
        // A window whose text carries the node's scale under the scene
        // camera keeps its size in unscaled units.
        double sx = 1.0;
        double sy = 1.0;
        if (GetScalingMode() == 1 && m_state->useSceneCamera) {
            if (CAnimationState* scaled = node->GetAnimationState(frame, 0)) {
                sx = scaled->GetAttribute(attr::XScale, true);
                sy = scaled->GetAttribute(attr::YScale, true);
            }
        }
        m_state->width = sx != 0.0 ? Trunc(rect.Width() / sx) : rect.Width();
        m_state->height = sy != 0.0 ? Trunc(rect.Height() / sy) : rect.Height();
    }

    BuildHandleRegions();
    if ((m_state->kind == kCrawl && node->GetAnimationState(frame, 0)) || m_state->kind == kRoll)
        UpdateScrollBars(0.0, 0.0, true);
    m_state->engineWindow.Resize(m_state->windowRect);
    if (m_state->parentView)
        m_state->parentView->Invalidate();
    return true;
}

// The node's X and Y position at `frame` that moves the window's frame
// rectangle onto `full` (window pixels), found as a drag of the frame's
// handles finds it; false without a node, its state or a GL, or when the
// projection fails. Nothing changes.
bool CWindow2D::GetFullCanvasPosition(const Rect32& full, int32_t frame, double* x, double* y)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, 0) : nullptr;
    CGL* gl = GL(kGLSelectCurrent);
    if (!state || !gl || !x || !y)
        return false;
    // The node follows the frame's left and bottom edges, as in a drag of
    // the frame's lower-left handle.
    double object[3] = {0.0, 0.0, 0.0};
    if (!m_state->ShiftedPosition(*state, *gl, static_cast<double>(full.left) - m_state->windowRect.left,
                         static_cast<double>(full.bottom) - m_state->windowRect.bottom, object))
        return false;
    *x = object[0];
    *y = object[1];
    return true;
}

// Moves and sizes an unscaled window so that its canvas rectangle (view
// pixels) becomes `rc`; false, with nothing changed, for a window whose
// node is scaled at its start frame, without a node, a state or a view.
bool CWindow2D::SetScreenRect(const Rect32* rc)
{
    CNode* node = GetOwnerNode();
    if (!rc || !node)
        return false;
    const int32_t start = node->GetStartFrame();
    CAnimationState* state = node->GetAnimationState(start, 0);
    if (!state)
        return false;
    // Only an unscaled window can be placed by its screen rectangle.
    for (int32_t id : {attr::XScale, attr::YScale, attr::ZScale}) {
        if (std::fabs(state->GetAttribute(id, true) - 1.0) > FLT_EPSILON)
            return false;
    }

    orvia::ViewAngleScope viewAngle(m_state->parentView);
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return false;
    const bool sceneCamera = m_state->useSceneCamera;
    const int32_t handleMode = m_state->rowHandleMode;
    SetUseSceneCamera(true);

    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->Translatef(0.0f, 0.0f, kFlatCameraDepth);
    bool placed = false;
    state = node->GetAnimationState(start, 0);
    if (state) {
        const double scaleX = state->GetAttribute(attr::XScale, true);
        const double scaleY = state->GetAttribute(attr::YScale, true);
        float offset[2] = {0.0f, 0.0f};
        ComputeLayout(offset, state, start, true, true);
        const Rect32 canvas = m_state->canvasRect;
        state->SetAttribute(attr::XScale, 1.0);
        state->SetAttribute(attr::YScale, 1.0);
        ComputeLayout(offset, state, start, true, true);
        placed = m_state->laidOut;
        if (placed) {
            auto drag = [this, start](int32_t handle, int32_t dx, int32_t dy) {
                m_state->rowHandleMode = handle;
                ResizeByHandle(dx, dy, start);
            };
            // Each pair is dragged in the order that never squeezes the
            // window below its least size on the way.
            const int32_t dl = rc->left - canvas.left;
            const int32_t dr = rc->right - canvas.right;
            if (rc->left < canvas.right - kMinWindowSize) {
                drag(7, dl, 0);
                drag(3, dr, 0);
            } else {
                drag(3, dr, 0);
                drag(7, dl, 0);
            }
            const int32_t dt = canvas.top - rc->top;
            const int32_t db = canvas.bottom - rc->bottom;
            if (rc->top < canvas.bottom - kMinWindowSize) {
                drag(5, 0, dt);
                drag(1, 0, db);
            } else {
                drag(1, 0, db);
                drag(5, 0, dt);
            }
        }
        if (CAnimationState* after = node->GetAnimationState(start, 0)) {
            after->SetAttribute(attr::XScale, scaleX);
            after->SetAttribute(attr::YScale, scaleY);
        }
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    m_state->rowHandleMode = handleMode;
    SetUseSceneCamera(sceneCamera);
    return placed;
}

// ---------------------------------------------------------------------------
// Picking

// What a GL pick name selects: 310 + i row handle i (i below the row
// count; the field flag stays clear), 309 the window, the field names
// (GetFirstFieldPickName + j) template field j; anything else nothing.
// Every earlier selection is dropped first. True when something was selected.
bool CWindow2D::PickSelection(int32_t pickName, int32_t x, int32_t y)
{
    const Point32 point{x, y};
    m_state->engineWindow.SelectRowHandleOpenGL(point, -1);
    m_state->fieldSelected = false;
    m_state->engineWindow.SetSelectedField(0);
    const int32_t handles = m_state->engineWindow.DisplayData().GetRowCount();
    if (pickName >= kFirstFieldPickName && pickName - kFirstFieldPickName < handles)
        return m_state->engineWindow.SelectRowHandleOpenGL(point, pickName - kFirstFieldPickName);
    if (pickName == kWindowAreaPickName) {
        m_state->fieldSelected = true;
        return true;
    }
    const int64_t field = int64_t{pickName} - m_state->firstFieldPickName;
    if (m_state->firstFieldPickName < 0 || field < 0 || field >= m_state->fieldPickNameCount)
        return false;
    // Field j is the template of region j + 1 (region 0 is the free text).
    m_state->engineWindow.SelectTemplateFieldOpenGL(static_cast<int32_t>(field) + 1);
    m_state->fieldSelected = true;
    return true;
}

// The pick names and markers of the baselines of a template's rows that
// lie inside the canvas, between the sides of `rect` (the outline of
// DrawFieldOutline: a side of 0 is cut by the window). Returns the rows marked.
int32_t CWindow2D::PickRowBaselines(CMyElementObj* element, const Rect32* rect)
{
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl || !element || !rect || element->Kind() != e2d::kElementRowBased)
        return 0;
    const CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(element)->RowBased();
    if (!rowBased)
        return 0;
    const double zy = m_state->engineWindow.ScaleY();
    const int32_t x0 = rect->left != 0 ? rect->left + 1 : m_state->canvasRect.left + 2;
    const int32_t x1 = rect->right != 0 ? rect->right : m_state->canvasRect.right - 1;
    const Point32 mouse = m_state->parentView ? m_state->parentView->GetLastMousePoint() : Point32{};
    int32_t marked = 0;
    for (int32_t index = 0; index < rowBased->RowCount(); ++index) {
        // The baseline in view pixels, at the view's scroll position.
        const int32_t y = Trunc(Trunc(rowBased->GetBaselineY(index) * zy) - m_state->engineWindow.VScroll() * zy) + m_state->canvasRect.top;
        if (y <= m_state->canvasRect.top || y >= m_state->canvasRect.bottom)
            continue;
        gl->LoadName(static_cast<uint32_t>(m_state->firstFieldPickName + m_state->fieldPickNameCount + index));
        // A template row has no indents of its own: its markers are those of a plain row.
        const CMyElementRow row(static_cast<uint16_t>(index + 1));
        DrawRowMarkers(row, {x0, y, x1, y}, mouse, gl);
        ++marked;
    }
    return marked;
}

// The tab stops of the row with the key along `rect` (its top is the
// row's top): dotted lines and triangles, green, magenta for the
// selected tab of the caret's row (and, in tab-move mode, the tabs right
// of it), red for the tab under the mouse. Returns the tabs drawn.
int32_t CWindow2D::DrawTabStops(int32_t rowKey, const Rect32* rect)
{
    CGL* glp = GL(kGLSelectCurrent);
    if (!glp || !rect || rowKey < 0 || rowKey > std::numeric_limits<uint16_t>::max())
        return 0;
    const CMyElementRow* row = m_state->engineWindow.DisplayData().GetRow(static_cast<uint16_t>(rowKey));
    if (!row)
        return 0;
    CGL& gl = *glp;
    const bool caretRow = m_state->DL().CurrentRow() == row->Key();
    const int32_t selected = caretRow ? m_state->engineWindow.GetRowTab() : -1;
    const bool tabMove = m_state->engineWindow.TabMoveMode();
    const Point32 mouse = m_state->parentView ? m_state->parentView->GetLastMousePoint() : Point32{};
    const int32_t top = rect->top;
    const int32_t bottom = std::max(rect->bottom - kTabLineDrop, m_state->engineWindow.LowestLinePosition());
    int32_t drawn = 0;
    for (int32_t i = 0; i < row->GetNumberOfTabs(); ++i) {
        const int32_t x = Add(m_state->canvasRect.left, Trunc(row->GetTabXPos(i) * m_state->engineWindow.ScaleX()));
        if (x < m_state->canvasRect.left || x >= m_state->canvasRect.right)
            continue;
        const bool magenta = selected >= 0 && (i == selected || (tabMove && i > selected));
        const bool underMouse = caretRow && mouse.x >= x - kTabHalfWidth && mouse.x <= x + kTabHalfWidth
                                && mouse.y >= top - kTabHeight && mouse.y <= top;
        if (magenta)
            gl.Color4f(1.0f, 0.0f, 1.0f, 1.0f);
        else if (underMouse)
            gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        else
            gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
        gl.Enable(GL_LINE_STIPPLE, nullptr);
        gl.LineStipple(1, kTabStipple);
        gl.Begin(GL_LINES);
        Vertex(gl, x, top);
        Vertex(gl, x, bottom);
        gl.End();
        gl.Disable(GL_LINE_STIPPLE, nullptr);
        gl.Begin(GL_TRIANGLES);
        Vertex(gl, x - kTabHalfWidth, top);
        Vertex(gl, x, top - kTabHeight);
        Vertex(gl, x + kTabHalfWidth, top);
        gl.End();
        ++drawn;
    }
    return drawn;
}
