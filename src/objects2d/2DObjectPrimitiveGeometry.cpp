// Where a 2D image stands on the screen: its size, its projected corners, its extents
// as the scene's background raster sees it, the move of its node so that it
// fills a given part of the viewport, and the preview drawn into a dialog.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/ports/PreviewWindow.h"
#include "objects2d/ports/SceneBackground.h"
#include "objects2d/ScalePixels.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneOutput.h"

#include <cmath>
#include <cstring>

namespace attr = orvia::attr;

namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The point (x, y, z, 1) through a column-major matrix, divided by w.
std::array<double, 2> TransformPoint(const float m[16], const std::array<float, 3>& p)
{
    const double x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
    const double y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
    const double w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
    if (w == 0.0)
        return {x, y};
    return {x / w, y / w};
}

// The window rectangle (0, 0) .. (width, height) unprojected at the depth of
// the point (0, 0, -2) in front of the camera: (x0, y0, x1, y1).
bool UnprojectAtImageDepth(CGL* gl, const double* camera, const double* projection, const int32_t* viewport,
                           double width, double height, std::array<double, 4>* out)
{
    double wx = 0.0, wy = 0.0, wz = 0.0, z = 0.0;
    return gl->Project(0.0, 0.0, -2.0, camera, projection, viewport, &wx, &wy, &wz) &&
           gl->UnProject(0.0, 0.0, wz, camera, projection, viewport, &(*out)[0], &(*out)[1], &z) &&
           gl->UnProject(width, height, wz, camera, projection, viewport, &(*out)[2], &(*out)[3], &z);
}

// Sets a key of the attribute to `value` at the frame.
void KeyValueAt(CNode& node, int32_t attribute, int32_t frame, double value)
{
    node.SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
}

// Moves every key of the attribute by `delta`; without keys, keys the moved
// value at the frame.
void ShiftKeys(CNode& node, int32_t attribute, int32_t frame, double current, double delta)
{
    CTransformation* transformation = node.GetActiveTransformation();
    CKeyTrack* track = transformation ? transformation->GetKeyTrack(attribute) : nullptr;
    if (!track || track->GetKeyCount() == 0) {
        KeyValueAt(node, attribute, frame, current + delta);
        return;
    }
    const CKeyTrack::KeyMap keys = track->GetKeys();
    for (auto [time, key] : keys) {
        key.value += delta;
        track->SetKey(time, key);
    }
}

} // namespace

orvia::ICameraRole* C2DObjectPrimitive::GetSceneCamera() const
{
    const CSceneGraph* scene = GetSceneGraph();
    return scene ? dynamic_cast<orvia::ICameraRole*>(scene->GetCamera()) : nullptr;
}

void C2DObjectPrimitive::GetCameraEyeMatrix(CGL* gl, double matrix[16]) const
{
    std::memcpy(matrix, kIdentity, sizeof kIdentity);
    orvia::ICameraRole* camera = GetSceneCamera();
    if (!camera)
        return;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    camera->ApplyEyeOffset(gl);
    gl->GetDoublev(GL_MODELVIEW_MATRIX, matrix);
    gl->PopMatrix();
}

// ---------------------------------------------------------------------------
// Screen corners

bool C2DObjectPrimitive::GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4],
                                           bool contextCurrent, const double* projection, const int32_t* viewport)
{
    (void)contextCurrent;
    CNode* node = GetOwnerNode();
    if (!node || !x || !y || !z)
        return false;
    CAnimationState* state = node->GetAnimationState(frame, field, false);
    orvia::ISceneOutput* output = GetFrameBuffer();
    double view[16];
    if (!state || !output || !output->GetViewAngleMatrix(view))
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    if (m_bRebuild)
        EnableTexture();
    // The caller saves and restores the modelview matrix.
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadMatrixd(view);
    Transform(state, frame, field, true, true, true, true);
    double model[16];
    std::memcpy(model, view, sizeof model);
    gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    const double w = GetDisplayWidth();
    const double h = m_dQuadHeight;
    const double corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    bool all = true;
    for (int i = 0; i < 4; ++i)
        all = gl->Project(corners[i][0], corners[i][1], 0.0, model, projection, viewport, &x[i], &y[i], &z[i]) &&
              all;
    return all;
}

