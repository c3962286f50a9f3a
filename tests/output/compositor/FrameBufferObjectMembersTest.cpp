// The smaller members of a frame-buffer object on llvmpipe: the size in
// fractions of pixels, the caller's tag (carried to the resolve companion a
// read goes through), the draw buffers, the wrap and filter of its texture,
// and the owners of a shared object.

#include "../EglTestSupport.h"

#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/OwnedFrameBufferObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CFrameBufferObject;

class FrameBufferObjectMembers : public orvia::test::EglFixture
{
};

TEST_F(FrameBufferObjectMembers, AFractionalSizeIsTakenUp)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferObject fbo(QStringLiteral("Sized"));
    ASSERT_TRUE(fbo.Create(30, 40, CFrameBufferObject::kColourTexture));
    EXPECT_TRUE(fbo.HasSizeF(40.0f, 30.0f));
    EXPECT_TRUE(fbo.HasSizeF(39.2f, 29.01f));
    EXPECT_FALSE(fbo.HasSizeF(40.2f, 30.0f));
    EXPECT_FALSE(fbo.HasSizeF(40.0f, 28.9f));
}

TEST_F(FrameBufferObjectMembers, ATagIsCarriedToTheCompanionARead)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferObject fbo(QStringLiteral("Tagged"));
    ASSERT_TRUE(fbo.Create(8, 8, CFrameBufferObject::kColourTexture | 0x2000));
    EXPECT_FALSE(fbo.IsTagged(0)) << "0 is no tag";
    fbo.SetTag(7);
    EXPECT_TRUE(fbo.IsTagged(7));
    EXPECT_FALSE(fbo.IsTagged(8));
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ASSERT_TRUE(fbo.ReadPixels(0, 0, 8, 8, GL_RGBA, pixels.data(), GL_COLOR_ATTACHMENT0));
    ASSERT_NE(fbo.GetCompanion(), nullptr);
    EXPECT_TRUE(fbo.GetCompanion()->IsTagged(7));
}

TEST_F(FrameBufferObjectMembers, DrawBuffersAndTheTexturesWrapAndFilter)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferObject fbo(QStringLiteral("Buffers"));
    ASSERT_TRUE(fbo.Create(8, 8, CFrameBufferObject::kColourTexture));
    ASSERT_TRUE(fbo.Bind());
    ASSERT_TRUE(fbo.AddColourAttachment(1));
    const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    EXPECT_TRUE(CFrameBufferObject::SetDrawBuffers(both, 2));
    GLint second = 0;
    glGetIntegerv(GL_DRAW_BUFFER1, &second);
    EXPECT_EQ(second, static_cast<GLint>(GL_COLOR_ATTACHMENT1));
    EXPECT_TRUE(CFrameBufferObject::SetDrawBuffer(GL_COLOR_ATTACHMENT1));
    GLint first = 0;
    glGetIntegerv(GL_DRAW_BUFFER0, &first);
    EXPECT_EQ(first, static_cast<GLint>(GL_COLOR_ATTACHMENT1));
    fbo.Unbind();

    ASSERT_TRUE(fbo.BindTexture(0, 0));
    fbo.SetWrapAndFilter(GL_REPEAT, GL_NEAREST);
    GLint wrap = 0;
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_NEAREST);
    fbo.UnbindTexture();
}

TEST(OwnedFrameBufferObject, OwnersAreCountedByKey)
{
    orvia::COwnedFrameBufferObject fbo(QStringLiteral("Shared"));
    int a = 0;
    int b = 0;
    int c = 0;
    EXPECT_FALSE(fbo.HasOwners());
    fbo.AddOwner(&a, &a);
    fbo.AddOwner(&b, &b);
    fbo.AddOwner(&a, &c); // a known key: its owner is replaced
    EXPECT_EQ(fbo.GetOwnerCount(), 2);
    EXPECT_EQ(fbo.GetOwner(&a), &c);
    fbo.RemoveOwner(&a);
    fbo.RemoveOwner(&a); // no longer known: nothing
    EXPECT_EQ(fbo.GetOwnerCount(), 1);
    EXPECT_TRUE(fbo.HasOwners());
    fbo.RemoveOwner(&b);
    EXPECT_FALSE(fbo.HasOwners());
    EXPECT_EQ(fbo.GetOwner(&b), nullptr);
}

} // namespace
