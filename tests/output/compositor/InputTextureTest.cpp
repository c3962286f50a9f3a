// An input texture made from a frame a caller hands in: kept and refilled
// while the frame's size stays, made again (the old one deleted) when it
// changes; RGBA and BGRA frames give the same texture; bad frames leave the
// texture as it was. With a target, the target's colour texture is the one
// a consumer binds.

#include "../EglTestSupport.h"

#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/InputTexture.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <vector>

namespace input_texture_test {

using orvia::InputTexture;

class InputTextureFrames : public orvia::test::EglFixture
{
protected:
    static std::vector<uint8_t> Read(uint32_t texture, int32_t width, int32_t height)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }
};

TEST_F(InputTextureFrames, AFrameIsRefilledAtItsSizeAndMadeAgainAtAnother)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    InputTexture record;
    // 3 x 2 pixels: rows of odd length keep their bytes (no row padding).
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    ASSERT_TRUE(record.SetFrame(rgba.data(), 3, 2, GL_RGBA));
    const uint32_t first = record.texture;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(record.GetTextureId(), first);
    EXPECT_EQ(Read(first, 3, 2), rgba);

    // The same picture as B, G, R, A refills the same texture.
    std::vector<uint8_t> bgra = rgba;
    for (size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    bgra[0] = 7; // the first pixel's blue
    bgra[2] = 0; // and red
    ASSERT_TRUE(record.SetFrame(bgra.data(), 3, 2, GL_BGRA));
    EXPECT_EQ(record.texture, first) << "the size stayed";
    std::vector<uint8_t> expected = rgba;
    expected[0] = 0;
    expected[2] = 7;
    EXPECT_EQ(Read(first, 3, 2), expected);

    const std::vector<uint8_t> square(4 * 4 * 4, 200);
    ASSERT_TRUE(record.SetFrame(square.data(), 4, 4, GL_RGBA));
    EXPECT_EQ(glIsTexture(first), GL_FALSE) << "the texture of the old size is deleted";
    EXPECT_EQ(record.width, 4);
    EXPECT_EQ(Read(record.texture, 4, 4), square);

    // Bad frames change nothing.
    const uint32_t kept = record.texture;
    EXPECT_FALSE(record.SetFrame(nullptr, 4, 4, GL_RGBA));
    EXPECT_FALSE(record.SetFrame(square.data(), 0, 4, GL_RGBA));
    EXPECT_FALSE(record.SetFrame(square.data(), 4, 4, GL_RGB));
    EXPECT_EQ(record.texture, kept);
    m_context->DoneCurrent();
    EXPECT_FALSE(record.SetFrame(square.data(), 4, 4, GL_RGBA)) << "no context";
    ASSERT_TRUE(m_context->MakeCurrent());
    record.ReleaseTexture();
    EXPECT_EQ(record.texture, 0u);
    EXPECT_EQ(glIsTexture(kept), GL_FALSE);
}

TEST_F(InputTextureFrames, ATargetsColourTextureIsTheOneBound)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    InputTexture record;
    record.target = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("InputTexture:Test"));
    EXPECT_EQ(record.GetTextureId(), 0u) << "not made yet";
    ASSERT_TRUE(record.target->CreateWithSize(8, 8, orvia::CFrameBufferObject::kColourTexture));
    EXPECT_EQ(record.GetTextureId(), record.target->GetAttachmentTexture(GL_COLOR_ATTACHMENT0));
    EXPECT_NE(record.GetTextureId(), 0u);
    // A multisampled target is read through its resolved companion.
    record.target = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("InputTexture:Samples"));
    ASSERT_TRUE(record.target->CreateWithSize(8, 8, orvia::CFrameBufferObject::kColourTexture | 0x2000));
    ASSERT_TRUE(record.target->IsMultisampled());
    ASSERT_NE(record.target->GetCompanion(), nullptr);
    EXPECT_EQ(record.GetTextureId(), record.target->GetCompanion()->GetAttachmentTexture(GL_COLOR_ATTACHMENT0));
    EXPECT_NE(record.GetTextureId(), 0u);
}

} // namespace input_texture_test
