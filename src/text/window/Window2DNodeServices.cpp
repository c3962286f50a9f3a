// CWindow2D: what the window asks of its node and view while it plays and
// while it is edited. The computations live in CWindowNodeServices and
// CRowMarkers; the window passes its own values: its type-on progress and the
// output's frame, its last play counter, its projection of points through the
// current GL, its view scales and rectangles. Also the switch to the scene
// camera, which lays the window out again and measures its text scale.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/WindowNodeServices.h"
#include "text/engine2d/editing/RowMarkers.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowHost.h"
#include "text/ports/TextWindowView.h"
#include "text/window/TextBlock.h"
#include "text/window/ViewAngleScope.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The depth of the flat text plane when the camera text scale is measured.
constexpr float kFlatTextDepth = -0.8f;

// The canvas width at the text depth, flat and under the scene camera, last
// measured by any window (process-wide: every window shares the views).
std::atomic<float> g_flatCanvasWidth{0.0f};
std::atomic<float> g_cameraCanvasWidth{0.0f};

orvia::ITextLayoutView* LayoutViewOf(const CPrimitive& primitive)
{
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    return host ? host->LayoutView(primitive) : nullptr;
}

// The Z position of the node at the frame and field; at the transformation's
// start frame when the node has no state there; 0 without either.
double NodeDepth(CNode* node, int32_t frame, int32_t field)
{
    if (!node)
        return 0.0;
    CAnimationState* state = node->GetAnimationState(frame, field);
    if (!state)
        state = node->GetAnimationState(node->GetStartFrame(), 0);
    return state ? state->GetAttribute(orvia::attr::ZPosition, true) : 0.0;
}

} // namespace

// How far the type-on unit of the block (its sequence key) has faded in
// at the output's display frame (see CWindowNodeServices::GetTypeOnReveal).
float CWindow2D::GetTypeOnReveal(const CTextBlock* block, const orvia::ISceneOutput* frameBuffer) const
{
    CWindowNodeServices::TypeOnInputs in;
    in.hasRecord = block != nullptr;
    in.kind = m_state->kind;
    in.fadeOption = m_state->typeOnOption1;
    in.typeOnTotal = m_state->typeOnTotal.load();
    in.typeOnPos = m_state->typeOnPos.load();
    in.unitNumber = block ? block->m_nSequenceKey : 0;
    in.hasFrameBuffer = frameBuffer != nullptr;
    if (frameBuffer) {
        in.rendersFields = frameBuffer->UsesFields();
        in.currentField = frameBuffer->GetCurrentField();
        in.displayFrame = frameBuffer->GetDisplayFrame();
    }
    CWindowNodeServices::ReadNode(GetOwnerNode(), in);
    return CWindowNodeServices::GetTypeOnReveal(in);
}

// Resets the last play counter; true when the node stops at its centre
// pause, else whether a pending pause of the node was released.
bool CWindow2D::IsStoppedAtPause()
{
    return CWindowNodeServices::IsStoppedAtPause(GetOwnerNode(), m_state->lastPlayCounter);
}

