// The frame rings' pixel buffers: memory of the ring's own or of another
// owner, tagged with their frames and given back to their ring; with a
// current context, pixel-pack and pixel-unpack buffer objects, and the
// fall-back where none can be made.

#include "media/ipc/PixelBuffer.h"
#include "media/ipc/PixelRingBuffer.h"

#include "support/gl/HostGLSurfaceTest.h"

#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pixel_buffer_test {

using namespace orvia;

constexpr uint32_t kNoWait = 0;

TEST(PixelBuffer, ARingsBuffersAreItsSlotsAndGoBackToIt)
{
    CPixelRingBuffer ring;
    ASSERT_EQ(ring.Create(64, 0, 3), S_OK);
    const int32_t slot = ring.GetEmpty(kNoWait);
    CPixelBuffer* buffer = ring.GetBuffer(slot);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetSize(), 64u);
    EXPECT_FALSE(buffer->IsPBO());
    EXPECT_EQ(buffer->GetFrameTag(), CPixelBuffer::kNoFrame);
    buffer->SetFrameTag(7);
    ASSERT_EQ(ring.PutFull(slot, kNoWait), S_OK);
    const int32_t full = ring.GetFull(kNoWait);
    ASSERT_EQ(full, slot);
    EXPECT_EQ(ring.GetBuffer(full)->GetFrameTag(), 7);
    // The consumer gives the buffer back, once.
    EXPECT_EQ(buffer->Release(), S_OK);
    EXPECT_EQ(ring.GetEmptyCount(), 3);
    EXPECT_EQ(buffer->Release(), S_FALSE) << "a buffer not held";
    EXPECT_EQ(ring.GetBuffer(3), nullptr);

    CPixelBuffer alone;
    EXPECT_EQ(alone.Release(), E_POINTER) << "no ring to go back to";
}

TEST(PixelBuffer, MemoryOfItsOwnOrOfAnotherOwner)
{
    CPixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(32, CPixelBuffer::kOwnMemory), S_OK);
    uint8_t* own = buffer.GetMemory();
    ASSERT_NE(own, nullptr);
    const std::vector<uint8_t> pixels(32, 0x5A);
    EXPECT_TRUE(buffer.Write(pixels.data(), 0));
    EXPECT_EQ(std::memcmp(own, pixels.data(), 32), 0);
    EXPECT_FALSE(buffer.Write(pixels.data(), 33)) << "larger than the buffer";
    EXPECT_FALSE(buffer.Write(nullptr, 0));
    EXPECT_EQ(buffer.Allocate(32, CPixelBuffer::kOwnMemory), S_OK);
    EXPECT_EQ(buffer.GetMemory(), own) << "the same request keeps the buffer";
    EXPECT_EQ(std::memcmp(buffer.GetMemory(), pixels.data(), 32), 0);
    ASSERT_EQ(buffer.Allocate(32, CPixelBuffer::kOwnMemory | CPixelBuffer::kForceAllocation), S_OK);
    EXPECT_EQ(buffer.GetFlags(), CPixelBuffer::kOwnMemory) << "forcing is never kept";
    EXPECT_EQ(buffer.GetMemory()[0], 0) << "made anew";

    // Another owner's memory: none until it is given, and only then.
    std::vector<uint8_t> block(16);
    ASSERT_EQ(buffer.Allocate(16, CPixelBuffer::kExternalMemory), S_OK);
    EXPECT_EQ(buffer.GetMemory(), nullptr);
    EXPECT_FALSE(buffer.Write(pixels.data(), 16));
    buffer.SetExternalMemory(block.data());
    EXPECT_TRUE(buffer.Write(pixels.data(), 16));
    EXPECT_EQ(block[15], 0x5A);
    EXPECT_TRUE(buffer.Free());
    EXPECT_EQ(buffer.GetMemory(), nullptr);
    EXPECT_FALSE(buffer.Free()) << "nothing held";
    CPixelBuffer plain;
    ASSERT_EQ(plain.Allocate(16, 0), S_OK);
    plain.SetExternalMemory(block.data());
    EXPECT_EQ(plain.GetMemory(), nullptr) << "memory given to a buffer not made for it";

    // Without a context a buffer object falls back to what else was asked.
    CPixelBuffer object;
    ASSERT_EQ(object.Allocate(16, CPixelBuffer::kUnpackBuffer | CPixelBuffer::kOwnMemory), S_OK);
    EXPECT_FALSE(object.IsPBO());
    EXPECT_NE(object.GetMemory(), nullptr);
    ASSERT_EQ(object.Allocate(16, CPixelBuffer::kPackBuffer), S_OK);
    EXPECT_EQ(object.GetMemory(), nullptr) << "a buffer without storage";
    EXPECT_FALSE(object.Bind(true));
    EXPECT_FALSE(object.Map(GL_READ_ONLY));
}

