#include "effects/image/ImageEffectDrawing.h"

#include "platform/gl/GLHeaders.h"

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
    std::array<GLfloat, effects::kCurlGridSide * effects::kCurlGridSide * 3> points{};
    size_t n = 0;
    for (const auto& row : grid) {
        for (const effects::CurlPoint& point : row) {
            points[n++] = static_cast<GLfloat>(point.x);
            points[n++] = static_cast<GLfloat>(point.y);
            points[n++] = static_cast<GLfloat>(point.z);
        }
    }
    // u along a row, v down the rows: G(0, 0) has (0, 0), G(7, 7) (S, T).
    const std::array<GLfloat, 8> corners = {0.0f, 0.0f, static_cast<GLfloat>(texS), 0.0f,
                                            0.0f, static_cast<GLfloat>(texT), static_cast<GLfloat>(texS),
                                            static_cast<GLfloat>(texT)};
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, effects::kCurlGridSide, 0.0f, 1.0f, 3 * effects::kCurlGridSide,
            effects::kCurlGridSide, points.data());
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, corners.data());
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(steps, 0.0f, 1.0f, steps, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, steps, 0, steps);
    glPopAttrib();
}

} // namespace orvia::image
