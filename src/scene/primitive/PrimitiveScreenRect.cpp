// CPrimitive's window rectangle: the extents' eight corners projected with
// the given (or current) matrices and viewport, rounded outward. The canvas
// view frames its selection with it.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The projection of the scene's reference node (its camera) when it keeps
// one of its own.
bool CameraProjection(const CSceneGraph* scene, double projection[16])
{
    const CNode* reference = scene ? scene->GetReferenceNode() : nullptr;
    const auto* camera = reference ? dynamic_cast<const orvia::ICameraRole*>(reference->GetPrimitive()) : nullptr;
    return camera && camera->GetProjectionMatrix(projection);
}

// A box that holds something: not empty and of some size on an axis.
bool HasSize(const std::array<float, 6>& box)
{
    if (CPrimitive::IsEmptyBox(box.data()))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(box[2 * axis]) || !std::isfinite(box[2 * axis + 1]))
            return false;
    }
    return box[0] != box[1] || box[2] != box[3] || box[4] != box[5];
}

// gluProject's mapping of a point to window coordinates (y upward); false
// when the point projects to no finite place (w of 0).
bool ProjectPoint(double x, double y, double z, const double modelView[16], const double projection[16],
                  const int32_t viewport[4], double* windowX, double* windowY, double* windowZ)
{
    // Column-major: eye = modelView * (x, y, z, 1), clip = projection * eye.
    double eye[4];
    for (int row = 0; row < 4; ++row)
        eye[row] = modelView[row] * x + modelView[4 + row] * y + modelView[8 + row] * z + modelView[12 + row];
    double clip[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                    projection[12 + row] * eye[3];
    }
    if (clip[3] == 0.0 || !std::isfinite(clip[3]))
        return false;
    const double nx = clip[0] / clip[3];
    const double ny = clip[1] / clip[3];
    const double nz = clip[2] / clip[3];
    *windowX = viewport[0] + (nx + 1.0) * viewport[2] / 2.0;
    *windowY = viewport[1] + (ny + 1.0) * viewport[3] / 2.0;
    *windowZ = (nz + 1.0) / 2.0;
    return std::isfinite(*windowX) && std::isfinite(*windowY);
}

} // namespace

// The window rectangle of the eight projected corners of the extents,
// rounded outward. Each matrix and the viewport not given comes from GL
// (the model-view from the matrix Transform stored, the projection from
// the scene's camera when it keeps one). False for a primitive without
// extents (an empty box, or one of no size on every axis), without a
// scene and not every matrix given, or when a corner cannot be projected.
bool CPrimitive::GetScreenRect(double* left, double* right, double* bottom, double* top, const int32_t* viewport,
                               const double* modelView, const double* projection)
{
    if (!HasSize(d->m_extents))
        return false;
    CSceneGraph* scene = GetSceneGraph();
    const bool allGiven = viewport && modelView && projection;
    if (!scene && !allGiven)
        return false;
    CGL* gl = allGiven ? nullptr : GL(ContextTypeCurrent);
    if (!allGiven && !gl)
        return false;

    double usedProjection[16];
    if (projection)
        std::copy(projection, projection + 16, usedProjection);
    else if (!CameraProjection(scene, usedProjection))
        gl->GetDoublev(GL_PROJECTION_MATRIX, usedProjection);

    int32_t usedViewport[4] = {0, 0, 0, 0};
    if (viewport)
        std::copy(viewport, viewport + 4, usedViewport);
    else
        gl->GetIntegerv(GL_VIEWPORT, usedViewport);

    double usedModelView[16];
    if (modelView) {
        std::copy(modelView, modelView + 16, usedModelView);
    } else {
        // The matrix Transform stored, read back through GL as doubles.
        gl->MatrixMode(GL_MODELVIEW);
        gl->PushMatrix();
        const float* stored = GetStoredMatrix();
        double matrix[16];
        std::copy(stored, stored + 16, matrix);
        gl->LoadMatrixd(matrix);
        gl->GetDoublev(GL_MODELVIEW_MATRIX, usedModelView);
        gl->PopMatrix();
    }

    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = d->m_extents[(corner & 1) ? 1 : 0];
        const double y = d->m_extents[(corner & 2) ? 3 : 2];
        const double z = d->m_extents[(corner & 4) ? 5 : 4];
        double wx = 0.0;
        double wy = 0.0;
        double wz = 0.0;
        if (!ProjectPoint(x, y, z, usedModelView, usedProjection, usedViewport, &wx, &wy, &wz))
            return false;
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    // Outward to whole pixels; a corner within rounding noise of a whole
    // pixel (the float extents through two matrices) stays on it.
    constexpr double kNoise = 1e-4;
    if (left)
        *left = std::floor(minX + kNoise);
    if (right)
        *right = std::ceil(maxX - kNoise);
    if (bottom)
        *bottom = std::floor(minY + kNoise);
    if (top)
        *top = std::ceil(maxY - kNoise);
    return true;
}
