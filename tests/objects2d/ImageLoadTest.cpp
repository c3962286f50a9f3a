// Attaching a 2D image to the texture pool and loading image files: the
// answers of AttachTexture, the missing and unreadable file cases, "[clear]",
// the displayed size, and the double buffer of an image on air.

#include "ImagePrimitiveSupport.h"
#include "support/TempDir.h"
#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/HResult.h"
#include "render/PixelBlock.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::TempDir;
using orvia::test::TestImageHost;
using orvia::test::FakeSceneOutput;
using orvia::test::WritePng;

class ImageLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        m_node->SetName(QStringLiteral("Logo"));
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
    QString Png(const std::string& name, int width, int height, uint32_t rgba = 0xFF0000FF)
    {
        return QString::fromStdString(WritePng(m_dir.file(name), width, height, rgba));
    }

    TempDir m_dir;
    TestImageHost m_host;
    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
};

TEST_F(ImageLoad, AttachTextureAnswers)
{
    // 1: nothing in the pool under the name; a pending order toggle flips once.
    m_image->m_bToggleOrder = true;
    const bool rgb = m_image->m_bRGBOrder;
    const QString missing = QString::fromStdString(m_dir.file("missing.png"));
    EXPECT_EQ(m_image->AttachTexture(&missing, 0), 1);
    EXPECT_EQ(m_image->m_bRGBOrder, !rgb);
    EXPECT_FALSE(m_image->m_bToggleOrder);

    // 0: a file the pool reads.
    const QString file = Png("a.png", 8, 4);
    EXPECT_EQ(m_image->AttachTexture(&file, 0), 0);
    EXPECT_EQ(m_image->GetPath(), file);
    EXPECT_EQ(m_image->m_TexData.strWideName.isEmpty(), false);

    // 2: pixels under a name that has no picture of its own, asked for by an
    // object that showed another file: the reference is given back.
    PixelBlock* block = PixelBlock::Create(4, 4, 4);
    const TexParams params = m_image->MakeTexParams();
    ASSERT_TRUE(orvia::ServiceOrDefault<CTextureManager>().AddPixels(QStringLiteral("pixels only"), block,
                                                      m_image->m_bRGBOrder ? 0x1 : 0, 0, 4, 4, &params, true));
    const QString pixelsOnly = QStringLiteral("pixels only");
    const int32_t answer = m_image->AttachTexture(&pixelsOnly, 0);
    EXPECT_FALSE(orvia::ServiceOrDefault<CTextureManager>().FindImage(m_image, pixelsOnly))
        << "handed pixels have no picture of their own";
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(m_image->GetPath(), file);
}

TEST_F(ImageLoad, LoadingAFileTakesItsSize)
{
    QString path = Png("logo.png", 40, 20);
    m_image->SetKeepSize(false);
    ASSERT_EQ(m_image->LoadImageFile(path, 0), orvia::S_OK);
    EXPECT_EQ(m_image->m_nWidth, 40);
    EXPECT_EQ(m_image->m_nHeight, 20);
    EXPECT_EQ(m_image->m_nOrigWidth, 40);
    EXPECT_EQ(m_image->m_nPixelState, 1);
    EXPECT_EQ(m_image->GetPathAndFile(), path);
    EXPECT_EQ(m_host.resolveCalls.size(), 1u);
    EXPECT_TRUE(m_host.resolveCalls[0].endsWith(QStringLiteral("|IMAGES")));

    // With the keep-size flag a new picture is shown at the old size.
    m_image->SetKeepSize(true);
    QString bigger = Png("bigger.png", 80, 60);
    ASSERT_EQ(m_image->LoadImageFile(bigger, 0), orvia::S_OK);
    EXPECT_EQ(m_image->m_nWidth, 80);
    EXPECT_EQ(m_image->m_nOrigWidth, 40);
    EXPECT_EQ(m_image->m_nOrigHeight, 20);
}

