#include "effects/image/EvaluatedPatch.h"

#include "platform/egl/GLHeaders.h"

namespace orvia::image {

void DrawEvaluatedPatch(const Vec3f* net, int32_t side, const std::array<Vec2f, 4>& corners, int32_t cells)
{
    static_assert(sizeof(Vec3f) == 3 * sizeof(GLfloat), "a net point is three floats");
    static_assert(sizeof(Vec2f) == 2 * sizeof(GLfloat), "a texture corner is two floats");
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT | GL_POLYGON_BIT);
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_AUTO_NORMAL);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, side, 0.0f, 1.0f, 3 * side, side, &net[0].x);
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, &corners[0].s);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(cells, 0.0f, 1.0f, cells, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, cells, 0, cells);
    glPopAttrib();
}

} // namespace orvia::image
