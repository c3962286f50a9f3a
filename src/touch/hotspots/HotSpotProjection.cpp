#include "touch/hotspots/HotSpotProjection.h"

#include "gl/CS.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"

#include <QRect>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace orvia::touch {

namespace {

constexpr int32_t kExtentsCorners = 8;

QMatrix4x4 MatrixOf(const double* columnMajor)
{
    QMatrix4x4 matrix;
    float* data = matrix.data();
    for (int i = 0; i < 16; ++i)
        data[i] = static_cast<float>(columnMajor[i]);
    return matrix;
}

QMatrix4x4 MatrixOf(const float* columnMajor)
{
    QMatrix4x4 matrix;
    std::copy(columnMajor, columnMajor + 16, matrix.data());
    return matrix;
}

CFrameBuffer* OutputOf(const CNode& node)
{
    const CSceneGraph* scene = node.GetScene();
    return scene ? dynamic_cast<CFrameBuffer*>(scene->GetFrameBuffer()) : nullptr;
}

std::optional<QPointF> BoundsOf(const CNode& node)
{
    CFrameBuffer* output = OutputOf(node);
    if (!output)
        return std::nullopt;
    const CViewAngle& angle = output->GetViewAngle(static_cast<int32_t>(output->GetCurrentViewAngle()));
    std::array<int32_t, 4> viewport{};
    angle.GetViewport(viewport.data());
    return VisibleBounds(MatrixOf(angle.GetModelView().data()), MatrixOf(angle.GetProjection().data()), viewport);
}

// The node's position at a frame of its active transformation, with a key
// at scene frame -1 (before the transformation starts) standing for it.
QPointF PositionAt(CNode& node, int32_t relativeFrame)
{
    CAnimationState state;
    node.EvaluateAnimationState(relativeFrame, 0, &state, nullptr, false);
    double x = state.GetAttribute(attr::XPosition, false);
    double y = state.GetAttribute(attr::YPosition, false);
    if (const CTransformation* active = node.GetActiveTransformation()) {
        const int32_t before = -1 - active->GetStart();
        KeyFrame key;
        if (active->GetKeyData(attr::XPosition, before, key))
            x = key.value;
        if (active->GetKeyData(attr::YPosition, before, key))
            y = key.value;
    }
    return {x, y};
}

} // namespace

std::optional<QPointF> VisibleBounds(const QMatrix4x4& modelView, const QMatrix4x4& projection,
                                     const std::array<int32_t, 4>& viewport)
{
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return std::nullopt;
    const QRect rect(viewport[0], viewport[1], viewport[2], viewport[3]);
    const QVector3D corner = QVector3D(static_cast<float>(viewport[2]), static_cast<float>(viewport[3]),
                                       static_cast<float>(kBoundsDepth))
                                 .unproject(modelView, projection, rect);
    if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()) || corner.x() == 0.0f || corner.y() == 0.0f)
        return std::nullopt;
    return QPointF(corner.x(), corner.y());
}

std::array<float, 4> ProjectExtentsBox(const std::array<float, 6>& box, const QMatrix4x4& modelView,
                                       const QMatrix4x4& projection, const std::array<int32_t, 4>& viewport)
{
    const auto width = static_cast<float>(std::max(viewport[2], 1));
    const auto height = static_cast<float>(std::max(viewport[3], 1));
    const std::array<float, 4> whole{static_cast<float>(viewport[0]) / width, 1.0f,
                                     static_cast<float>(viewport[1]) / height, 1.0f};
    // The near distance of a perspective projection. The eye looks down -z:
    // a corner whose eye-space z reaches the near distance lies behind the
    // camera by at least that much.
    const float p22 = projection(2, 2);
    const float p23 = projection(2, 3);
    const float nearDistance = std::abs(p22 - 1.0f) > 1e-6f ? p23 / (p22 - 1.0f) : 0.0f;
    const QRect rect(viewport[0], viewport[1], viewport[2], viewport[3]);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int32_t corner = 0; corner < kExtentsCorners; ++corner) {
        const QVector3D point(box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], box[(corner & 4) ? 5 : 4]);
        const QVector3D eye = modelView.map(point);
        if (eye.z() >= nearDistance)
            return whole;
        const QVector3D window = point.project(modelView, projection, rect);
        const float wx = window.x() / width;
        const float wy = window.y() / height;
        if (corner == 0) {
            x1 = x2 = wx;
            y1 = y2 = wy;
        } else {
            x1 = std::min(x1, wx);
            x2 = std::max(x2, wx);
            y1 = std::min(y1, wy);
            y2 = std::max(y2, wy);
        }
    }
    return {x1, x2, y1, y2};
}

std::optional<QPointF> NodeReferenceOffset(CNode& node)
{
    const std::optional<QPointF> bounds = BoundsOf(node);
    if (!bounds)
        return std::nullopt;
    const QPointF at = PositionAt(node, 0);
    return QPointF((at.x() + bounds->x()) / (2.0 * bounds->x()), (at.y() + bounds->y()) / (2.0 * bounds->y()));
}

QPointF NodeMotion(CNode& node, int32_t frame)
{
    const std::optional<QPointF> bounds = BoundsOf(node);
    const CTransformation* active = node.GetActiveTransformation();
    if (!bounds || !active)
        return {};
    const QPointF start = PositionAt(node, 0);
    CAnimationState state;
    node.EvaluateAnimationState(frame - active->GetStart(), 0, &state, nullptr, false);
    const double x = state.GetAttribute(attr::XPosition, false);
    const double y = state.GetAttribute(attr::YPosition, false);
    return {(x - start.x()) / (2.0 * bounds->x()), (y - start.y()) / (2.0 * bounds->y())};
}

bool NodeExtents(CNode& node, int32_t frame, std::array<float, 4>* extents)
{
    CPrimitive* primitive = node.GetPrimitive();
    CSceneGraph* scene = node.GetScene();
    CFrameBuffer* output = OutputOf(node);
    if (!primitive || !scene || !output)
        return false;
    // The model-view as the primitive is drawn, kept from now on.
    if (!primitive->GetStoreMatrix())
        primitive->SetStoreMatrix(true, false);
    const auto* camera = dynamic_cast<const ICameraRole*>(scene->GetCamera());
    double projection[16];
    double view[16];
    if (!camera || !camera->GetViewAt(frame, projection, view))
        return false;
    const CViewAngle& angle = output->GetViewAngle(static_cast<int32_t>(output->GetCurrentViewAngle()));
    std::array<int32_t, 4> viewport{};
    angle.GetViewport(viewport.data());
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    *extents = ProjectExtentsBox(primitive->GetExtents(), MatrixOf(primitive->GetStoredMatrix()),
                                 MatrixOf(projection), viewport);
    return true;
}

bool NodeOutputSize(CNode& node, int32_t* width, int32_t* height)
{
    const CSceneGraph* scene = node.GetScene();
    const ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    if (!output)
        return false;
    int32_t viewport[4] = {};
    if (output->GetViewAngleViewport(viewport) && viewport[2] > 0 && viewport[3] > 0) {
        *width = viewport[2];
        *height = viewport[3];
        return true;
    }
    CS standard;
    if (!output->GetCanvasStandard(*scene, &standard) || standard.width <= 0 || standard.height <= 0)
        return false;
    *width = standard.width;
    *height = standard.height;
    return true;
}

} // namespace orvia::touch
