#include "effects/image/FlipboardEffect.h"

#include "effects/image/FieldArrays.h"
#include "effects/image/FlipboardGeometry.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/FlipboardSources.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace orvia {

namespace {

constexpr double kFlipRadiansPerDegree = 0.017453292;

const CFlipboardParams& FlipParams(const CEffectParams2D& params)
{
    return static_cast<const CFlipboardParams&>(params);
}

void TurnTileAbout(image::CEffectPiece& tile, const image::Vec3f& centre, double degrees, int32_t axis)
{
    tile.Translate(-centre.x, -centre.y, -centre.z);
    tile.Rotate(degrees * kFlipRadiansPerDegree, axis);
    tile.Translate(centre.x, centre.y, centre.z);
}

} // namespace

CFlipboardEffect::CFlipboardEffect() : CImageEffect(kKind, std::make_unique<CFlipboardParams>(), true) {}

CFlipboardEffect::~CFlipboardEffect()
{
    DeleteBackTexture();
}

bool CFlipboardEffect::HasBack() const
{
    return FlipParams(Params()).m_nBackImage != CFlipboardParams::kBackNone;
}

void CFlipboardEffect::DeleteBackTexture()
{
    if (m_backTexture != 0 && EglContext::Current())
        glDeleteTextures(1, &m_backTexture);
    m_backTexture = 0;
}

bool CFlipboardEffect::CreatePieces(double width, double height, double texS, double texT)
{
    const CFlipboardParams& params = FlipParams(Params());
    try {
        m_random.Reseed();
        m_front = image::GridPieces(params.m_nRows, params.m_nColumns, width, height, texS, texT);
        image::LayOutFlipboard(m_front, params, m_random);
        m_back.clear();
        if (HasBack())
            m_back = image::FlipboardBackTiles(m_front, params.m_nRows, params.m_nColumns, params.m_dBackTexRight,
                                               params.m_dBackTexTop);
        return true;
    } catch (const std::bad_alloc&) {
        m_front.clear();
        m_back.clear();
        if (!m_failureLogged)
            CLogger::Instance().Log(7, "Effects", "Error generating display list. (%d x %d Flipboard tiles)",
                                    params.m_nRows, params.m_nColumns);
        m_failureLogged = true;
        return false;
    }
}

