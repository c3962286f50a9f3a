#include "effects/image/EffectPiece.h"

#include <cmath>

namespace orvia::image {

namespace {

void Turn(float* a, float* b, double c, double s)
{
    // a' = a cos - b sin, b' = b cos + a sin
    const double a0 = *a;
    const double b0 = *b;
    *a = static_cast<float>(a0 * c - b0 * s);
    *b = static_cast<float>(b0 * c + a0 * s);
}

void TurnAbout(Vec3f* p, double c, double s, int32_t axis)
{
    if (axis == CEffectPiece::kAxisX)
        Turn(&p->y, &p->z, c, s);
    else if (axis == CEffectPiece::kAxisY)
        Turn(&p->z, &p->x, c, s); // x' = x cos + z sin, z' = z cos - x sin
    else
        Turn(&p->x, &p->y, c, s);
}

} // namespace

void CEffectPiece::Rotate(double angle, int32_t axis)
{
    if (axis != kAxisX && axis != kAxisY && axis != kAxisZ)
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vec3f& corner : v)
        TurnAbout(&corner, c, s, axis);
    TurnAbout(&normal[0], c, s, axis);
    for (size_t k = 1; k < normal.size(); ++k)
        normal[k] = normal[0];
}

void CEffectPiece::Translate(double dx, double dy, double dz)
{
    for (Vec3f& corner : v) {
        corner.x = static_cast<float>(corner.x + dx);
        corner.y = static_cast<float>(corner.y + dy);
        corner.z = static_cast<float>(corner.z + dz);
    }
}

void CEffectPiece::ResetToRest(float nz)
{
    v = rest;
    for (Vec3f& n : normal)
        n = Vec3f{0.0f, 0.0f, nz};
    centre = restCentre;
}

std::vector<CEffectPiece> GridPieces(int32_t rows, int32_t columns, double width, double height, double texS,
                                     double texT)
{
    std::vector<CEffectPiece> pieces;
    if (rows <= 0 || columns <= 0)
        return pieces;
    pieces.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    const double dx = width / columns;
    const double dy = height / rows;
    const double ds = texS / columns;
    const double dt = texT / rows;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            CEffectPiece& piece = pieces[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
            const auto xL = static_cast<float>(c * dx - width / 2.0);
            const auto xR = static_cast<float>((c + 1) * dx - width / 2.0);
            const auto yT = static_cast<float>(height / 2.0 - r * dy);
            const auto yB = static_cast<float>(height / 2.0 - (r + 1) * dy);
            piece.rest = {Vec3f{xL, yT, 0.0f}, Vec3f{xL, yB, 0.0f}, Vec3f{xR, yB, 0.0f}, Vec3f{xR, yT, 0.0f}};
            piece.tex = {Vec2f{static_cast<float>(c * ds), static_cast<float>(r * dt)},
                         Vec2f{static_cast<float>(c * ds), static_cast<float>((r + 1) * dt)},
                         Vec2f{static_cast<float>((c + 1) * ds), static_cast<float>((r + 1) * dt)},
                         Vec2f{static_cast<float>((c + 1) * ds), static_cast<float>(r * dt)}};
            piece.restCentre = Vec3f{static_cast<float>(xL + dx / 2.0), static_cast<float>(yT - dy / 2.0), 0.0f};
            piece.ResetToRest();
        }
    }
    return pieces;
}

} // namespace orvia::image
