// CWindow2D: the editing frame that the canvas view draws over the selected
// text window: a blue outline with eight resize handles, a caption bar
// coloured by the selection mode, the baseline markers of the template
// fields and the engine's own caret and selection. Every part is drawn under
// a GL pick name, so that the view's picking finds what the mouse is over:
//   300 .. 307  the handles, anticlockwise from the bottom-left corner
//               (corners even, edges odd);
//   308         the caption bar;
//   309         the whole window area;
//   310 + n     the markers of template field n;
//   node id + 3000  the window itself and the field lines.
// The 13 hit regions of the sizing frame are built here as well.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/threads/UiThread.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/TextWindowView.h"
#include "text/window/GDIScroll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace e2d = orvia::engine2d;

namespace {

// The window's own pick name is its node id plus this.
constexpr int32_t kWindowPickOffset = 3000;
// The handle pick names, from the bottom-left corner anticlockwise.
constexpr uint32_t kPickBottomLeft = 300;
constexpr uint32_t kPickBottom = 301;
constexpr uint32_t kPickBottomRight = 302;
constexpr uint32_t kPickRight = 303;
constexpr uint32_t kPickTopRight = 304;
constexpr uint32_t kPickTop = 305;
constexpr uint32_t kPickTopLeft = 306;
constexpr uint32_t kPickLeft = 307;
// Access levels from this one up cannot be edited in restricted editing.
constexpr int32_t kRestrictedAccessLevel = 3;
// The engine's unset coordinate.
constexpr int32_t kUnsetCoordinate = -99999999;
// The title of the advanced text effects dialog: while the window uses those
// effects, its field markers show only while that dialog is in front.
constexpr const char* kAdvancedTextFXTitle = "Advanced Text Effects";

bool InPbufferContext()
{
    return GL(ContextTypeCurrent) == GL(ContextTypePBuf);
}

int32_t Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(value), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

void Vertex(CGL& gl, int32_t x, int32_t y)
{
    gl.Vertex2i(x, y);
}

void Quad(CGL& gl, const e2d::Rect32& r, unsigned int mode)
{
    gl.Begin(mode);
    Vertex(gl, r.left, r.top);
    Vertex(gl, r.right, r.top);
    Vertex(gl, r.right, r.bottom);
    Vertex(gl, r.left, r.bottom);
    gl.End();
}

// Whether the point lies in the box (left and top edges in, right and bottom out).
bool PtInRect(const e2d::Rect32& r, e2d::Point32 p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// ---------------------------------------------------------------------------
// Handle regions

void CWindow2D::BuildHandleRegions()
{
    if (orvia::UiThread::IsInitialized() && !orvia::UiThread::IsUiThread())
        return;
    const int32_t L = m_state->canvasRect.left;
    const int32_t R = m_state->canvasRect.right;
    const int32_t Y0 = m_state->windowRect.top;
    const int32_t Y1 = Y0 + m_state->canvasRect.Height();
    auto square = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        return std::vector<Point32>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    m_state->handleRegions[0] = {{L - 3, Y0 + 15}, {L - 3, Y0 - 3}, {L + 15, Y0 - 3}, {L + 15, Y0 + 3}, {L + 3, Y0 + 3}, {L + 3, Y0 + 15}};
    m_state->handleRegions[1] = {{L + 15, Y0 - 3}, {R - 15, Y0 - 3}, {R - 15, Y0 + 3}, {L + 15, Y0 + 3}};
    m_state->handleRegions[2] = {{R - 15, Y0 - 3}, {R + 3, Y0 - 3}, {R + 3, Y0 + 15}, {R - 3, Y0 + 15}, {R - 3, Y0 + 3}, {R - 15, Y0 + 3}};
    m_state->handleRegions[3] = {{R - 3, Y0 + 15}, {R + 3, Y0 + 15}, {R + 3, Y1 - 15}, {R - 3, Y1 - 15}};
    m_state->handleRegions[4] = {{R - 3, Y1 - 15}, {R + 3, Y1 - 15}, {R + 3, Y1 + 3}, {R - 15, Y1 + 3}, {R - 15, Y1 - 3}, {R - 3, Y1 - 3}};
    m_state->handleRegions[5] = {{L + 15, Y1 - 3}, {R - 15, Y1 - 3}, {R - 15, Y1 + 3}, {L + 15, Y1 + 3}};
    m_state->handleRegions[6] = {{L - 3, Y1 - 15}, {L + 3, Y1 - 15}, {L + 3, Y1 - 3}, {L + 15, Y1 - 3}, {L + 15, Y1 + 3}, {L - 3, Y1 + 3}};
    m_state->handleRegions[7] = {{L - 3, Y0 + 15}, {L + 3, Y0 + 15}, {L + 3, Y1 - 15}, {L - 3, Y1 - 15}};
    m_state->handleRegions[8] = {{L, Y1}, {R, Y1}, {R, Y1 + 20}, {L, Y1 + 20}};
    m_state->handleRegions[9] = square(L + 3, Y0 + 3, L + 15, Y0 + 15);
    m_state->handleRegions[10] = square(R - 15, Y0 + 3, R - 3, Y0 + 15);
    m_state->handleRegions[11] = square(R - 15, Y1 - 15, R - 3, Y1 - 3);
    m_state->handleRegions[12] = square(L + 3, Y1 - 15, L + 15, Y1 - 3);
}

const std::vector<CWindow2D::Point32>& CWindow2D::GetHandleRegion(int32_t index) const
{
    static const std::vector<Point32> kNone;
    if (index < 0 || index >= static_cast<int32_t>(m_state->handleRegions.size()))
        return kNone;
    return m_state->handleRegions[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------
// The frame

// Clocks, timers and spline windows: false; others unless the program's
// restricted editing mode keeps the node (access level 3 and up) locked.
bool CWindow2D::CanEditFields() const
{
    if (IsClockWindow() || IsTimerWindow() || m_state->kind == kSpline)
        return false;
    if (m_state->parentView && m_state->parentView->IsRestrictedEditing())
        return m_state->parentView->GetNodeAccessLevel(*this) < kRestrictedAccessLevel;
    return true;
}

void CWindow2D::DrawEditingFrame(orvia::IOverlayPainter& painter, bool current)
{
    const Rect32& rect = GetCanvasRect();
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    painter.DrawFrame(rect.left, rect.top, rect.right, rect.bottom, current);
}

void CWindow2D::DrawLabel(orvia::IOverlayPainter& painter)
{
    const Rect32& rect = GetCanvasRect();
    const CNode* node = GetOwnerNode();
    if (!node || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Above the frame, or inside its top when the frame meets the canvas top.
    constexpr int32_t kWindow2DLabelGap = 3;
    constexpr int32_t kWindow2DLabelInside = 13;
    const int32_t baseline = rect.top >= kWindow2DLabelInside ? rect.top - kWindow2DLabelGap
                                                                : rect.top + kWindow2DLabelInside;
    painter.DrawLabel(rect.left + kWindow2DLabelGap, baseline, QString::fromStdString(node->GetName()));
}

// Called by the canvas view for the selected node while it draws: keeps
// the node's name and the selection mode, then draws the frame (not in
// the pbuffer context, nor under the scene camera with the scale changed).
void CWindow2D::SetEditFrame(const QString* nodeName, int32_t, int32_t selectMode)
{
    if (InPbufferContext())
        return;
    if (nodeName && *nodeName != m_state->name)
        m_state->name = *nodeName;
    m_state->selectMode = selectMode;
    if (m_state->useSceneCamera && !m_state->scaleUnchanged)
        return;
    DrawEditFrame();
}

// The frame, its eight handles, the caption bar, the template-field
// markers and the engine's caret and selection, with their pick names.
void CWindow2D::DrawEditFrame()
{
    CGL* glp = GL(ContextTypeCurrent);
    if (!glp)
        return;
    CGL& gl = *glp;
    gl.Disable(GL_LIGHTING, nullptr);
    if (InPbufferContext())
        return;
    if (!m_state->ShowsEditDecorations() || !m_state->parentView) {
        HideScrollBars();
        return;
    }
    const Rect32 client = m_state->parentView->GetClientRect();
    const CNode* node = GetOwnerNode();
    const uint32_t windowName = static_cast<uint32_t>((node ? node->GetId() : 0) + kWindowPickOffset);
    const bool screen = m_state->scaleUnchanged || !m_state->useSceneCamera;

    // Set-up: the view's pixels (y down), or the scene camera's text pixels.
    gl.PushName(windowName);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    if (screen) {
        gl.MatrixMode(GL_PROJECTION);
        gl.PushMatrix();
        gl.LoadIdentity();
        gl.Ortho(0.0, client.Width(), client.Height(), 0.0, -1.0, 1.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
    } else {
        gl.Disable(GL_TEXTURE_2D, nullptr);
        gl.Scalef(static_cast<float>(m_state->engineWindow.InverseScaleX()), static_cast<float>(m_state->engineWindow.InverseScaleY()), 1.0f);
        gl.Translatef(static_cast<float>(-m_state->canvasRect.left), static_cast<float>(-m_state->canvasRect.top), 0.0f);
    }

    // What is restored at the end (lighting stays off: it was switched off above).
    int polygonModes[2] = {GL_FILL, GL_FILL};
    gl.GetIntegerv(GL_POLYGON_MODE, polygonModes);
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.GetFloatv(GL_CURRENT_COLOR, colour);
    // The engine's scissor box sits one pixel lower than the layout's (none
    // for an old record that does not scale to the view). It is a copy: the
    // layout's box stays as laid out, however often the frame is drawn.
    std::array<int32_t, 4> scissor = m_state->scissor;
    scissor[1] += (m_state->loadedVersion < 9 && !m_state->scaleToView) ? 0 : 1;
    m_state->engineWindow.SetDIOWndRect(m_state->canvasRect);
    BuildHandleRegions();

    // The engine selects only while the view (or its frame) has the focus.
    m_state->engineWindow.SetSelectionMode(m_state->parentView->HasEditingFocus() ? m_state->selectMode : 0);

    gl.LineWidth(1.0f);
    const bool cull = gl.IsEnabled(GL_CULL_FACE) != 0;
    gl.Disable(GL_CULL_FACE, nullptr);
    if (!m_state->rotated || m_state->scaleUnchanged)
        UpdateScrollBarVisibility();
    else
        HideScrollBars();

    m_state->DrawFrameHandles(gl);
    m_state->DrawCaptionBar(gl, windowName);

    if (cull)
        gl.Enable(GL_CULL_FACE, nullptr);
    gl.Translatef(m_state->subPixelOffset[0], m_state->subPixelOffset[1], 0.0f);

    // Template fields.
    if (CanEditFields() && (!m_state->advancedTextFX.load() || m_state->parentView->IsForegroundWindowTitled(kAdvancedTextFXTitle))) {
        const int32_t fields = std::max(0, m_state->engineWindow.DisplayData().ElementList().GetNumberOfTextRegions() - 1);
        for (int32_t field = 0; field < fields; ++field) {
            Rect32 line;
            DrawFieldMarker(field, &line);
        }
        m_state->firstFieldPickName = fields + kFirstFieldPickName;
        m_state->fieldPickNameCount = 0;
        m_state->DrawFieldOutlines(gl);
    }

    // The engine's caret and selection.
    if (m_state->selectMode) {
        gl.Disable(GL_CULL_FACE, nullptr);
        std::copy(scissor.begin(), scissor.end(), m_state->engineWindow.m_anScissor);
        m_state->engineWindow.PelPaintGL(&gl);
        if (cull)
            gl.Enable(GL_CULL_FACE, nullptr);
    }

    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
    if (screen) {
        gl.MatrixMode(GL_PROJECTION);
        gl.PopMatrix();
        gl.MatrixMode(GL_MODELVIEW);
    } else {
        gl.Enable(GL_TEXTURE_2D, nullptr);
    }
    if (polygonModes[0] == GL_POINT || polygonModes[0] == GL_FILL)
        gl.PolygonMode(GL_FRONT, static_cast<unsigned int>(polygonModes[0]));
    if (polygonModes[1] == GL_POINT || polygonModes[1] == GL_FILL)
        gl.PolygonMode(GL_BACK, static_cast<unsigned int>(polygonModes[1]));
    gl.Color4fv(colour);
    gl.PopName();
}

void CWindow2D::Data::DrawFrameHandles(CGL& gl)
{
    const int32_t L = canvasRect.left;
    const int32_t T = canvasRect.top;
    const int32_t R = canvasRect.right;
    const int32_t B = canvasRect.bottom;
    const int32_t hx = Trunc(0.1 * windowRect.Width());
    const int32_t hy = Trunc(0.1 * windowRect.Height());
    // The top corners reach down no further than the canvas bottom.
    const int32_t topY = std::min(T + hy, B);

    gl.Color4f(0.0f, 0.0f, 1.0f, 1.0f);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    auto polyline = [&gl](uint32_t name, std::initializer_list<Point32> points) {
        gl.LoadName(name);
        gl.Begin(GL_LINE_STRIP);
        for (const Point32& p : points)
            Vertex(gl, p.x, p.y);
        gl.End();
    };
    polyline(kPickTopLeft, {{L, topY}, {L, T}, {L + hx, T}});
    polyline(kPickTopRight, {{R - hx, T}, {R, T}, {R, topY}});
    polyline(kPickBottomRight, {{R, B - hy}, {R, B}, {R - hx, B}});
    polyline(kPickBottomLeft, {{L + hx, B}, {L, B}, {L, B - hy}});
    polyline(kPickTop, {{L + hx, T}, {R - hx, T}});
    polyline(kPickRight, {{R, topY}, {R, B - hy}});
    polyline(kPickBottom, {{R - hx, B}, {L + hx, B}});
    polyline(kPickLeft, {{L, B - hy}, {L, topY}});

    // The whole area, invisible, for picking.
    const bool blend = gl.IsEnabled(GL_BLEND) != 0;
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND, nullptr);
    gl.Color4f(0.0f, 0.0f, 1.0f, 0.0f);
    gl.LoadName(kWindowAreaPickName);
    Quad(gl, canvasRect, GL_QUADS);
    gl.DepthMask(GL_TRUE);
    if (!blend)
        gl.Disable(GL_BLEND, nullptr);
}

void CWindow2D::Data::DrawCaptionBar(CGL& gl, uint32_t windowName)
{
    const int32_t height = parentView ? parentView->GetCaptionHeight() : 0;
    captionRect = {canvasRect.left, canvasRect.top - height, canvasRect.right, canvasRect.top};
    gl.Color4f(0.0f, 0.0f, 1.0f, 1.0f);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl.LoadName(windowName);
    Quad(gl, captionRect, GL_POLYGON);

    const Rect32 inner{captionRect.left + 1, captionRect.top + 1, captionRect.right - 1, captionRect.bottom - 1};
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.LoadName(kCaptionPickName);
    if (selectMode == 1 && rotated)
        gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
    else if (selectMode == 1 && scaleUnchanged)
        gl.Color4f(1.0f, 1.0f, 0.0f, 1.0f);
    else if (selectMode == 1)
        gl.Color4f(0.75f, 0.75f, 0.75f, 1.0f);
    else
        gl.Color4f(0.25f, 0.25f, 0.25f, 1.0f);
    Quad(gl, inner, GL_QUADS);
}

// The dotted baseline and markers of template field `field` (0-based);
// `out` gets the line (left, y, right, y) when it is drawn.
void CWindow2D::DrawFieldMarker(int32_t field, Rect32* out)
{
    CGL* glp = GL(ContextTypeCurrent);
    const CLegacyRowBased* rowBased = m_state->engineWindow.DisplayData().ElementList().GetTextRegionPtr(field + 1);
    const CLegacy2DElement* element = rowBased ? rowBased->Element() : nullptr;
    if (!glp || field < 0 || !element)
        return;
    CGL& gl = *glp;

    // The first row's baseline (the engine keeps it in client pixels, the
    // template's top included), in view pixels.
    const double zy = m_state->engineWindow.ScaleY();
    const double y0 = rowBased->GetBaselineY(0);
    const int32_t y = Trunc(Trunc(y0 * zy) - m_state->engineWindow.VScroll() * zy) + m_state->canvasRect.top;
    if (y < m_state->canvasRect.top || y > m_state->canvasRect.bottom)
        return;
    Rect32 line{m_state->canvasRect.left, y, m_state->canvasRect.right - (m_state->kind == kRoll ? kScrollBarThickness : 0), y};
    if (out)
        *out = line;

    const CNode* node = GetOwnerNode();
    const uint32_t windowName = static_cast<uint32_t>((node ? node->GetId() : 0) + kWindowPickOffset);
    if (m_state->templateLock == 0)
        gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    else
        gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
    gl.Enable(GL_LINE_STIPPLE, nullptr);
    gl.LineStipple(1, 0x4444);
    gl.LoadName(windowName);
    gl.Begin(GL_LINES);
    Vertex(gl, line.left, y);
    Vertex(gl, line.right, y);
    gl.End();
    gl.Disable(GL_LINE_STIPPLE, nullptr);

    // The justification tick.
    const Rect32 text = element->GetRect();
    int32_t tickX = kUnsetCoordinate;
    switch (rowBased->Justification()) {
    case e2d::kJustifyLeft:
        tickX = text.left + 5;
        break;
    case e2d::kJustifyRight:
        tickX = text.right - 5;
        break;
    case e2d::kJustifyCentre:
        tickX = Trunc((static_cast<double>(text.left) + text.right) / 2.0);
        break;
    default:
        break;
    }
    if (tickX != kUnsetCoordinate) {
        Point32 tick{tickX, 0};
        m_state->engineWindow.MyClientToScreen(tick);
        gl.Begin(GL_LINES);
        Vertex(gl, tick.x, y - 3);
        Vertex(gl, tick.x, y + 3);
        gl.End();
    }

    // The end triangles: magenta while pressed under the mouse, red for the
    // engine's current field, green for the others.
    const int32_t w = Trunc(10.0 * m_state->engineWindow.InverseScaleX());
    const int32_t h = Trunc(5.0 * m_state->engineWindow.InverseScaleY());
    auto toClient = [this](Point32 p) {
        m_state->engineWindow.MyScreenToClient(p);
        return Point32{p.x + m_state->canvasRect.left, p.y + m_state->canvasRect.top};
    };
    const Point32 leftEnd = toClient({line.left, y});
    const Point32 rightEnd = toClient({line.right, y});
    const Point32 mouse = toClient(m_state->parentView ? m_state->parentView->GetLastMousePoint() : Point32{});
    const bool over = PtInRect({leftEnd.x, leftEnd.y - h, leftEnd.x + w, leftEnd.y + h}, mouse)
                      || PtInRect({rightEnd.x - w, rightEnd.y - h, rightEnd.x, rightEnd.y + h}, mouse);
    const bool pressed = m_state->parentView && (m_state->parentView->GetMouseButtonFlags() & 1u) != 0;
    if (over && pressed)
        gl.Color4f(1.0f, 0.0f, 1.0f, 1.0f);
    else if (m_state->DL().ActiveTemplate() == rowBased)
        gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
    else
        gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);

    if (2 * int64_t{line.left} + 10 >= 0 || m_state->useSceneCamera) {
        gl.LoadName(static_cast<uint32_t>(kFirstFieldPickName + field));
        gl.Begin(GL_TRIANGLES);
        Vertex(gl, line.left, y + 5);
        Vertex(gl, line.left + 10, y);
        Vertex(gl, line.left, y - 5);
        gl.End();
    }
    if (line.right > 0 || m_state->useSceneCamera) {
        gl.Begin(GL_TRIANGLES);
        Vertex(gl, line.right - 11, y);
        Vertex(gl, line.right - 1, y + 5);
        Vertex(gl, line.right - 1, y - 5);
        gl.End();
    }

    // The tab stops along the field's line.
    DrawTabStops(field, &line);
}

// The outlines of the template elements the frame shows.
void CWindow2D::Data::DrawFieldOutlines(CGL& gl)
{
    CMyElementObj* current = DL().CurrentElement();
    // The outline of the element being edited, for its row baselines.
    Rect32 currentOutline{};
    for (const auto& owned : engineWindow.DisplayData().ElementList().Elements()) {
        CMyElementObj* element = owned.get();
        if (!element || element->Kind() != e2d::kElementRowBased || element->IsDeleted())
            continue;
        const bool selected = selectMode && element == current;
        if (rotated && !useSceneCamera && !selected)
            continue;
        Rect32 outline;
        const bool drawn = owner.DrawFieldOutline(element, &outline);
        if (selected && engineWindow.CaretEnabled())
            currentOutline = outline;
        if (!drawn || useSceneCamera || outline.left <= 0)
            continue;
        // The left side again, from the visible top to the visible bottom.
        gl.Begin(GL_LINES);
        Vertex(gl, outline.left, outline.top != 0 ? outline.top : canvasRect.top + 1);
        Vertex(gl, outline.left, outline.bottom != 0 ? outline.bottom : canvasRect.bottom - 1);
        gl.End();
    }
    // The baselines of the current template's rows get their pick names.
    if (current && current->Kind() == e2d::kElementRowBased && !current->IsDeleted())
        owner.PickRowBaselines(current, &currentOutline);
}

// The red outline of a template element inside the canvas rectangle;
// `rect` gets the element's view rectangle with the sides that lie on or
// outside the canvas set to 0. Under the scene camera: a black pick area
// and white inner sides. False when the element is not in view.
bool CWindow2D::DrawFieldOutline(CMyElementObj* element, Rect32* rect)
{
    CGL* glp = GL(ContextTypeCurrent);
    if (!glp || !element)
        return false;
    CGL& gl = *glp;
    gl.LineWidth(1.0f);
    Rect32 r;
    GetElementScreenRect(&r, element);
    if (rect)
        *rect = r;
    const Rect32& window = m_state->canvasRect;
    const bool overlaps = r.left < window.right && r.right > window.left && r.top < window.bottom
                          && r.bottom > window.top;
    if (!overlaps)
        return false;

    if (!m_state->useSceneCamera) {
        if (r.right <= 0 || r.bottom <= 0)
            return false;
        // Sides on or outside the window are not drawn (0); the others span
        // the element, or the window inset by a pixel where a side is cut.
        const Rect32 sides{r.left > window.left ? r.left : 0, r.top > window.top ? r.top : 0,
                           r.right < window.right ? r.right : 0, r.bottom < window.bottom ? r.bottom : 0};
        const int32_t x0 = sides.left != 0 ? sides.left : window.left + 1;
        const int32_t x1 = sides.right != 0 ? sides.right : window.right - 1;
        const int32_t y0 = sides.top != 0 ? sides.top : window.top + 1;
        const int32_t y1 = sides.bottom != 0 ? sides.bottom : window.bottom - 1;
        gl.Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl.Begin(GL_LINES);
        if (sides.left != 0) {
            Vertex(gl, sides.left, y0);
            Vertex(gl, sides.left, y1);
        }
        if (sides.top != 0) {
            Vertex(gl, x0, sides.top);
            Vertex(gl, x1, sides.top);
        }
        if (sides.right != 0) {
            Vertex(gl, sides.right, y0);
            Vertex(gl, sides.right, y1);
        }
        if (sides.bottom != 0) {
            Vertex(gl, x0, sides.bottom);
            Vertex(gl, x1, sides.bottom);
        }
        gl.End();
        if (rect)
            *rect = sides;
        return true;
    }

    // Under the scene camera: a black area to pick the field by, then its
    // sides in white (those on the window's edge a pixel inside).
    const Rect32 clipped{std::max(r.left, window.left), std::max(r.top, window.top), std::min(r.right, window.right),
                         std::min(r.bottom, window.bottom)};
    gl.LoadName(static_cast<uint32_t>(m_state->firstFieldPickName + m_state->fieldPickNameCount));
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Color4f(0.0f, 0.0f, 0.0f, 1.0f);
    Quad(gl, clipped, GL_QUADS);
    const int32_t x0 = clipped.left == window.left ? clipped.left + 1 : clipped.left;
    const int32_t x1 = clipped.right == window.right ? clipped.right - 1 : clipped.right;
    const int32_t y0 = clipped.top == window.top ? clipped.top + 1 : clipped.top;
    const int32_t y1 = clipped.bottom == window.bottom ? clipped.bottom - 1 : clipped.bottom;
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.Begin(GL_LINE_LOOP);
    Vertex(gl, x0, y0);
    Vertex(gl, x1, y0);
    Vertex(gl, x1, y1);
    Vertex(gl, x0, y1);
    gl.End();
    return true;
}
