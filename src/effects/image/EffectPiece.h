#pragma once

// CEffectPiece: one rectangular piece of a picture cut into a grid (the
// Detonate, Crumble, Assemble and Flipboard kinds): its current corners
// V0 top left, V1 bottom left, V2 bottom right, V3 top right, the corners at
// rest, the texture coordinates and normals of the corners, the current and
// rest centre, and what each kind keeps per piece: spin rates about x, y and
// z, a velocity, a time (Crumble: its lag; Assemble: its speed factor;
// Flipboard: the step its turn starts) and a rate (Assemble: its alpha
// rate).

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::image {

struct Vec3f
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct Point2f
{
    double x = 0.0, y = 0.0;
};
struct Vec2f
{
    float s = 0.0f, t = 0.0f;
};

class CEffectPiece
{
public:
    static constexpr int32_t kAxisX = 0;
    static constexpr int32_t kAxisY = 1;
    static constexpr int32_t kAxisZ = 2;

    // Turns the current corners by `angle` radians about the x, y or z axis
    // through the origin, and the normals with them (the four stay equal).
    // Any other axis does nothing.
    void Rotate(double angle, int32_t axis);
    void Translate(double dx, double dy, double dz);
    // Back to rest: corners and centre at rest, normals (0, 0, nz).
    void ResetToRest(float nz = 1.0f);

    std::array<Vec3f, 4> v{};
    std::array<Vec3f, 4> rest{};
    std::array<Vec2f, 4> tex{};
    std::array<Vec3f, 4> normal{};
    Vec3f centre{};
    Vec3f restCentre{};
    double spin[3] = {0.0, 0.0, 0.0};
    double velocity[3] = {0.0, 0.0, 0.0};
    double time = 0.0;
    float rate = 0.0f;
};

// The pieces of a picture of `width` x `height` (texture extent texS x
// texT) cut into rows x columns, row-major from the top-left piece, at rest
// with normals (0, 0, 1).
std::vector<CEffectPiece> GridPieces(int32_t rows, int32_t columns, double width, double height, double texS,
                                     double texT);

} // namespace orvia::image
