// C3DTemplate: how many pixels of the output a world unit of the template's
// plane is worth, read from the scene's camera and the output's raster, and
// the size a glyph of a font takes in the scene from it.
//
// The template's plane is z = -2 in front of the camera. A point of it is
// projected as OpenGL would (the camera's view and projection, the output's
// viewport); the plane faces the camera, so that a world length on it maps
// to a fixed number of pixels. No GL context is needed: the camera gives its
// matrices, the output its raster.

#include "templates3d/template/Template3D.h"

#include "core/types/FontData.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneOutput.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/TemplateTextState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

using Matrix = std::array<double, 16>;   // column-major, element (r, c) at c * 4 + r

constexpr double kScreenScalePixels = 10.0;

struct CameraView
{
    Matrix modelView{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix projection{};
    std::array<int32_t, 4> viewport{0, 0, 0, 0};
};

std::array<double, 4> Times(const Matrix& m, const std::array<double, 4>& v)
{
    std::array<double, 4> out{0.0, 0.0, 0.0, 0.0};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            out[r] += m[c * 4 + r] * v[c];
    }
    return out;
}

// Window x and y (y upward) of a point, as gluProject gives them; false when
// the point projects to no finite place.
bool ProjectToWindow(const CameraView& view, double x, double y, double z, double* windowX, double* windowY)
{
    const std::array<double, 4> clip = Times(view.projection, Times(view.modelView, {x, y, z, 1.0}));
    if (clip[3] == 0.0 || !std::isfinite(clip[3]))
        return false;
    *windowX = view.viewport[0] + (clip[0] / clip[3] + 1.0) * view.viewport[2] / 2.0;
    *windowY = view.viewport[1] + (clip[1] / clip[3] + 1.0) * view.viewport[3] / 2.0;
    return std::isfinite(*windowX) && std::isfinite(*windowY);
}

// The scene camera's matrices and the output raster it draws into; false
// without a scene, a camera that keeps a projection, or a raster.
bool CameraViewOf(CSceneGraph* scene, const orvia::ISceneOutput* output, CameraView* view)
{
    auto* camera = scene ? dynamic_cast<orvia::ICameraRole*>(scene->GetCamera()) : nullptr;
    if (!camera || !camera->GetProjectionMatrix(view->projection.data()))
        return false;
    Matrix cameraView{};
    if (camera->GetViewMatrix(cameraView.data()))
        view->modelView = cameraView;
    if (!output)
        return false;
    if (!output->GetViewAngleViewport(view->viewport.data())) {
        CS raster;
        if (!output->GetCanvasStandard(*scene, &raster))
            return false;
        view->viewport = {0, 0, raster.width, raster.height};
    }
    return view->viewport[2] > 0 && view->viewport[3] > 0;
}

// The whole output raster as the viewport.
bool RasterViewport(CSceneGraph* scene, const orvia::ISceneOutput* output, CameraView* view)
{
    CS raster;
    if (!scene || !output || !output->GetCanvasStandard(*scene, &raster) || raster.width <= 0 || raster.height <= 0)
        return false;
    view->viewport = {0, 0, raster.width, raster.height};
    return true;
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    }
    return out;
}

// The pixels one world unit along X (along Y when `vertical`) covers on the
// template's plane; 0 when it does not project.
double PixelsPerWorldUnit(const CameraView& view, bool vertical)
{
    const double depth = C3DTemplateEditor::kDefaultDepth;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!ProjectToWindow(view, 0.0, 0.0, depth, &x0, &y0)
        || !ProjectToWindow(view, vertical ? 0.0 : 1.0, vertical ? 1.0 : 0.0, depth, &x1, &y1))
        return 0.0;
    return vertical ? y1 - y0 : x1 - x0;
}

} // namespace

int32_t C3DTemplate::MeasureViewScale()
{
    if (m_nViewportHeight != 0)
        return 0;
    CameraView view;
    if (!CameraViewOf(GetSceneGraph(), GetFrameBuffer(), &view))
        return 0;
    const double perUnit = PixelsPerWorldUnit(view, true);
    if (perUnit == 0.0)
        return 0;
    m_nViewportHeight = view.viewport[3];
    m_dViewWorldHeight = view.viewport[3] / perUnit;
    m_dWorldPerPixel = m_dViewWorldHeight / m_nViewportHeight;
    SizeUnsizedGlyphs();
    return 1;
}