// ---------------------------------------------------------------------------
// Extents in the background raster

int32_t C2DObjectPrimitive::GetProjectedExtents(float extents[6])
{
    CSceneGraph* scene = GetSceneGraph();
    orvia::SceneBackgroundRecord background;
    orvia::ICameraRole* camera = GetSceneCamera();
    CGL* gl = GL(ContextTypeCurrent);
    if (!extents || !scene || !camera || !gl || !orvia::FindSceneBackground(scene->GetDocument(), scene, &background))
        return 0;
    double eye[16];
    double projection[16];
    camera->GetEyeOffsetMatrix(eye);
    if (!camera->GetProjectionMatrix(projection))
        return 0;
    const int32_t viewport[4] = {0, 0, static_cast<int32_t>(std::lround(background.width * background.PixelRatio())),
                                 background.height};
    const double width = m_nOrigWidth - (m_bPixelAlign ? 2.0 : 0.0);
    std::array<double, 4> corners{};
    if (!UnprojectAtImageDepth(gl, eye, projection, viewport, width, m_nOrigHeight, &corners))
        return 0;
    const double w = corners[2] - corners[0];
    const double h = corners[3] - corners[1];
    const double aspect = GetPixelAspect();
    extents[0] = static_cast<float>(-w * aspect / 2.0);
    extents[1] = static_cast<float>(w * aspect / 2.0);
    extents[2] = static_cast<float>(-h / 2.0);
    extents[3] = static_cast<float>(h / 2.0);
    extents[4] = 0.005f;
    extents[5] = 0.005f;
    return 1;
}

// ---------------------------------------------------------------------------
// Placing the node

void C2DObjectPrimitive::LoadCameraAndImage(CGL* gl, orvia::ICameraRole* camera, CAnimationState* state,
                                            int32_t frame, bool scale, double cameraMatrix[16], float model[16])
{
    gl->LoadIdentity();
    if (camera)
        camera->ApplyEyeOffset(gl);
    if (cameraMatrix) {
        std::memcpy(cameraMatrix, kIdentity, sizeof kIdentity);
        gl->GetDoublev(GL_MODELVIEW_MATRIX, cameraMatrix);
    }
    Transform(state, frame, 0, true, scale, true, true);
    for (int i = 0; i < 16; ++i)
        model[i] = static_cast<float>(kIdentity[i]);
    gl->GetFloatv(GL_MODELVIEW_MATRIX, model);
}

bool C2DObjectPrimitive::SetSizeAndPositionNDC(double x, double y, double width, double height)
{
    CGL* gl = GL(ContextTypeCurrent);
    CNode* node = GetOwnerNode();
    if (!gl || !node)
        return false;
    int mode = 0;
    gl->GetIntegerv(GL_RENDER_MODE, &mode);
    if (static_cast<unsigned>(mode) == GL_SELECT)
        return false;
    const int32_t frame = GetCurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    if (!state)
        return false;
    orvia::ICameraRole* camera = GetSceneCamera();
    double cameraMatrix[16];
    float model[16];
    int32_t viewport[4] = {};
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    // The unscaled quad: the scale keys are worked out from it.
    LoadCameraAndImage(gl, camera, state, frame, false, cameraMatrix, model);
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    gl->PopMatrix();
    // Read after the eye offset: applying it brings the camera's field of
    // view (and so its projection) up to date.
    double projection[16];
    std::memcpy(projection, kIdentity, sizeof kIdentity);
    if (!camera || !camera->GetProjectionMatrix(projection))
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);

    const auto bottomLeft = TransformPoint(model, m_Corners[1]);
    const auto bottomRight = TransformPoint(model, m_Corners[2]);
    const auto topRight = TransformPoint(model, m_Corners[3]);
    const double w0 = bottomRight[0] - bottomLeft[0];
    const double h0 = topRight[1] - bottomRight[1];
    std::array<double, 4> window{};
    // A quad without size cannot be scaled to anything: keying an infinite
    // scale would wreck the node.
    if (w0 == 0.0 || h0 == 0.0 || !std::isfinite(w0) || !std::isfinite(h0) ||
        !UnprojectAtImageDepth(gl, cameraMatrix, projection, viewport, viewport[2], viewport[3], &window))
        return false;
    const double W = window[2] - window[0];
    const double H = window[3] - window[1];
    const double left = window[0] + W * x;
    const double top = window[3] - H * y;
    // The image's own extra scale multiplies the node's when it is drawn.
    const double extraX = m_dScaleX != 0.0 ? m_dScaleX : 1.0;
    const double extraY = m_dScaleY != 0.0 ? m_dScaleY : 1.0;
    KeyValueAt(*node, attr::XScale, frame, W * width / (w0 * extraX));
    KeyValueAt(*node, attr::YScale, frame, H * height / (h0 * extraY));

    // Where the top-left corner lands now, at the same position keys (the
    // state is taken again: the new keys may have dropped the cached one).
    state = node->GetAnimationState(frame, 0, false);
    if (!state)
        return false;
    gl->PushMatrix();
    // The corner as drawn, under the new scale, so that the quad's top-left
    // corner (not that of the unscaled quad) lands on the target.
    LoadCameraAndImage(gl, camera, state, frame, true, nullptr, model);
    gl->PopMatrix();
    const auto topLeft = TransformPoint(model, m_Corners[0]);
    const double currentX = state->GetAttribute(attr::XPosition, true);
    const double currentY = state->GetAttribute(attr::YPosition, true);
    ShiftKeys(*node, attr::XPosition, frame, currentX, left - topLeft[0]);
    ShiftKeys(*node, attr::YPosition, frame, currentY, top - topLeft[1]);
    node->InvalidateStateCaches();
    return true;
}

