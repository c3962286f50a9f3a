#include "models3d/cameras_lights/FrustumPlanes.h"

#include <cmath>

namespace orvia {

void FrustumPlanes::Normalize(float plane[4])
{
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length == 0.0f || length == 1.0f) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        plane[i] /= length;
    }
}

float FrustumPlanes::Distance(const float plane[4], const float point[3])
{
    return plane[0] * point[0] + plane[1] * point[1] + plane[2] * point[2] + plane[3];
}

FrustumPlanes::Planes FrustumPlanes::Extract(const float projection[16], const float modelView[16])
{
    float m[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += projection[4 * k + row] * modelView[4 * column + k];
            }
            m[4 * column + row] = sum;
        }
    }
    const auto element = [&m](int row, int column) { return m[4 * column + row]; };
    // (row of M added to or taken from row 3) per plane, in the stored order.
    struct Recipe
    {
        int row;
        float sign;
    };
    static constexpr Recipe kRecipes[6] = {{0, 1.0f}, {0, -1.0f}, {1, -1.0f}, {1, 1.0f}, {2, -1.0f}, {2, 1.0f}};
    Planes planes{};
    for (int p = 0; p < 6; ++p) {
        float* plane = planes.data() + 4 * p;
        for (int column = 0; column < 4; ++column) {
            plane[column] = element(3, column) + kRecipes[p].sign * element(kRecipes[p].row, column);
        }
        Normalize(plane);
    }
    return planes;
}

int FrustumPlanes::ClassifyBox(const Planes& planes, const float box[6], const float model[16], bool countEvery)
{
    float corners[8][3];
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2], box[(corner & 4) ? 5 : 4]};
        for (int axis = 0; axis < 3; ++axis) {
            corners[corner][axis] =
                model[axis] * p[0] + model[4 + axis] * p[1] + model[8 + axis] * p[2] + model[12 + axis];
        }
    }
    bool allInFront = true;
    for (int p = 0; p < 6; ++p) {
        const float* plane = planes.data() + 4 * p;
        int inFront = 0;
        for (const auto& corner : corners) {
            if (Distance(plane, corner) > 0.0f) {
                ++inFront;
            }
        }
        if (inFront == 0) {
            return kOutside;
        }
        allInFront = allInFront && inFront == 8;
    }
    return !countEvery || allInFront ? kInside : kCrossing;
}

} // namespace orvia
