#include "automation/elements/ScreenProjection.h"

#include <cmath>

namespace orvia::automation {

namespace {

using ProjectionMatrix = std::array<double, 16>;

ProjectionMatrix MultiplyMatrices(const ProjectionMatrix& a, const ProjectionMatrix& b)
{
    ProjectionMatrix out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

void TransformPoint(const ProjectionMatrix& m, const double in[4], double out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// Gauss-Jordan elimination with partial pivoting.
bool InvertMatrix(const ProjectionMatrix& m, ProjectionMatrix* inverse)
{
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = m[column * 4 + row];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        }
        if (std::fabs(work[pivot][column]) < 1e-300)
            return false;
        if (pivot != column) {
            for (int k = 0; k < 8; ++k)
                std::swap(work[pivot][k], work[column][k]);
        }
        const double scale = 1.0 / work[column][column];
        for (int k = 0; k < 8; ++k)
            work[column][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = work[row][column];
            for (int k = 0; k < 8; ++k)
                work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            (*inverse)[column * 4 + row] = work[row][column + 4];
    }
    return true;
}

} // namespace

bool ScreenProjection::Project(const double scene[3], double window[3]) const
{
    const double point[4] = {scene[0], scene[1], scene[2], 1.0};
    double eye[4];
    double clip[4];
    TransformPoint(modelView, point, eye);
    TransformPoint(projection, eye, clip);
    if (clip[3] == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        clip[i] /= clip[3];
    window[0] = viewport[0] + (clip[0] * 0.5 + 0.5) * viewport[2];
    window[1] = viewport[1] + (clip[1] * 0.5 + 0.5) * viewport[3];
    window[2] = clip[2] * 0.5 + 0.5;
    return true;
}

bool ScreenProjection::Unproject(const double window[3], double scene[3]) const
{
    ProjectionMatrix inverse{};
    if (viewport[2] == 0 || viewport[3] == 0 || !InvertMatrix(MultiplyMatrices(projection, modelView), &inverse))
        return false;
    const double normalised[4] = {(window[0] - viewport[0]) / viewport[2] * 2.0 - 1.0,
                                  (window[1] - viewport[1]) / viewport[3] * 2.0 - 1.0, window[2] * 2.0 - 1.0, 1.0};
    double out[4];
    TransformPoint(inverse, normalised, out);
    if (out[3] == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        scene[i] = out[i] / out[3];
    return true;
}

} // namespace orvia::automation
