// The texture pool on a real EGL context (Mesa llvmpipe): uploads, sharing
// between contexts, deletion at the last release, deferred deletion from a
// thread without a context, and reloads.

#include "RenderTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"
#include "render/PixelBlock.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvia::test {
namespace {

class TextureManagerGLTest : public RenderGLTest
{
protected:
    QString Picture(const std::string& name, int width, int height)
    {
        return QString::fromStdString(WriteTestPng(dir, name, QuadrantPicture(width, height)));
    }

    static bool IsTexture(uint32_t name) { return GL(ContextTypeCurrent)->IsTexture(name) != 0; }

    static void LevelSize(uint32_t name, int level, int* width, int* height)
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->BindTexture(GL_TEXTURE_2D, name);
        gl->GetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, width);
        gl->GetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, height);
        gl->BindTexture(GL_TEXTURE_2D, 0);
    }

    // Draws the texture over the whole surface, the picture's top row at the
    // top (its rows are stored top row first).
    static void DrawTexture(uint32_t name, int width, int height)
    {
        CGL* gl = GL(ContextTypeCurrent);
        BeginFrame(width, height, 0x000000FFu);
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->BindTexture(GL_TEXTURE_2D, name);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl->Begin(GL_QUADS);
        gl->TexCoord2f(0, 1);
        gl->Vertex2f(0, 0);
        gl->TexCoord2f(1, 1);
        gl->Vertex2f(static_cast<float>(width), 0);
        gl->TexCoord2f(1, 0);
        gl->Vertex2f(static_cast<float>(width), static_cast<float>(height));
        gl->TexCoord2f(0, 0);
        gl->Vertex2f(0, static_cast<float>(height));
        gl->End();
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Finish();
    }

    static void ExpectQuadrants(const Image& frame)
    {
        const int w = frame.width, h = frame.height;
        EXPECT_TRUE(PixelNear(frame, w / 4, h / 4, 0xFF0000FFu));
        EXPECT_TRUE(PixelNear(frame, 3 * w / 4, h / 4, 0x00FF00FFu));
        EXPECT_TRUE(PixelNear(frame, w / 4, 3 * h / 4, 0x0000FFFFu));
        EXPECT_TRUE(PixelNear(frame, 3 * w / 4, 3 * h / 4, 0xFFFFFFFFu));
    }

    TempDir dir;
    TextureLogCapture log;
};

TEST_F(TextureManagerGLTest, RetrievalsShareOneTextureAndTheLastReleaseDeletesIt)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CTextureManager pool;
    const QString path = Picture("pool.png", 16, 16);
    TexData first, second;
    ASSERT_TRUE(pool.RetrieveTexture(&first, path, kTexNoMipmaps));
    ASSERT_TRUE(pool.RetrieveTexture(&second, path, kTexNoMipmaps));
    const uint32_t name = first.TextureName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(second.TextureName(), name);
    EXPECT_TRUE(IsTexture(name));
    EXPECT_EQ(pool.TextureBytes(), 16u * 16u * 4u);

    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
    EXPECT_TRUE(IsTexture(name)) << "one holder is left";
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
    EXPECT_FALSE(IsTexture(name));
    EXPECT_EQ(pool.TextureBytes(), 0u);
}

// The owner's texture stays its owner's: the pool neither uploads into it
// nor deletes it at the last release, nor when the pool goes.
TEST_F(TextureManagerGLTest, TheLastReleaseOfAnOwnerFilledEntryLeavesTheOwnersTexture)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    uint32_t owners = 0;
    GL(ContextTypeCurrent)->GenTextures(1, &owners);
    GL(ContextTypeCurrent)->BindTexture(GL_TEXTURE_2D, owners);
    GL(ContextTypeCurrent)->BindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(IsTexture(owners));
    const QString name = QStringLiteral("<MOVIEFILE> Clip:0x1");
    TexInfo shape;
    shape.nWidth = 16;
    shape.nHeight = 16;
    {
        CTextureManager pool;
        TexData record;
        ASSERT_TRUE(pool.RegisterOwnerTexture(&record, name, kTexExactSize, shape));
        ASSERT_TRUE(pool.FillOwnerTexture(name, kTexExactSize, owners, 16, 16));
        TexData again;
        ASSERT_TRUE(pool.RetrieveTexture(&again, name, kTexExactSize));
        EXPECT_EQ(again.TextureName(), owners);
        EXPECT_TRUE(pool.Release(name, kTexExactSize));
        EXPECT_TRUE(pool.Release(name, kTexExactSize));
        EXPECT_EQ(pool.EntryCount(), 0u);
        EXPECT_TRUE(IsTexture(owners)) << "the last release";
        ASSERT_TRUE(pool.RegisterOwnerTexture(&record, name, kTexExactSize, shape));
        ASSERT_TRUE(pool.FillOwnerTexture(name, kTexExactSize, owners, 16, 16));
    }
    EXPECT_TRUE(IsTexture(owners)) << "the pool going away";
    GL(ContextTypeCurrent)->DeleteTextures(1, &owners);
}

