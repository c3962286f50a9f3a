#include "effects/cuts/CutPageTurn.h"

#include "effects/PageCurlGeometry.h"
#include "effects/cuts/CutPageTurnParams.h"
#include "platform/egl/GLHeaders.h"

#include <array>

namespace orvia {

namespace {

constexpr GLint kMeshSteps = 24;
constexpr int32_t kLiftCount = 8;

} // namespace

void CCutPageTurn::Draw(int32_t frame, int32_t field)
{
    const auto& params = static_cast<const CCutPageTurnParams&>(Params());
    const double p = GetProgress(frame, field);
    const double width = GetExtentWidth();
    const double height = GetExtentHeight();
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!BindPicture())
        return;
    // The cut's directions are the curl's lifts in the same order.
    const bool known = params.m_nDirection >= 0 && params.m_nDirection < kLiftCount;
    const effects::CurlGrid grid =
        known ? effects::CurlPage(static_cast<effects::PageLift>(params.m_nDirection), p, width, height, 1.0)
              : effects::RestPage(width, height);
    std::array<GLfloat, effects::kCurlGridSide * effects::kCurlGridSide * 3> points{};
    size_t n = 0;
    for (const auto& row : grid) {
        for (const effects::CurlPoint& point : row) {
            points[n++] = static_cast<GLfloat>(point.x);
            points[n++] = static_cast<GLfloat>(point.y);
            points[n++] = static_cast<GLfloat>(point.z);
        }
    }
    // u along a row (left to right), v from row to row (top to bottom); the
    // texture's corners follow: (0, 1) top left, (1, 0) bottom right.
    const GLfloat corners[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    PushPictureFrame();
    glColor4d(1.0, 1.0, 1.0, params.m_bFade ? 1.0 - p : 1.0);
    glPushAttrib(GL_ENABLE_BIT);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, effects::kCurlGridSide, 0.0f, 1.0f, 3 * effects::kCurlGridSide,
            effects::kCurlGridSide, points.data());
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, corners);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(kMeshSteps, 0.0f, 1.0f, kMeshSteps, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, kMeshSteps, 0, kMeshSteps);
    glPopAttrib();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_AUTO_NORMAL);
    UnbindPicture();
    PopPictureFrame();
}

} // namespace orvia