// Projects an object point to window pixels (y down) and depth, or back,
// through the current GL's matrices and viewport; false for a null
// pointer, without a GL, or when the projection fails.
bool CWindow2D::ProjectPoint(int32_t flags, double* objX, double* objY, double* objZ, double* winX, double* winY,
                             double* winZ)
{
    if (!objX || !objY || !objZ || !winX || !winY || !winZ)
        return false;
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return false;

    // The height that turns GL's bottom-up window y into top-down pixels: the
    // client height of the canvas view (its viewport applied), else the GL
    // viewport's.
    orvia::ITextLayoutView* view = m_state->advancedTextFX.load() ? nullptr : LayoutViewOf(*this);
    double clientWidth = 0.0;
    double clientHeight = 0.0;
    if (view) {
        view->ApplyCanvasViewport(*gl);
        view->GetClientSize(&clientWidth, &clientHeight);
    }
    int32_t viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    int32_t maxViewport[2] = {0, 0};
    gl->GetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // A viewport of the largest size is an off-screen target: the view's scale gives its size.
    if ((maxViewport[0] > 0 && viewport[2] == maxViewport[0]) || (maxViewport[1] > 0 && viewport[3] == maxViewport[1])) {
        viewport[2] = static_cast<int32_t>(std::lround(viewport[2] * static_cast<double>(m_state->viewScale2X)));
        viewport[3] = static_cast<int32_t>(std::lround(viewport[3] * static_cast<double>(m_state->viewScale2Y)));
    }
    const double height = view && clientHeight > 0.0 ? clientHeight : viewport[3];

    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    gl->GetDoublev(GL_PROJECTION_MATRIX, projection);

    if (!(flags & kProjectToObject)) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        if (!gl->Project(*objX, *objY, *objZ, model, projection, viewport, &x, &y, &z))
            return false;
        *winX = x;
        *winY = (height - y) - 1.0;
        *winZ = z;
        return true;
    }

    double depth = *winZ;
    if (!(flags & kProjectGivenDepth)) {
        // The depth of the window's plane: the node's Z at the window's frame.
        const double planeZ = NodeDepth(GetOwnerNode(), GetCurrentFrame(), GetCurrentField());
        double x = 0.0;
        double y = 0.0;
        if (!gl->Project(0.0, 0.0, planeZ, model, projection, viewport, &x, &y, &depth))
            return false;
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!gl->UnProject(*winX, (height - *winY) - 1.0, depth, model, projection, viewport, &x, &y, &z))
        return false;
    *objX = x;
    *objY = y;
    *objZ = z;
    return true;
}

// Moves the node's position keys so that each keeps its window position
// one point two units deeper (through ProjectPoint on the current GL);
// returns the keys changed (0 without a node or a GL).
int32_t CWindow2D::ConvertPositionKeysForCamera()
{
    CNode* node = GetOwnerNode();
    if (!node || !GL(kGLSelectCurrent))
        return 0;
    using Point3 = CWindowNodeServices::Point3;
    constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();
    CWindowNodeServices::Projection projection;
    projection.project = [this](const Point3& object) {
        Point3 in = object;
        Point3 window{kFailed, kFailed, kFailed};
        if (!ProjectPoint(0, &in[0], &in[1], &in[2], &window[0], &window[1], &window[2]))
            return Point3{kFailed, kFailed, kFailed};
        return window;
    };
    projection.unproject = [this](const Point3& window) {
        Point3 in = window;
        Point3 object{kFailed, kFailed, kFailed};
        if (!ProjectPoint(kProjectToObject | kProjectGivenDepth, &object[0], &object[1], &object[2], &in[0], &in[1],
                          &in[2]))
            return Point3{kFailed, kFailed, kFailed};
        return object;
    };
    return CWindowNodeServices::ConvertPositionKeysForCamera(*node, projection);
}

// Measures the width of the canvas rectangle at the text depth, flat and
// under the scene camera, and sets the text scale to their ratio.
void CWindow2D::Data::UpdateCameraTextScale()
{
    CGL* gl = GL(kGLSelectCurrent);
    orvia::ITextLayoutView* view = LayoutViewOf(owner);
    if (!gl || !view || !view->HasViewAngle() || !owner.GetSceneGraph())
        return;
    const bool camera = useSceneCamera;
    gl->MatrixMode(GL_PROJECTION);
    gl->PushMatrix();
    gl->LoadIdentity();
    view->LoadCameraProjection(*gl);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    float depth = kFlatTextDepth;
    if (camera) {
        depth = static_cast<float>(NodeDepth(owner.GetOwnerNode(), owner.GetCurrentFrame(), owner.GetCurrentField()));
    } else {
        gl->LoadIdentity();
    }
    gl->Translatef(0.0f, 0.0f, depth);

    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t viewport[4] = {0, 0, 0, 0};
    gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    double wx = 0.0;
    double wy = 0.0;
    double wz = 0.0;
    double left[3] = {0.0, 0.0, 0.0};
    double right[3] = {0.0, 0.0, 0.0};
    const double bottom = viewport[3] - canvasRect.bottom - 1.0;
    const bool measured = gl->Project(0.0, 0.0, 0.0, model, projection, viewport, &wx, &wy, &wz)
        && gl->UnProject(canvasRect.left, bottom, wz, model, projection, viewport, &left[0], &left[1], &left[2])
        && gl->UnProject(canvasRect.right, bottom, wz, model, projection, viewport, &right[0], &right[1], &right[2]);
    gl->PopMatrix();
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    if (!measured)
        return;

    const double width = std::fabs(right[0] - left[0]);
    if (!std::isfinite(width) || width <= 0.0)
        return;
    (camera ? g_cameraCanvasWidth : g_flatCanvasWidth).store(static_cast<float>(width));
    const float flat = g_flatCanvasWidth.load();
    const float cameraWidth = g_cameraCanvasWidth.load();
    // Until both are measured the scale stays as it is.
    if (flat > 0.0f && cameraWidth > 0.0f)
        textScale = flat / cameraWidth;
}

