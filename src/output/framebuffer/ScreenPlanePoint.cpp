#include "output/framebuffer/ScreenPlanePoint.h"

#include "scene/graph/SceneGraph.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"

#include <cmath>

namespace orvia {

namespace {

constexpr int kScreenPlaneMatrixSize = 16;

} // namespace

bool ScreenPointOnPlane(const CSceneGraph& scene, int32_t frame, double ndcX, double ndcY, double z, double* x,
                        double* y)
{
    const auto* camera = dynamic_cast<const ICameraRole*>(scene.GetCamera());
    double projection[kScreenPlaneMatrixSize];
    double view[kScreenPlaneMatrixSize];
    if (!camera || !camera->GetViewAt(frame, projection, view)) {
        return false;
    }
    // Column-major: m[row + 4 * column] = sum over k of p[row + 4k] * v[k + 4 * column].
    double m[kScreenPlaneMatrixSize] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) {
                m[row + 4 * column] += projection[row + 4 * k] * view[k + 4 * column];
            }
        }
    }
    // (m0 - n m3) x + (m4 - n m7) y = -((m8 - n m11) z + (m12 - n m15)), and the same for y.
    const double a = m[0] - ndcX * m[3];
    const double b = m[4] - ndcX * m[7];
    const double c = -((m[8] - ndcX * m[11]) * z + (m[12] - ndcX * m[15]));
    const double d = m[1] - ndcY * m[3];
    const double e = m[5] - ndcY * m[7];
    const double f = -((m[9] - ndcY * m[11]) * z + (m[13] - ndcY * m[15]));
    const double determinant = a * e - b * d;
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return false;
    }
    const double worldX = (c * e - b * f) / determinant;
    const double worldY = (a * f - c * d) / determinant;
    const double w = m[3] * worldX + m[7] * worldY + m[11] * z + m[15];
    if (!std::isfinite(worldX) || !std::isfinite(worldY) || !(w > 0.0)) {
        return false;
    }
    *x = worldX;
    *y = worldY;
    return true;
}

} // namespace orvia