TEST_F(TextureManagerGLTest, AReleaseWithoutAContextIsDeletedByTheNextHolder)
{
    EglContext* context = UseContext(32, 32);
    ASSERT_NE(context, nullptr);
    CTextureManager pool;
    const QString path = Picture("deferred.png", 8, 8);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0));
    const uint32_t name = record.TextureName();
    ASSERT_TRUE(IsTexture(name));
    context->DoneCurrent();

    const size_t before = orvia::ServiceOrDefault<GLDeletionQueue>().Pending();
    std::thread worker([&] { EXPECT_TRUE(pool.Release(path, 0)); });
    worker.join();
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), before + 1) << "queued, not deleted";

    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u) << "the next holder drains the queue";
    EXPECT_FALSE(IsTexture(name));
}

TEST_F(TextureManagerGLTest, ATextureMadeInOneContextDrawsInAnother)
{
    ASSERT_NE(UseContext(8, 8), nullptr);
    CTextureManager pool;
    const QString path = Picture("shared.png", 16, 16);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    EXPECT_EQ(record.pTexId, pool.FindTexture(path, kTexNoMipmaps)->pTexId);

    std::unique_ptr<EglContext> other = EglContext::Create(64, 64);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->MakeCurrent());
    DrawTexture(record.TextureName(), 64, 64);
    ExpectQuadrants(ReadFrame());
    other->DoneCurrent();
    other.reset();
    ASSERT_TRUE(m_context->MakeCurrent());
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
}

TEST_F(TextureManagerGLTest, AnEntryMadeWithoutAContextIsUploadedByTheNextRequestWithOne)
{
    CTextureManager pool;
    const QString path = Picture("later.png", 8, 8);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    EXPECT_EQ(record.TextureName(), 0u);

    ASSERT_NE(UseContext(32, 32), nullptr);
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    EXPECT_NE(record.TextureName(), 0u);
    DrawTexture(record.TextureName(), 32, 32);
    ExpectQuadrants(ReadFrame());
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
}

TEST_F(TextureManagerGLTest, SizesFollowTheRequest)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CTextureManager pool;
    const QString path = Picture("sizes.png", 100, 60);
    const struct {
        uint32_t flags;
        int width, height;
        bool mipmaps;
    } cases[] = {
        {kTexNoMipmaps, 128, 64, false},
        {kTexExactSize | kTexNoMipmaps, 100, 60, false},
        {kTexExactSize, 100, 60, true},
    };
    for (const auto& c : cases) {
        TexData record;
        ASSERT_TRUE(pool.RetrieveTexture(&record, path, c.flags));
        int width = 0, height = 0;
        LevelSize(record.TextureName(), 0, &width, &height);
        EXPECT_EQ(width, c.width) << "flags 0x" << std::hex << c.flags;
        EXPECT_EQ(height, c.height);
        TexInfo info;
        ASSERT_TRUE(pool.GetTexInfo(&info, path, c.flags, nullptr));
        EXPECT_EQ(info.nTexWidth, c.width);
        EXPECT_EQ(info.nTexHeight, c.height);
        EXPECT_EQ(info.nWidth, 100);
        EXPECT_EQ(info.nTarget, static_cast<uint32_t>(GL_TEXTURE_2D));
        EXPECT_EQ(info.nTexName, record.TextureName());
        LevelSize(record.TextureName(), 1, &width, &height);
        EXPECT_EQ(width > 0, c.mipmaps) << "flags 0x" << std::hex << c.flags;
    }

    // The power-of-two texture holds the whole picture, rescaled.
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    DrawTexture(record.TextureName(), 32, 32);
    ExpectQuadrants(ReadFrame());
}

TEST_F(TextureManagerGLTest, ARequestWithMipmapsGivesAnEntryWithoutThemItsMipmaps)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CTextureManager pool;
    const QString path = Picture("mips.png", 32, 32);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    int width = 0, height = 0;
    LevelSize(record.TextureName(), 1, &width, &height);
    EXPECT_EQ(width, 0);
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, 0));
    LevelSize(record.TextureName(), 1, &width, &height);
    EXPECT_EQ(width, 16);
    TexInfo info;
    ASSERT_TRUE(pool.GetTexInfoDefault(&info, path));
    EXPECT_EQ(info.nFlags & kTexNoMipmaps, 0u);
}

TEST_F(TextureManagerGLTest, AMipmapRequestWithoutAContextMakesThemAtTheNextRequestWithOne)
{
    EglContext* context = UseContext(32, 32);
    ASSERT_NE(context, nullptr);
    CTextureManager pool;
    const QString path = Picture("late-mips.png", 32, 32);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    int width = 0, height = 0;
    LevelSize(record.TextureName(), 1, &width, &height);
    ASSERT_EQ(width, 0);

    // A request for mipmaps from a thread without a context: nothing can be
    // uploaded there.
    context->DoneCurrent();
    TexData withoutContext;
    EXPECT_TRUE(pool.RetrieveTexture(&withoutContext, path, 0));
    ASSERT_TRUE(context->MakeCurrent());
    LevelSize(record.TextureName(), 1, &width, &height);
    EXPECT_EQ(width, 0) << "no context: not yet";

    // The next request with a context, whatever its own mipmap bit, makes them.
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));
    LevelSize(record.TextureName(), 1, &width, &height);
    EXPECT_EQ(width, 16);
}