// ---------------------------------------------------------------------------
// Preview

bool C2DObjectPrimitive::BuildPreview(int32_t width, int32_t height, bool rowsInPlace)
{
    const int32_t bpp = m_nBytesPerPixel;
    const size_t bytes = PixelBlock::ByteCount(width, height, bpp);
    if (bytes == 0 || !m_pPixels || !m_pPixels->pBits || (bpp != 3 && bpp != 4))
        return false;
    std::unique_ptr<uint8_t[]> preview(new (std::nothrow) uint8_t[bytes]);
    if (!preview)
        return false;
    const int32_t texW = m_pPixels->nTexWidth;
    const int32_t texH = m_pPixels->nTexHeight;
    if (!orvia::ScalePixels(preview.get(), width, height, width * bpp, m_pPixels->pBits, texW, texH, texW * bpp,
                            bpp))
        return false;
    if (!rowsInPlace) {
        const size_t row = static_cast<size_t>(width) * bpp;
        for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(preview.get() + top * row, preview.get() + (top + 1) * row, preview.get() + bottom * row);
    }
    m_pPreview = std::move(preview);
    m_previewSize = {width, height};
    return true;
}

void C2DObjectPrimitive::DrawPreview(orvia::IPreviewWindow* window, bool rowsInPlace)
{
    if (!window || !m_pPixels || !m_pPixels->pBits)
        return;
    const int32_t width = window->GetClientWidth();
    const int32_t height = window->GetClientHeight();
    if (width < 1 || height < 1)
        return;
    // A preview cached for another client size would be read past its end.
    if (!m_pPreview || m_previewSize != std::array<int32_t, 2>{width, height})
        if (!BuildPreview(width, height, rowsInPlace))
            return;
    CGL* gl = window->BeginGL();
    if (!gl)
        return;
    if (m_nBytesPerPixel == 4) {
        const uint32_t face = window->GetFaceColour();
        gl->ClearColor(static_cast<float>(face & 0xFF) / 255.0f, static_cast<float>((face >> 8) & 0xFF) / 255.0f,
                       static_cast<float>((face >> 16) & 0xFF) / 255.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl->Viewport(0, 0, width, height);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, width - 1.0, 0.0, height - 1.0, -1.0, 1.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    const unsigned format = m_nBytesPerPixel == 4 ? (m_bRGBOrder ? GL_RGBA : GL_BGRA) : (m_bRGBOrder ? GL_RGB : GL_BGR);
    gl->RasterPos2f(0.0f, 0.0f);
    gl->DrawPixels(width, height, format, GL_UNSIGNED_BYTE, m_pPreview.get());
    gl->Flush();
    window->EndGL();
}

void C2DObjectPrimitive::GetTwoValues(double* first, double* second)
{
    if (first)
        *first = m_nWidth;
    if (second)
        *second = m_nHeight;
}
