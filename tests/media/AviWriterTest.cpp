// The AVI writer: bitmap row strides, the compressors that take only
// broadcast frame sizes, the compressor list's first row, and an
// uncompressed file whose frames are stored at the bitmap's padded stride.

#include "media/export/AviWriter.h"
#include "support/TempDir.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <vector>

namespace orvia::test {
namespace {

constexpr uint32_t kDvTag = 0x64737664;   // 'dvsd'
constexpr uint32_t kMjpegTag = 0x67706A6D; // 'mjpg'

TEST(AviWriter, RowsArePaddedToFourBytes)
{
    EXPECT_EQ(CAviWriter::RowStride(718, 24), 2156);
    EXPECT_EQ(CAviWriter::RowStride(720, 24), 2160);
    EXPECT_EQ(CAviWriter::RowStride(718, 32), 2872);
    EXPECT_EQ(CAviWriter::FourCCText(kMjpegTag), "mjpg");
}

TEST(AviWriter, BroadcastCompressorsRefuseOtherSizes)
{
    EXPECT_EQ(CAviWriter::FixedSizeError(kDvTag, 720, 486),
              "Image size must be 720x480 or 720x576 for this AVI format");
    EXPECT_EQ(CAviWriter::FixedSizeError(kDvTag, 720, 480), "");
    EXPECT_EQ(CAviWriter::FixedSizeError(kDvTag, 720, 576), "");
    EXPECT_EQ(CAviWriter::FixedSizeError(kMjpegTag, 720, 486), "");
    EXPECT_EQ(CAviWriter::FixedSizeError(kMjpegTag, 1920, 1080),
              "Image size must be 720x486 or 720x576 for this AVI format");
    EXPECT_EQ(CAviWriter::FixedSizeError(0, 718, 486), "");
    // Motion JPEG in either case; the DV codes only as written in lower case.
    EXPECT_EQ(CAviWriter::FixedSizeError(0x47504A4D /* 'MJPG' */, 1920, 1080),
              "Image size must be 720x486 or 720x576 for this AVI format");
    EXPECT_EQ(CAviWriter::FixedSizeError(0x44535644 /* 'DVSD' */, 1920, 1080), "");
}

TEST(AviWriter, TheListStartsWithFullFrames)
{
    const std::vector<AviCompressorEntry>& list = CAviWriter::CompressorList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].fourCC, 0u);
    EXPECT_EQ(list[0].description, "Full Frames (Uncompressed)");
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_NE(list[i].fourCC, 0u) << list[i].description;
}

TEST(AviWriter, UncompressedFramesKeepTheBitmapStride)
{
    TempDir dir;
    const std::string path = dir.file("clip.avi");
    constexpr int32_t kWidth = 718;
    constexpr int32_t kHeight = 4;
    const int32_t stride = CAviWriter::RowStride(kWidth, 24);
    std::vector<uint8_t> bitmap(static_cast<size_t>(stride) * kHeight, 0x40);
    CAviWriter writer;
    ASSERT_TRUE(writer.Open(path, kWidth, kHeight, 29.97, 24, 0)) << writer.LastError();
    ASSERT_TRUE(writer.WriteFrame(bitmap.data()));
    ASSERT_TRUE(writer.WriteFrame(bitmap.data()));
    ASSERT_TRUE(writer.Finish()) << writer.LastError();

    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    ASSERT_EQ(format->nb_streams, 1u);
    const AVStream* stream = format->streams[0];
    EXPECT_EQ(stream->codecpar->codec_id, AV_CODEC_ID_RAWVIDEO);
    EXPECT_EQ(stream->codecpar->width, kWidth);
    // 29.97 frames a second at scale 1000.
    EXPECT_EQ(stream->avg_frame_rate.num * 1000, 29970 * stream->avg_frame_rate.den);
    AVPacket* packet = av_packet_alloc();
    int frames = 0;
    while (av_read_frame(format, packet) >= 0) {
        EXPECT_EQ(packet->size, stride * kHeight);
        ++frames;
        av_packet_unref(packet);
    }
    EXPECT_EQ(frames, 2);
    av_packet_free(&packet);
    avformat_close_input(&format);
}

} // namespace
} // namespace orvia::test
