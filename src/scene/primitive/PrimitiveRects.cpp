#include "scene/primitive/PrimitiveRects.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <cmath>

namespace {

using Matrix4 = std::array<double, 16>; // column-major, as GL keeps it

Matrix4 MultiplyRects(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

// The inverse by Gauss-Jordan elimination with partial pivoting; false for
// a singular matrix.
bool InvertRects(const Matrix4& m, Matrix4* inverse)
{
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = m[column * 4 + row];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int pivot = 0; pivot < 4; ++pivot) {
        int best = pivot;
        for (int row = pivot + 1; row < 4; ++row) {
            if (std::fabs(work[row][pivot]) > std::fabs(work[best][pivot])) {
                best = row;
            }
        }
        if (!(std::fabs(work[best][pivot]) > 1e-300)) {
            return false;
        }
        std::swap(work[pivot], work[best]);
        const double scale = work[pivot][pivot];
        for (double& value : work[pivot]) {
            value /= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row != pivot) {
                const double factor = work[row][pivot];
                for (int column = 0; column < 8; ++column) {
                    work[row][column] -= factor * work[pivot][column];
                }
            }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            (*inverse)[column * 4 + row] = work[row][column + 4];
        }
    }
    return true;
}

struct RectMatrices
{
    Matrix4 modelView{};
    Matrix4 projection{};
    int32_t viewport[4] = {};
};

bool FetchRectMatrices(const CPrimitive& primitive, const CAnimationState* state, RectMatrices* matrices)
{
    CSceneGraph* scene = primitive.GetSceneGraph();
    if (!scene) {
        return false;
    }
    const int32_t frame = state ? state->GetFrame() : primitive.GetCurrentFrame();
    const int32_t field = state ? state->GetField() : primitive.GetCurrentField();
    return scene->GetViewMatrices(matrices->modelView.data(), matrices->projection.data(), matrices->viewport, frame,
                                  field);
}

bool ProjectRectPoint(const RectMatrices& m, double x, double y, double z, double window[3])
{
    const Matrix4 combined = MultiplyRects(m.projection, m.modelView);
    double clip[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = combined[row] * x + combined[4 + row] * y + combined[8 + row] * z + combined[12 + row];
    }
    if (clip[3] == 0.0 || !std::isfinite(clip[3])) {
        return false;
    }
    window[0] = m.viewport[0] + (clip[0] / clip[3] + 1.0) * m.viewport[2] / 2.0;
    window[1] = m.viewport[1] + (clip[1] / clip[3] + 1.0) * m.viewport[3] / 2.0;
    window[2] = (clip[2] / clip[3] + 1.0) / 2.0;
    return std::isfinite(window[0]) && std::isfinite(window[1]) && std::isfinite(window[2]);
}

bool UnprojectRectPoint(const RectMatrices& m, const Matrix4& inverse, double x, double y, double depth,
                        double world[3])
{
    if (m.viewport[2] == 0 || m.viewport[3] == 0) {
        return false;
    }
    const double ndc[4] = {(x - m.viewport[0]) * 2.0 / m.viewport[2] - 1.0,
                           (y - m.viewport[1]) * 2.0 / m.viewport[3] - 1.0, depth * 2.0 - 1.0, 1.0};
    double out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = inverse[row] * ndc[0] + inverse[4 + row] * ndc[1] + inverse[8 + row] * ndc[2]
                 + inverse[12 + row] * ndc[3];
    }
    if (out[3] == 0.0) {
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        world[axis] = out[axis] / out[3];
    }
    return std::isfinite(world[0]) && std::isfinite(world[1]) && std::isfinite(world[2]);
}

} // namespace

namespace orvia {

void PointInBox(const float box[6], float* x, float* y, float* z)
{
    float* const coordinates[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!coordinates[axis]) {
            continue;
        }
        const float low = box[2 * axis];
        const float high = box[2 * axis + 1];
        *coordinates[axis] = (low + high) / 2.0f + *coordinates[axis] * (high - low);
    }
}

bool ScreenRectToWorld(const CPrimitive& primitive, SceneRect* rect, bool alreadyWorld, const CAnimationState* state)
{
    RectMatrices m;
    if (!rect || !FetchRectMatrices(primitive, state, &m)) {
        return false;
    }
    rect->y0 = m.viewport[3] - rect->y0;
    rect->y1 = m.viewport[3] - rect->y1;
    if (alreadyWorld) {
        return true;
    }
    const CAnimationState* own = state;
    if (!own) {
        CNode* node = primitive.GetOwnerNode();
        own = node ? node->GetAnimationState(primitive.GetCurrentFrame(), primitive.GetCurrentField()) : nullptr;
    }
    const double z = own ? own->GetAttribute(attr::ZPosition, true) : kDefaultRectDepth;
    double window[3];
    Matrix4 inverse{};
    if (!ProjectRectPoint(m, 0.0, 0.0, z, window) || !InvertRects(MultiplyRects(m.projection, m.modelView), &inverse)) {
        return false;
    }
    double first[3];
    double second[3];
    if (!UnprojectRectPoint(m, inverse, rect->x0, rect->y0, window[2], first)
        || !UnprojectRectPoint(m, inverse, rect->x1, rect->y1, window[2], second)) {
        return false;
    }
    rect->x0 = first[0];
    rect->y0 = first[1];
    rect->x1 = second[0];
    rect->y1 = second[1];
    rect->z0 = window[2];
    rect->z1 = window[2];
    return true;
}

bool WorldRectToScreen(const CPrimitive& primitive, SceneRect* rect, const CAnimationState* state)
{
    RectMatrices m;
    if (!rect || !FetchRectMatrices(primitive, state, &m)) {
        return false;
    }
    double first[3];
    double second[3];
    if (!ProjectRectPoint(m, rect->x0, rect->y0, rect->z0, first)
        || !ProjectRectPoint(m, rect->x1, rect->y1, rect->z0, second)) {
        return false;
    }
    rect->x0 = first[0];
    rect->x1 = second[0];
    rect->y0 = m.viewport[3] - first[1];
    rect->y1 = m.viewport[3] - second[1];
    rect->z0 = first[2];
    rect->z1 = second[2];
    return true;
}

} // namespace orvia