void C3DTemplate::SizeUnsizedGlyphs()
{
    if (!m_text->unsizedGlyphs)
        return;
    m_text->unsizedGlyphs = false;
    // Those made here at one unit per em take their fonts' sizes now, so
    // that a template never mixes the two; the next layout places them.
    const CNode* owner = GetOwnerNode();
    if (!owner)
        return;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        if (character && character->CharacterObject().GetScaleValue(true) == 1.0)
            ApplyGlyphScale(*character);
    }
}

double C3DTemplate::GetScreenScale(bool vertical, bool pixelsToWorld) const
{
    CameraView view;
    if (!CameraViewOf(GetSceneGraph(), GetFrameBuffer(), &view))
        return 0.0;
    const double perUnit = PixelsPerWorldUnit(view, vertical);
    if (perUnit == 0.0)
        return 0.0;
    return pixelsToWorld ? kScreenScalePixels / perUnit : perUnit;
}

double C3DTemplate::GetGlyphScale(const CFontData* font) const
{
    if (!font)
        return 0.0;
    // The em in pixels at the size the metrics were made at (the cell less
    // its internal leading), brought to the font's height as the line
    // metrics are, so that glyphs and lines agree.
    const orvia::NewTextMetricA& metrics = *font->GetTextMetricsA();
    const double emPixels = static_cast<double>(metrics.tmHeight) - metrics.tmInternalLeading;
    return emPixels * GetFontMetricScale(*font) * m_dWorldPerPixel;
}

bool C3DTemplate::ApplyGlyphScale(CCharacterPrimitive& character) const
{
    const double scale = GetGlyphScale(character.GetFontData());
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    character.CharacterObject().SetScaleValue(scale, scale);
    return true;
}

bool C3DTemplate::GetTextBoxScreenRect(double* left, double* right, double* lowerY, double* upperY,
                                       bool nodeTransform, bool relativeToOrigin, int32_t frame, int32_t field,
                                       bool frameBufferViewport)
{
    CameraView view;
    if (!CameraViewOf(GetSceneGraph(), GetFrameBuffer(), &view))
        return false;
    if (frameBufferViewport && !RasterViewport(GetSceneGraph(), GetFrameBuffer(), &view))
        return false;
    if (frame < 0)
        frame = GetCurrentFrame();
    if (field < 0)
        field = GetCurrentField();
    if (nodeTransform)
        view.modelView = Product(view.modelView, NodeMatrixAt(frame, field));
    const double scaleW = GetSizeToFitScaleW() != 0.0 ? GetSizeToFitScaleW() : 1.0;
    const double scaleH = GetSizeToFitScaleH() != 0.0 ? GetSizeToFitScaleH() : 1.0;
    const std::array<double, 4>& box = m_editor.GetBox();   // left, right, top, bottom
    const double depth = C3DTemplateEditor::kDefaultDepth;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!ProjectToWindow(view, box[0] / scaleW, box[3] / scaleH, depth, &x0, &y0)
        || !ProjectToWindow(view, box[1] / scaleW, box[2] / scaleH, depth, &x1, &y1))
        return false;
    // Rows counted from the top of the viewport.
    const double height = view.viewport[3];
    double l = x0, r = x1, lower = height - y0, upper = height - y1;
    if (relativeToOrigin) {
        double ox = 0.0, oy = 0.0;
        if (!ProjectToWindow(view, 0.0, 0.0, depth, &ox, &oy))
            return false;
        l -= ox;
        r -= ox;
        lower -= height - oy;
        upper -= height - oy;
    }
    *left = l;
    *right = r;
    *lowerY = lower;
    *upperY = upper;
    return true;
}