void CFlipboardEffect::UploadBackPicture()
{
    DeleteBackTexture();
    const CFlipboardParams& params = FlipParams(Params());
    if (!HasBack() || !params.HasValidPicture())
        return;
    const CEffectPicture& picture = *params.m_pBackPicture;
    glGenTextures(1, &m_backTexture);
    glBindTexture(GL_TEXTURE_2D, m_backTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint internal = params.m_nBackComponents == 3 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, picture.width, picture.height, 0,
                 static_cast<GLenum>(params.m_nBackFormat), GL_UNSIGNED_BYTE, picture.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

CNode* CFlipboardEffect::BackSourceNode() const
{
    const CFlipboardParams& params = FlipParams(Params());
    CPrimitive* owner = GetOwner();
    const CSceneGraph* scene = owner ? owner->GetSceneGraph() : nullptr;
    return scene && !params.m_strBackSource.isEmpty() ? scene->FindNodeW(params.m_strBackSource, nullptr) : nullptr;
}

bool CFlipboardEffect::Refresh()
{
    auto& params = static_cast<CFlipboardParams&>(Params());
    if (params.m_nBackImage == CFlipboardParams::kBackObject && params.m_bBackFromObject) {
        CNode* node = BackSourceNode();
        if (!node)
            return false;
        // A text window is drawn again now; a 2D image's texture is read
        // at the build.
        if (image::IsFlipboardTextWindow(*node)) {
            if (image::GrabFlipboardTextWindow(*node, params))
                Reset();
            else
                CLogger::Instance().Log(3, "Effects",
                                        "The Flipboard's back object \"%s\" could not be drawn; its last picture stays",
                                        qPrintable(params.m_strBackSource));
        }
    }
    return CImageEffect::Refresh();
}

bool CFlipboardEffect::GrabBackFromObject()
{
    auto& params = static_cast<CFlipboardParams&>(Params());
    CPrimitive* owner = GetOwner();
    CNode* node = BackSourceNode();
    // A text window's picture was taken when it was chosen or refreshed.
    if (node && image::IsFlipboardTextWindow(*node))
        return true;
    auto* source = node ? dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    uint32_t texture = 0;
    if (!source || source == owner || (source->GetTextureId(&texture), texture == 0))
        return false;
    double s = 1.0;
    double t = 1.0;
    if (!source->GetTextureExtent(&s, &t)) {
        s = 1.0;
        t = 1.0;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> texels;
    if (width > 0 && height > 0) {
        texels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    // The part of the texture the image covers (s across from the left,
    // t down from the top row), its rows from the bottom up as a graphic's.
    const int32_t used = std::clamp(static_cast<int32_t>(std::lround(s * width)), 0, width);
    const int32_t rows = std::clamp(static_cast<int32_t>(std::lround(t * height)), 0, height);
    if (texels.empty() || used == 0 || rows == 0)
        return false;
    CEffectPicture picture;
    picture.width = used;
    picture.height = rows;
    const size_t out = static_cast<size_t>(used) * 4;
    picture.pixels.resize(out * static_cast<size_t>(rows));
    for (int32_t y = 0; y < rows; ++y)
        std::copy_n(texels.data() + static_cast<size_t>(rows - 1 - y) * static_cast<size_t>(width) * 4, out,
                    picture.pixels.data() + static_cast<size_t>(y) * out);
    params.SetPicture(&picture);
    params.m_nBackComponents = 4;
    params.m_nBackFormat = CFlipboardParams::kFormatRGBA;
    params.m_dBackTexRight = 1.0;
    params.m_dBackTexTop = 1.0;
    return true;
}

bool CFlipboardEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    const CFlipboardParams& params = FlipParams(Params());
    m_steps = lastIndex - firstIndex;
    if (params.m_nBackImage == CFlipboardParams::kBackObject && params.m_bBackFromObject && !GrabBackFromObject())
        CLogger::Instance().Log(3, "Effects", "The Flipboard's back object \"%s\" is not in the scene; its last picture stays",
                                qPrintable(params.m_strBackSource));
    UploadBackPicture();
    const size_t tiles = static_cast<size_t>(params.m_nRows) * static_cast<size_t>(params.m_nColumns);
    if ((m_front.size() != tiles || m_back.empty() == HasBack()) &&
        !CreatePieces(info.width, info.height, info.texS, info.texT))
        return false;
    // The backs follow the back picture's extent as this build finds it.
    if (HasBack())
        m_back = image::FlipboardBackTiles(m_front, params.m_nRows, params.m_nColumns, params.m_dBackTexRight,
                                           params.m_dBackTexTop);
    image::PrepareFlipStarts(m_front, params.m_nFlipFrom, info.width, info.height, m_steps);
    return true;
}

void CFlipboardEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const CFlipboardParams& params = FlipParams(Params());
    const double time = p * m_steps;
    const image::Point2f front = image::FlipFront(params.m_nFlipFrom, info.width, info.height, p);
    const bool back = HasBack() && m_back.size() == m_front.size();
    image::CFieldArrays arrays;
    arrays.Reserve(m_front.size() * (back ? 2 : 1), false);
    for (size_t k = 0; k < m_front.size(); ++k) {
        image::CEffectPiece& tile = m_front[k];
        tile.ResetToRest();
        int32_t axis = image::CEffectPiece::kAxisY;
        const double angle = image::FlipAngle(params.m_nFlipFrom, tile, front, p, time, m_steps, &axis);
        TurnTileAbout(tile, tile.centre, angle, axis);
        if (back) {
            image::CEffectPiece& reverse = m_back[k];
            reverse.ResetToRest(-1.0f);
            TurnTileAbout(reverse, tile.restCentre, angle, axis);
        }
    }
    for (const image::CEffectPiece& tile : m_front)
        arrays.AppendQuad(tile);
    if (back)
        for (const image::CEffectPiece& tile : m_back)
            arrays.AppendQuad(tile, true);
    const size_t frontCorners = m_front.size() * 4;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    arrays.Draw(0, frontCorners);
    if (back) {
        glCullFace(GL_FRONT);
        if (m_backTexture != 0)
            glBindTexture(GL_TEXTURE_2D, m_backTexture);
        arrays.Draw(frontCorners, frontCorners);
        glBindTexture(GL_TEXTURE_2D, info.texture);
    }
    glCullFace(GL_BACK);
    glPopAttrib();
}

} // namespace orvia
