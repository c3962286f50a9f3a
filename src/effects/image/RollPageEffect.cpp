#include "effects/image/RollPageEffect.h"

#include "effects/image/ImageEffectDrawing.h"
#include "effects/image/RollPageParams.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <array>
#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kFlatCells = 10;
constexpr int32_t kRollMeshSteps = 40;
constexpr double kPi = 3.14159265358979323846;

// The roll: its control net evaluated (u around a ring, v from ring to
// ring) and moved into place, textured with the band of the picture it has
// taken up: `from` to `from` + the circumference around it, the whole
// picture across it.
void DrawRoll(const image::RollNet& net, const std::array<double, 2>& offset, bool horizontal, double from,
              double circumference, double texS, double texT)
{
    constexpr int32_t kSide = image::kRollNetSide;
    std::array<GLfloat, kSide * kSide * 3> points{};
    size_t n = 0;
    for (const auto& ring : net) {
        for (const image::RollPoint& point : ring) {
            points[n++] = static_cast<GLfloat>(point.x);
            points[n++] = static_cast<GLfloat>(point.y);
            points[n++] = static_cast<GLfloat>(point.z);
        }
    }
    // (u, v) = (0, 0), (1, 0), (0, 1), (1, 1): u around the roll, v along it
    // (Left and Right from the top row down, Top and Bottom from the right
    // column to the left).
    const GLfloat a0 = static_cast<GLfloat>(from);
    const GLfloat a1 = static_cast<GLfloat>(from + circumference);
    const std::array<GLfloat, 8> band =
        horizontal ? std::array<GLfloat, 8>{a0, 0.0f, a1, 0.0f, a0, static_cast<GLfloat>(texT), a1,
                                            static_cast<GLfloat>(texT)}
                   : std::array<GLfloat, 8>{static_cast<GLfloat>(texS), a0, static_cast<GLfloat>(texS), a1, 0.0f, a0,
                                            0.0f, a1};
    glPushMatrix();
    glTranslated(offset[0], offset[1], 0.0);
    glPushAttrib(GL_EVAL_BIT);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, kSide, 0.0f, 1.0f, 3 * kSide, kSide, points.data());
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.0f, 1.0f, 2, 2, 0.0f, 1.0f, 4, 2, band.data());
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glMapGrid2f(kRollMeshSteps, 0.0f, 1.0f, kRollMeshSteps, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, kRollMeshSteps, 0, kRollMeshSteps);
    glPopAttrib();
    glPopMatrix();
}

} // namespace

CRollPageEffect::CRollPageEffect() : CImageEffect(kKind, std::make_unique<CRollPageParams>(), true) {}

bool CRollPageEffect::DrawsRollFirst() const
{
    // A scene whose playable flag is clear draws the flat part first; an
    // image outside a scene counts as set.
    const C2DObjectPrimitive* image = GetImage();
    const CNode* node = image ? image->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    return !scene || scene->UpdatePlayableFlag(false);
}

void CRollPageEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CRollPageParams&>(Params());
    const auto layout =
        image::RollPage(params.m_nSide, params.m_nRadiusPercent, p, info.width, info.height, info.texS, info.texT);
    const auto net = layout ? image::RollPageNet(params.m_nSide, layout->radius, info.width, info.height)
                            : std::nullopt;
    if (!layout || !net) {
        image::DrawFlatPatch(image::RestPicture(info.width, info.height, info.texS, info.texT), kFlatCells);
        return;
    }
    const bool horizontal = params.m_nSide == 0 || params.m_nSide == 2;
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glFrontFace(GL_CW);
    const bool rollFirst = DrawsRollFirst();
    const auto drawFlat = [&] {
        glClear(GL_DEPTH_BUFFER_BIT);
        image::DrawFlatPatch(layout->flat, kFlatCells);
    };
    if (!rollFirst)
        drawFlat();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (params.m_nSide == 3) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (p != 0.0) {
        const double extent = horizontal ? info.width : info.height;
        const double texExtent = horizontal ? info.texS : info.texT;
        const double circumference = extent > 0.0 ? layout->radius / extent * texExtent * 2.0 * kPi : 0.0;
        const double rolledTex = extent > 0.0 ? layout->rolled / extent * texExtent : 0.0;
        // The band the roll has taken up begins at the cut edge.
        const bool fromHigh = params.m_nSide == 2 || params.m_nSide == 3;
        const double from = fromHigh ? texExtent - rolledTex : rolledTex - circumference;
        DrawRoll(*net, image::RollNetOffset(params.m_nSide, layout->radius, layout->rolled, info.width, info.height),
                 horizontal, from, circumference, info.texS, info.texT);
    }
    if (rollFirst) {
        drawFlat();
        glEnable(GL_TEXTURE_2D);
    }
    glFrontFace(GL_CCW);
    glPopAttrib();
}

} // namespace orvia