TEST_F(TextureManagerGLTest, NewParametersReachTheTextureNowOrAtTheNextRequestWithAContext)
{
    EglContext* context = UseContext(32, 32);
    ASSERT_NE(context, nullptr);
    CTextureManager pool;
    const QString path = Picture("rekey.png", 8, 8);
    const auto wrapOf = [](uint32_t name) {
        CGL* gl = GL(ContextTypeCurrent);
        int wrap = 0;
        gl->BindTexture(GL_TEXTURE_2D, name);
        gl->GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        gl->BindTexture(GL_TEXTURE_2D, 0);
        return wrap;
    };
    TexParams repeat;
    TexParams clamp;
    clamp.wrap = GL_CLAMP_TO_EDGE;
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps, &repeat));
    EXPECT_EQ(wrapOf(record.TextureName()), GL_REPEAT);
    ASSERT_NE(pool.Rekey(path, repeat, clamp, true, kTexNoMipmaps), nullptr);
    EXPECT_EQ(wrapOf(record.TextureName()), GL_CLAMP_TO_EDGE) << "applied at once";

    context->DoneCurrent();
    ASSERT_NE(pool.Rekey(path, clamp, repeat, true, kTexNoMipmaps), nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(wrapOf(record.TextureName()), GL_CLAMP_TO_EDGE) << "no context: not yet";
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps, &repeat));
    EXPECT_EQ(wrapOf(record.TextureName()), GL_REPEAT) << "the next request with a context applies it";
}

TEST_F(TextureManagerGLTest, UploadsAFullHDPicture)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CTextureManager pool;
    const int w = 1920, h = 1080;
    PixelBlock* block = PixelBlock::Create(w, h, 4);
    ASSERT_NE(block, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = block->pBits + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x >> 8 | (y >> 8) << 4);
            p[3] = 255;
        }
    }
    const uint32_t flags = kTexRGBOrder | kTexExactSize | kTexNoMipmaps;
    const QString name = QStringLiteral("frame 1080");
    ASSERT_TRUE(pool.AddPixels(name, block, flags, 0, w, h, nullptr, false));
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, flags));
    ASSERT_NE(record.TextureName(), 0u);
    int width = 0, height = 0;
    LevelSize(record.TextureName(), 0, &width, &height);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);

    std::vector<uint8_t> back(static_cast<size_t>(w) * h * 4);
    CGL* gl = GL(ContextTypeCurrent);
    gl->BindTexture(GL_TEXTURE_2D, record.TextureName());
    gl->PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    gl->BindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(gl->GetError(), static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_EQ(back, std::vector<uint8_t>(block->pBits, block->pBits + back.size()))
        << "the texture holds the pixels exactly";
    EXPECT_EQ(pool.TextureBytes(), static_cast<uint64_t>(w) * h * 4);
    EXPECT_TRUE(pool.Release(name, flags));
}

TEST_F(TextureManagerGLTest, ReloadReadsTheFileAgainAndRepaints)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CTextureManager pool;
    int repaints = 0;
    pool.SetRepaintHook([&] { ++repaints; });
    const std::string file = WriteTestPng(dir, "reload.png", QuadrantPicture(16, 16));
    const QString path = QString::fromStdString(file);
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));

    Image green(16, 16);
    green.Fill(0x00FF00FFu);
    WritePng(file, green);
    ASSERT_TRUE(pool.ReloadTexture(path, true));
    EXPECT_EQ(repaints, 1);
    DrawTexture(record.TextureName(), 32, 32);
    const Image frame = ReadFrame();
    EXPECT_TRUE(PixelNear(frame, 4, 4, 0x00FF00FFu));
    EXPECT_TRUE(PixelNear(frame, 28, 28, 0x00FF00FFu));
    EXPECT_FALSE(pool.ReloadTexture(QString::fromStdString(dir.file("none.png")), true));
    EXPECT_EQ(repaints, 1);
}

TEST_F(TextureManagerGLTest, APoolGoingAwayWithoutAContextQueuesItsTextures)
{
    EglContext* context = UseContext(32, 32);
    ASSERT_NE(context, nullptr);
    auto pool = std::make_unique<CTextureManager>();
    TexData record;
    ASSERT_TRUE(pool->RetrieveTexture(&record, Picture("end.png", 8, 8), 0));
    const uint32_t name = record.TextureName();
    context->DoneCurrent();
    pool.reset();
    EXPECT_GE(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 1u);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_FALSE(IsTexture(name));
}

} // namespace
} // namespace orvia::test
