#pragma once

// Movie clips for the decoder tests, made by FFmpeg's own ffmpeg when a test
// program first asks for them: FFmpeg's moving test picture at 64 x 48 and
// 30000/1001 frames a second in the codecs the decoders must handle, and
// sine tones of known rates and layouts, beside the raw samples they hold.

#include <string>

namespace orvia::test {

enum class MovieClip
{
    QtrleArgbWithStereo48k, // 300 frames of QuickTime Animation ARGB, 10 s of 48 kHz stereo 16-bit PCM
    PngRgba,                // 30 frames of PNG RGBA in .mov
    GreyMatte,              // 30 frames of PNG RGB in .mov, every pixel grey 0x40 (a matte for the clips above)
    Prores4444,             // 30 frames of ProRes 4444 with alpha in .mov
    ProresStandard,         // 30 frames of ProRes 422 (profile 2, "apcn") in .mov
    ProresFlatTenSeconds,   // 300 frames of ProRes 4444 with opaque alpha in .mov, each one flat colour of its own
    Mpeg4Mkv,               // 60 frames of MPEG-4 part 2 in Matroska, no alpha
    AudioOnlyMono44k,       // 1 s (44100 samples) of 44.1 kHz mono 16-bit PCM, no picture
    PngWithMono44k,         // 1 s of PNG RGB pictures in .mov with 1 s of 44.1 kHz mono 16-bit PCM
    RawStereo48k,           // the first clip's sound as ffmpeg decodes it, raw s16le samples
    LoudStereo25,           // 50 frames of PNG RGBA at 25 frames a second, 2 s of 48 kHz stereo at 3/4 of full scale
    RawLoudStereo25,        // that clip's sound as ffmpeg decodes it, raw s16le samples
    NotMedia,               // bytes no demuxer recognises
    TruncatedMovie,         // the first 600 bytes of the ProRes 4444 clip
    PngHalfSize,            // 30 frames of PNG RGB in .mov at 32 x 24 (half the others' size)
    H264Mp4,                // 30 frames of H.264 4:2:0 with B-frames in .mp4 (x264, a key frame every 15)
    MjpegSmallFrames,       // 1 frame of 8 x 8 Motion JPEG, the bare stream
    MjpegLargeFrames,       // 3 frames of 64 x 48 Motion JPEG, the bare stream
    MjpegSizeChange,        // the two streams above one after the other in .avi: 8 x 8, then 64 x 48 pictures
};

// The clip's path; the clip is made on first use (the test fails when
// ffmpeg cannot make it).
std::string MovieClipPath(MovieClip clip);

} // namespace orvia::test