// The glyph pages' filter from a packed texture-filter word: nearest when
// its minification samples the nearest texel (with or without mipmaps),
// else linear (the pages have no mipmaps).
void CWindow2D::Data::SetGlyphTextureFilter(uint32_t packedFilter)
{
    // The glyph pages have no mipmaps: a mipmap filter counts as its texel filter.
    const uint32_t minification = CTexFilter(packedFilter).GetFilter(0);
    const bool nearest = minification == GL_NEAREST || minification == GL_NEAREST_MIPMAP_NEAREST
        || minification == GL_NEAREST_MIPMAP_LINEAR;
    engineWindow.DisplayData().FontCache().TextureFilter(nearest ? 0 : 1);
}

// Switches between the window's own flat camera and the scene's camera
//: on a change the window is laid out again at
// its node's start frame and its camera text scale measured; when on, the
// glyph textures are filtered with mipmaps.
void CWindow2D::SetUseSceneCamera(bool on)
{
    const bool changed = on != m_state->useSceneCamera;
    if (changed) {
        // Refresh the window's rectangles for its node's first frame on the
        // view's context, leaving the matrices and clip planes as they were.
        orvia::ViewAngleScope scope(m_state->parentView);
        CGL* gl = GL(kGLSelectCurrent);
        CNode* node = GetOwnerNode();
        if (gl && node) {
            const int32_t start = node->GetStartFrame();
            if (CAnimationState* state = node->GetAnimationState(start, 0)) {
                gl->PushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT);
                gl->MatrixMode(GL_MODELVIEW);
                gl->PushMatrix();
                float offset[2];
                ComputeLayout(offset, state, start, true, true);
                gl->MatrixMode(GL_MODELVIEW);
                gl->PopMatrix();
                gl->PopAttrib();
            }
        }
        m_state->UpdateCameraTextScale();
    }
    m_state->useSceneCamera = on;
    if (changed)
        m_state->UpdateCameraTextScale();
    if (on) {
        // Text seen through the camera is scaled down: filter it with mipmaps.
        CTexFilter filter(static_cast<uint32_t>(GetIntProperty(false)));
        if (!filter.IsMipmap(0)) {
            filter.SetFilter(GL_LINEAR_MIPMAP_LINEAR, 0);
            filter.SetAnisotropy(2.0f, 0);
        }
        m_state->SetGlyphTextureFilter(filter.GetPacked());
    }
}

// The editing decorations of a row (rectangle in the engine window's
// client pixels) with the view's scales and highlight flag; returns the
// triangle under the mouse (CRowMarkers::Hit).
int32_t CWindow2D::DrawRowMarkers(const CMyElementRow& row, const Rect32& rect, Point32 mouse, CGL* gl)
{
    CRowMarkers::Settings settings;
    settings.useSceneCamera = m_state->useSceneCamera;
    settings.highlightLeft = m_state->parentView && m_state->parentView->IsMarkerHighlightOn();
    settings.inverseScaleX = m_state->engineWindow.InverseScaleX();
    settings.inverseScaleY = m_state->engineWindow.InverseScaleY();
    settings.window = {0, 0, m_state->windowRect.Width(), m_state->windowRect.Height()};
    if (!gl)
        return CRowMarkers::HitTest(row, rect, mouse, settings);
    return CRowMarkers::Draw(row, rect, mouse, settings, *gl);
}
