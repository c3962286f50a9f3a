#include "models3d/cameras_lights/QuadricShapes.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

#include <cmath>

namespace orvia {

namespace {

constexpr float kPi = 3.14159265358979f;

float SliceAngle(int slice, int slices)
{
    return 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
}

} // namespace

void QuadricShapes::FilledSphere(CGL& gl, float radius, int slices, int stacks)
{
    if (slices < 2 || stacks < 1) {
        return;
    }
    for (int i = 0; i < stacks; ++i) {
        const float a0 = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        const float a1 = kPi * static_cast<float>(i + 1) / static_cast<float>(stacks);
        gl.Begin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j) {
            const float b = SliceAngle(j, slices);
            for (const float a : {a0, a1}) {
                const float n[3] = {std::sin(a) * std::sin(b), std::sin(a) * std::cos(b), std::cos(a)};
                gl.Normal3fv(n);
                gl.Vertex3f(radius * n[0], radius * n[1], radius * n[2]);
            }
        }
        gl.End();
    }
}

void QuadricShapes::LineCylinder(CGL& gl, float baseRadius, float topRadius, float height, int slices, int stacks)
{
    if (slices < 2 || stacks < 1) {
        return;
    }
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        const float radius = baseRadius + (topRadius - baseRadius) * t;
        gl.Begin(GL_LINE_LOOP);
        for (int j = 0; j < slices; ++j) {
            const float b = SliceAngle(j, slices);
            gl.Vertex3f(radius * std::sin(b), radius * std::cos(b), height * t);
        }
        gl.End();
    }
    gl.Begin(GL_LINES);
    for (int j = 0; j < slices; ++j) {
        const float b = SliceAngle(j, slices);
        gl.Vertex3f(baseRadius * std::sin(b), baseRadius * std::cos(b), 0.0f);
        gl.Vertex3f(topRadius * std::sin(b), topRadius * std::cos(b), height);
    }
    gl.End();
}

} // namespace orvia