class PixelBufferObjects : public test::HostGLSurfaceTest<>
{
protected:
    PixelBufferObjects() : HostGLSurfaceTest(4, 2) {}
};

TEST_F(PixelBufferObjects, APackRingReadsFramesBackAndAnUnpackBufferUploadsThem)
{
    if (!Ready())
        return;
    constexpr size_t kFrameBytes = 4 * 2 * 4;
    CPixelRingBuffer ring;
    ASSERT_EQ(ring.Create(kFrameBytes, CPixelBuffer::kPackBuffer, 2), S_OK);
    CPixelBuffer* first = ring.GetBuffer(0);
    CPixelBuffer* second = ring.GetBuffer(1);
    ASSERT_TRUE(first->IsPBO());
    ASSERT_TRUE(second->IsPBO());
    EXPECT_NE(first->GetName(), second->GetName());
    EXPECT_EQ(first->GetMemory(), nullptr) << "a buffer object's memory is there while it is mapped";
    // The same request again reuses the buffers.
    const uint32_t name = first->GetName();
    ASSERT_EQ(ring.Create(kFrameBytes, CPixelBuffer::kPackBuffer, 2), S_OK);
    EXPECT_EQ(ring.GetBuffer(0)->GetName(), name);

    // A frame read back into the slot's buffer object.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(first->Bind(true));
    glReadPixels(0, 0, 4, 2, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    ASSERT_TRUE(first->Map(GL_READ_ONLY));
    ASSERT_NE(first->GetMemory(), nullptr);
    const uint8_t* read = first->GetMemory();
    EXPECT_EQ(read[0], 0);   // blue
    EXPECT_EQ(read[2], 255); // red
    EXPECT_EQ(read[3], 255); // alpha
    EXPECT_TRUE(first->Unmap());
    EXPECT_EQ(first->GetMemory(), nullptr);
    EXPECT_TRUE(first->Bind(false));

    // A frame written into an unpack buffer reaches a texture.
    CPixelBuffer unpack;
    ASSERT_EQ(unpack.Allocate(kFrameBytes, CPixelBuffer::kUnpackBuffer), S_OK);
    ASSERT_TRUE(unpack.IsPBO());
    EXPECT_TRUE(unpack.Bind(false));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    std::vector<uint8_t> frame(kFrameBytes);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(unpack.Bind(true));
    ASSERT_TRUE(unpack.Orphan(GL_STREAM_DRAW));
    ASSERT_TRUE(unpack.Map(GL_WRITE_ONLY));
    EXPECT_TRUE(unpack.Write(frame.data(), 0));
    EXPECT_TRUE(unpack.Unmap());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 2, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(unpack.Bind(false));
    std::vector<uint8_t> uploaded(kFrameBytes);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, uploaded.data());
    EXPECT_EQ(uploaded, frame);
    glDeleteTextures(1, &texture);
    EXPECT_TRUE(unpack.Free());
    EXPECT_FALSE(unpack.IsPBO());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace pixel_buffer_test