TEST_F(ImageLoad, MissingFileQuotesTheNamePassedIn)
{
    m_host.resolves = false;
    QString path = QStringLiteral("nowhere.png");
    EXPECT_EQ(m_image->LoadImageFile(path, 0), orvia::E_INVALIDARG);
    EXPECT_TRUE(m_host.boxes.empty());
    EXPECT_EQ(m_image->LoadImageFile(path, C2DObjectPrimitive::kLoadShowNotFound),
              orvia::E_INVALIDARG);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], QStringLiteral("File Not Found: nowhere.png"));
    EXPECT_TRUE(m_image->GetPath().isEmpty());
}

TEST_F(ImageLoad, MissingFileFallsBackToTheFirstPath)
{
    QString first = Png("first.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(first, 0), orvia::S_OK);
    m_host.resolves = false;
    QString gone = QStringLiteral("gone.png");
    EXPECT_EQ(m_image->LoadImageFile(gone, C2DObjectPrimitive::kLoadShowNotFound), orvia::S_OK);
    EXPECT_EQ(gone, first);
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(ImageLoad, UnreadableFileShowsTheErrorAndKeepsTheImage)
{
    QString good = Png("good.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(good, 0), orvia::S_OK);
    orvia::test::writeFile(m_dir.file("broken.png"), "this is not a picture");
    QString broken = QString::fromStdString(m_dir.file("broken.png"));
    EXPECT_EQ(m_image->LoadImageFile(broken, 0), orvia::E_FAIL);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_TRUE(m_host.boxes[0].startsWith(QStringLiteral("Error Loading File ") + broken + QStringLiteral("\n\n")))
        << m_host.boxes[0].toStdString();
    EXPECT_EQ(m_image->GetPath(), good);
}

TEST_F(ImageLoad, ClearEmptiesTheImage)
{
    QString path = Png("clear.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(path, 0), orvia::S_OK);
    ASSERT_FALSE(m_image->m_TexData.IsEmpty());
    m_host.resolveCalls.clear();
    QString clear = QStringLiteral("[clear]");
    EXPECT_EQ(m_image->LoadImageFile(clear, 0), orvia::S_OK);
    EXPECT_TRUE(m_host.resolveCalls.empty());
    EXPECT_TRUE(m_image->GetPath().isEmpty());
    EXPECT_TRUE(m_image->GetPathA().empty());
    EXPECT_EQ(m_image->TextureNameInUse(), 0u);
    EXPECT_TRUE(m_image->m_TexData.IsEmpty());
}

TEST_F(ImageLoad, WithoutAFrameBufferNothingLoads)
{
    C2DObjectPrimitive loose;
    QString path = Png("loose.png", 4, 4);
    EXPECT_EQ(loose.LoadImageFile(path, 0), orvia::E_POINTER);
}

TEST_F(ImageLoad, OnAirTheNewImageWaitsForTheRelease)
{
    QString before = Png("before.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(before, 0), orvia::S_OK);
    m_scene.SetPlayStateWord(0x4); // running
    ASSERT_TRUE(m_image->IsUpdatePending());
    QString after = Png("after.png", 4, 4);
    ASSERT_TRUE(m_image->SetImageFile(after, true));
    EXPECT_EQ(m_node->GetPrimitive(), m_image);
    EXPECT_EQ(m_image->GetPath(), before);
    ASSERT_TRUE(m_image->IsSwapPending());
    C2DObjectPrimitive* clone = m_image->GetClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPath(), after);

    m_scene.ReleaseUpdates();
    EXPECT_EQ(m_node->GetPrimitive(), clone);
    EXPECT_EQ(clone->GetClone(), m_image);
    m_image = clone;
    m_scene.SetPlayStateWord(0);
}

// The path of a play: the scene on the simulated output is rendered frame by
// frame through a recording GL; a picture changed on air waits in the double
// buffer and is swapped in between frames, or, while the scene holds its
// updates, when it releases them.
class ImageOnAir : public ImageLoad
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        ImageLoad::SetUp();
    }
    void TearDown() override
    {
        m_scene.SetPlayStateWord(0);
        ImageLoad::TearDown();
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    void RenderFrame(int32_t frame) { m_scene.Render(-1, frame, 0, 0, false); }
    C2DObjectPrimitive* Shown() const { return dynamic_cast<C2DObjectPrimitive*>(m_node->GetPrimitive()); }

    orvia::test::RecordingGL m_gl;
};

TEST_F(ImageOnAir, APictureChangedOnAirAppearsAtTheNextFrame)
{
    QString before = Png("before.png", 4, 4);
    QString after = Png("after.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(before, 0), orvia::S_OK);
    m_image->SetObjectName(QStringLiteral("Logo image"));
    m_scene.SetPlayStateWord(0x4); // running
    RenderFrame(0);
    ASSERT_EQ(Shown(), m_image);

    ASSERT_EQ(m_image->LoadImageFile(after, 0), orvia::S_OK);
    EXPECT_EQ(Shown()->GetPath(), before) << "the frame on air is not disturbed";
    RenderFrame(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown(), m_image);
    EXPECT_EQ(Shown()->GetPath(), after);
    EXPECT_EQ(Shown()->GetObjectName(), QStringLiteral("Logo image"));
    EXPECT_EQ(Shown()->GetClone(), m_image) << "the old picture is the new one's double buffer";
    EXPECT_FALSE(Shown()->HasPendingUpdate());

    // The next change loads into the buffer that went off air.
    C2DObjectPrimitive* live = Shown();
    ASSERT_EQ(live->LoadImageFile(before, 0), orvia::S_OK);
    EXPECT_EQ(live->GetClone(), m_image);
    RenderFrame(2);
    EXPECT_EQ(Shown(), m_image);
    EXPECT_EQ(Shown()->GetPath(), before);
}

TEST_F(ImageOnAir, HeldUpdatesWaitForTheRelease)
{
    QString before = Png("before.png", 4, 4);
    QString after = Png("after.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(before, 0), orvia::S_OK);
    m_scene.HoldUpdates();
    m_scene.SetPlayStateWord(0x4);
    ASSERT_EQ(m_image->LoadImageFile(after, 0), orvia::S_OK);
    RenderFrame(0);
    EXPECT_EQ(Shown(), m_image) << "held";
    EXPECT_TRUE(m_scene.IsHoldingUpdates());

    EXPECT_EQ(m_scene.ReleaseUpdates(), 0);
    EXPECT_FALSE(m_scene.IsHoldingUpdates());
    ASSERT_NE(Shown(), m_image);
    EXPECT_EQ(Shown()->GetPath(), after);
}

TEST_F(ImageOnAir, AnUpdateHandedOverWhileHeldIsMarkedUntilTheRelease)
{
    CPrimitive* primitive = m_image;
    m_scene.SetPlayStateWord(0x4);
    // Not held: the update is not kept.
    primitive->Update(0, 1, 1, nullptr);
    EXPECT_FALSE(primitive->HasPendingUpdate());

    m_scene.HoldUpdates();
    primitive->Update(0, 1, 1, nullptr);
    EXPECT_TRUE(primitive->HasPendingUpdate());
    m_scene.ReleaseUpdates();
    EXPECT_FALSE(primitive->HasPendingUpdate());
    EXPECT_EQ(Shown(), m_image) << "a mark without a new picture swaps nothing";
}

TEST_F(ImageOnAir, OffAirAPictureLoadsStraightIn)
{
    QString after = Png("after.png", 4, 4);
    ASSERT_EQ(m_image->LoadImageFile(after, 0), orvia::S_OK);
    EXPECT_EQ(m_image->GetPath(), after);
    EXPECT_EQ(m_image->GetClone(), nullptr);
    EXPECT_FALSE(m_image->HasPendingUpdate());
    RenderFrame(0);
    EXPECT_EQ(Shown(), m_image);
}

TEST_F(ImageLoad, ValueTexts)
{
    QString path = Png("value.png", 4, 4);
    EXPECT_TRUE(m_image->SetValueText(0, QStringLiteral("[") + path + QStringLiteral("]")));
    EXPECT_EQ(m_image->GetPath(), path);
    EXPECT_TRUE(m_image->SetValueText(0, QStringLiteral(" ")));
    EXPECT_EQ(m_image->GetPath(), path);
    EXPECT_TRUE(m_image->IsShown());
    EXPECT_TRUE(m_image->SetValueText(0, QStringLiteral("-")));
    EXPECT_FALSE(m_image->IsShown());
}

} // namespace
