// A 3D character whose face shows a movie, drawn in its scene: with a matte
// movie beside the movie ("clip.matte.mov") the face keeps the movie's colour
// and takes the matte's brightness as its alpha (what the output keys with),
// without one the movie's own alpha.

#include "app/CharacterMovies.h"
#include "templates3d/Templates3dTestSupport.h"

#include "support/media/MovieClips.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "gl/TGLMatrix.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "core/types/TextObject.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int kFaceSurface = 96;
constexpr uint8_t kMatteGrey = 0x40;
constexpr double kFaceTolerance = 4.0;
constexpr double kFaceHalfView = 0.5;

// The scene's camera: a frustum half a unit wide at the near plane.
class FaceCamera : public test::TestPrimitive, public ICameraRole
{
public:
    FaceCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kFaceHalfView, kFaceHalfView, -kFaceHalfView, kFaceHalfView, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

// What a drawn face shows: the pixels the movie covers opaquely without a
// matte, and their mean alpha and colour.
struct FaceReading
{
    std::vector<size_t> covered;
    double alpha = 0.0;
    double colour = 0.0;
};

class CharacterMovieMatte : public test::HostGLSurfaceTest<>
{
protected:
    CharacterMovieMatte() : HostGLSurfaceTest(kFaceSurface, kFaceSurface) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(InitializeFFmpeg());
        m_font = test::AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        if (m_font) {
            CCharacterPrimitive::ClearDefaultFontData();
            ReleaseCachedFont(m_font);
        }
        CMovieMgr::ReleaseSharedShaders();
        HostGLSurfaceTest::TearDown();
    }

    // An "H" whose face shows `clip`, drawn over transparent black; the
    // picture (RGBA, bottom row first).
    std::vector<uint8_t> DrawFaceShowing(const QString& clip)
    {
        CSceneGraph scene(false);
        test::FakeSceneOutput output;
        output.canvasStandard = CS::ForSize(kFaceSurface, kFaceSurface);
        scene.SetDefaultFrameBuffer(&output);
        EXPECT_GE(scene.AddLink(new CNode(new FaceCamera, &scene, true), nullptr, -1, true), 0);
        auto character = test::MakeCharacter('H', m_font);
        test::Extrude(*character, 0.1, CTextObject::kBevel);
        EFFPAR effects;
        effects.SetFaceTextureName(clip.toStdString());
        effects.faceHasTexture = 1;
        effects.faceHasRamp = 0;
        effects.faceColor = 0xFFFFFFu;
        EXPECT_TRUE(character->ApplyEffectTextures(effects));
        CCharacterPrimitive* face = character.release();
        CCharacterMovieSource movies;
        std::unique_ptr<ICharacterMovie> movie = movies.OpenMovie(face, clip);
        EXPECT_NE(movie, nullptr);
        face->SetMovie(std::move(movie));
        auto* node = new CNode(face, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, 0, -0.3, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::YPosition, 0, -0.3, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::ZPosition, 0, -2.0, 0, 0, nullptr, false));

        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kFaceSurface, kFaceSurface);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        glFrustum(-kFaceHalfView, kFaceHalfView, -kFaceHalfView, kFaceHalfView, 1.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
                gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.EnableNodes(-1, 0, 0, true);
        scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kFaceSurface) * kFaceSurface * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kFaceSurface, kFaceSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        return pixels;
    }

    CFontData* m_font = nullptr;
    QTemporaryDir m_folder;
};

FaceReading Read(const std::vector<uint8_t>& pixels, const std::vector<size_t>& covered)
{
    FaceReading reading;
    reading.covered = covered;
    for (size_t at : covered) {
        reading.alpha += pixels[at * 4 + 3];
        reading.colour += pixels[at * 4] + pixels[at * 4 + 1] + pixels[at * 4 + 2];
    }
    if (!covered.empty()) {
        reading.alpha /= static_cast<double>(covered.size());
        reading.colour /= static_cast<double>(covered.size()) * 3.0;
    }
    return reading;
}

TEST_F(CharacterMovieMatte, AMatteMovieKeysTheFaceByItsBrightness)
{
    if (!Ready())
        return;
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    const QString plain = m_folder.filePath(QStringLiteral("plain.mov"));
    const QString clip = m_folder.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MovieClipPath(MovieClip::PngRgba)), plain));
    ASSERT_TRUE(QFile::copy(plain, clip));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MovieClipPath(MovieClip::GreyMatte)),
                            m_folder.filePath(QStringLiteral("clip.matte.mov"))));

    // Without a matte the clip's own alpha (opaque) covers the character.
    const std::vector<uint8_t> opaque = DrawFaceShowing(plain);
    std::vector<size_t> covered;
    for (size_t i = 0; i < opaque.size() / 4; ++i)
        if (opaque[i * 4 + 3] > 250)
            covered.push_back(i);
    ASSERT_GT(covered.size(), 200u) << "the face covers part of the picture";
    const FaceReading own = Read(opaque, covered);

    // With the grey matte beside it the face, where the movie shows, is
    // keyed by the grey, in the movie's colour; the bevels and sides, which
    // show no movie, stay opaque.
    const std::vector<uint8_t> keyed = DrawFaceShowing(clip);
    std::vector<size_t> face;
    std::vector<size_t> sides;
    for (size_t at : covered)
        (keyed[at * 4 + 3] > 250 ? sides : face).push_back(at);
    ASSERT_GT(face.size(), 100u) << "the matte keys the face";
    EXPECT_GT(sides.size(), 0u);
    const FaceReading faceKey = Read(keyed, face);
    EXPECT_NEAR(faceKey.alpha, kMatteGrey, kFaceTolerance) << "the matte's brightness is the key";
    for (size_t at : face)
        EXPECT_NEAR(keyed[at * 4 + 3], kMatteGrey, 2 * kFaceTolerance) << "pixel " << at;
    EXPECT_NEAR(Read(keyed, covered).colour, own.colour, kFaceTolerance) << "the movie's colour stays";
    tables.MakeCurrent(false);
}

} // namespace
