#include "effects/image/ImageEffectDrawing.h"

#include "platform/egl/GLHeaders.h"

#include <array>

namespace orvia::image {

void DrawFlatPatch(const FlatPicture& p, int32_t cells)
{
    // Rows from the top: (left, top) (right, top), then the bottom row.
    const std::array<GLfloat, 12> points = {
        static_cast<GLfloat>(p.left),  static_cast<GLfloat>(p.top),    0.0f,
        static_cast<GLfloat>(p.right), static_cast<GLfloat>(p.top),    0.0f,
        static_cast<GLfloat>(p.left),  static_cast<GLfloat>(p.bottom), 0.0f,
        static_cast<GLfloat>(p.right), static_cast<GLfloat>(p.bottom), 0.0f,
    };
    const std::array<GLfloat, 8> texture = {
        static_cast<GLfloat>(p.sLeft), static_cast<GLfloat>(p.tTop),    static_cast<GLfloat>(p.sRight),
        static_cast<GLfloat>(p.tTop),  static_cast<GLfloat>(p.sLeft),   static_cast<GLfloat>(p.tBottom),
        static_cast<GLfloat>(p.sRight), static_cast<GLfloat>(p.tBottom),
    };
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_TEXTURE_2D);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 2, 0.0f, 1.0f, 6, 2, points.data());
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, texture.data());
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(cells, 0.0f, 1.0f, cells, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, cells, 0, cells);
    glPopAttrib();
}

void DrawCurledPage(const effects::CurlGrid& grid, double texS, double texT, int32_t steps)
{
    // u along a row, v down the rows: G(0, 0) has (0, 0), G(7, 7) (S, T).
    DrawCurledPage(grid, TurnArrangement{}, texS, texT, steps);
}

void DrawCurledPage(const effects::CurlGrid& grid, const TurnArrangement& arrangement, double texS, double texT,
                    int32_t steps)
{
    constexpr int32_t kSide = effects::kCurlGridSide;
    constexpr double kLast = kSide - 1;
    std::array<GLfloat, kSide * kSide * 3> points{};
    size_t n = 0;
    for (int32_t b = 0; b < kSide; ++b) {
        for (int32_t a = 0; a < kSide; ++a) {
            const ArrangedPoint at = ArrangedGridPoint(arrangement, a, b);
            const effects::CurlPoint& point = grid[static_cast<size_t>(at.j)][static_cast<size_t>(at.i)];
            points[n++] = static_cast<GLfloat>(point.x);
            points[n++] = static_cast<GLfloat>(point.y);
            points[n++] = static_cast<GLfloat>(point.z);
        }
    }
    // The corners (u, v) = (0, 0), (1, 0), (0, 1), (1, 1) keep their grid
    // corners' texture coordinates.
    std::array<GLfloat, 8> corners{};
    n = 0;
    for (int32_t b : {0, kSide - 1}) {
        for (int32_t a : {0, kSide - 1}) {
            const ArrangedPoint at = ArrangedGridPoint(arrangement, a, b);
            corners[n++] = static_cast<GLfloat>(at.i / kLast * texS);
            corners[n++] = static_cast<GLfloat>(at.j / kLast * texT);
        }
    }
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, kSide, 0.0f, 1.0f, 3 * kSide, kSide, points.data());
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, corners.data());
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(steps, 0.0f, 1.0f, steps, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, steps, 0, steps);
    glPopAttrib();
}

} // namespace orvia::image