bool C3DTemplate::HitsTextArea(int32_t x, int32_t y)
{
    CameraView view;
    if (!CameraViewOf(GetSceneGraph(), GetFrameBuffer(), &view))
        return false;
    view.modelView = Product(view.modelView, NodeMatrixAt(GetCurrentFrame(), GetCurrentField()));
    const double scaleW = GetSizeToFitScaleW() != 0.0 ? GetSizeToFitScaleW() : 1.0;
    const double scaleH = GetSizeToFitScaleH() != 0.0 ? GetSizeToFitScaleH() : 1.0;
    const std::array<double, 4>& box = m_editor.GetBox();   // left, right, top, bottom
    const double depth = C3DTemplateEditor::kDefaultDepth;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!ProjectToWindow(view, box[0] / scaleW, box[3] / scaleH, depth, &x0, &y0)
        || !ProjectToWindow(view, box[1] / scaleW, box[2] / scaleH, depth, &x1, &y1))
        return false;
    // The point counts from the view angle's lower left corner.
    const double px = view.viewport[0] + static_cast<double>(x);
    const double py = view.viewport[1] + static_cast<double>(y);
    return px >= std::min(x0, x1) && px <= std::max(x0, x1) && py >= std::min(y0, y1) && py <= std::max(y0, y1);
}

std::array<double, 16> C3DTemplate::NodeMatrixAt(int32_t frame, int32_t field)
{
    Matrix matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CGL* gl = GL(ContextTypeCurrent);
    CNode* node = GetOwnerNode();
    if (!gl || !node)
        return matrix;
    // The transformation is built on the GL model-view stack, as a draw
    // builds it: on a pushed identity, read back, the stack left as it was.
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    Transform(node->GetAnimationState(frame, field), frame, field, true, true, true, true);
    double read[16] = {};
    gl->GetDoublev(GL_MODELVIEW_MATRIX, read);
    gl->PopMatrix();
    // A context that answers nothing leaves zeros: the frame stays put.
    if (read[15] != 0.0)
        std::copy(std::begin(read), std::end(read), matrix.begin());
    return matrix;
}

bool C3DTemplate::GetTextBoxScreenSize(int32_t* width, int32_t* height, int32_t frame, int32_t field)
{
    double l = 0.0, r = 0.0, lower = 0.0, upper = 0.0;
    if (!GetTextBoxScreenRect(&l, &r, &lower, &upper, false, false, frame, field, false))
        return false;
    // Three pixels of room on every side.
    constexpr int32_t kScreenBoxMargin = 6;
    *width = static_cast<int32_t>(std::ceil(r - l)) + kScreenBoxMargin;
    *height = static_cast<int32_t>(std::ceil(lower - upper)) + kScreenBoxMargin;
    return true;
}

bool C3DTemplate::GetTextExtentsScreenRect(double* left, double* right, double* lowerY, double* upperY,
                                           bool relativeToOrigin, bool frameBufferViewport)
{
    CameraView view;
    if (!CameraViewOf(GetSceneGraph(), GetFrameBuffer(), &view))
        return false;
    if (frameBufferViewport && !RasterViewport(GetSceneGraph(), GetFrameBuffer(), &view))
        return false;
    view.modelView = Product(view.modelView, NodeMatrixAt(GetCurrentFrame(), GetCurrentField()));
    // The extents of the laid-out lines: left, right, bottom, top.
    const std::array<float, 6>& extents = GetExtents();
    const double depth = C3DTemplateEditor::kDefaultDepth;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!ProjectToWindow(view, extents[0], extents[2], depth, &x0, &y0)
        || !ProjectToWindow(view, extents[1], extents[3], depth, &x1, &y1))
        return false;
    const double height = view.viewport[3];
    double l = x0, r = x1, lower = height - y0, upper = height - y1;
    if (relativeToOrigin) {
        double ox = 0.0, oy = 0.0;
        if (!ProjectToWindow(view, 0.0, 0.0, depth, &ox, &oy))
            return false;
        l -= ox;
        r -= ox;
        lower -= height - oy;
        upper -= height - oy;
    }
    *left = l;
    *right = r;
    *lowerY = lower;
    *upperY = upper;
    return true;
}
