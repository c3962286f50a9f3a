#pragma once

// CAviWriter: one video stream into an AVI file through FFmpeg. Frames come
// as Windows bitmaps do: rows bottom-up, B, G, R (and A at 32 bits), each
// row padded to 4 bytes (RowStride). With no compressor (four-character
// code 0) the frames are stored as they come, uncompressed; otherwise the
// FFmpeg encoder that AVI files name by that code compresses them.
//
// The compressor list (process-wide, built on first use and on request):
// row 0 {0, "Full Frames (Uncompressed)"}, then every encoder that an AVI
// file can hold and that opens for a 1920 x 1080 frame, by its code.
// Hardware encoders and those that run thread pools of their own (the
// external AV1 and HEVC libraries: slow to start at that size, and one of
// them blocks when closed unused) are left out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia {

struct AviCompressorEntry
{
    uint32_t fourCC = 0;
    std::string description;
};

class CAviWriter
{
public:
    static constexpr const char* kUncompressed = "Full Frames (Uncompressed)";

    CAviWriter();
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    static const std::vector<AviCompressorEntry>& CompressorList();
    static void BuildAviCompressorList();
    // The four-character code as text ("mjpg"), first character lowest.
    static std::string FourCCText(uint32_t fourCC);
    // ((width x bits + 31) / 32) x 4.
    static int32_t RowStride(int32_t width, int32_t bitsPerPixel);
    // Empty when the compressor takes frames of this size; else the message
    // ("Image size must be 720x480 or 720x576 for this AVI format").
    static std::string FixedSizeError(uint32_t fourCC, int32_t width, int32_t height);

    // Opens `path` for frames of this size, rate (frames a second; stored
    // as scale 1000) and depth (24 or 32) through the compressor `fourCC`.
    bool Open(const std::string& path, int32_t width, int32_t height, double rate, int32_t bitsPerPixel,
              uint32_t fourCC);
    // One frame of RowStride x height bytes.
    bool WriteFrame(const uint8_t* bitmap);
    // Writes the file's end; false when anything failed.
    bool Finish();
    const std::string& LastError() const { return m_error; }

    struct Stream;

private:
    bool Fail(const std::string& text);
    bool Drain(bool flush);

    std::unique_ptr<Stream> m_stream;
    int64_t m_samples = 0;
    std::string m_error;
};

} // namespace orvia
