#include "support/media/MovieClips.h"

#include "platform/ipc/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia::test {

namespace {

const char* const kFfmpeg = "/usr/bin/ffmpeg";
constexpr int kMakeTimeoutMs = 120000;
const char* const kPicture = "testsrc2=size=64x48:rate=30000/1001";
const char* const kGrey = "color=c=0x404040:size=64x48:rate=30000/1001";
// A colour a frame, from the frame's number: every frame differs from every
// other, none is black, and a flat picture looks the same however it is
// filtered when drawn.
const char* const kFlatFrames =
    "color=c=black:size=64x48:rate=30000/1001,format=rgba,"
    "geq=r='40+mod(N\\,150)':g='40+floor(N/150)*60+mod(N*3\\,50)':b='60+mod(N*11\\,180)':a=255";
const char* const kStereoTone = "sine=frequency=440:sample_rate=48000:duration=10";
const char* const kMonoTone = "sine=frequency=1000:sample_rate=44100:duration=1";
// Loud enough that two of them together pass the 16-bit range.
const char* const kPicture25 = "testsrc2=size=64x48:rate=25";
const char* const kLoudTone = "aevalsrc=0.75*sin(2*PI*440*t)|0.75*sin(2*PI*550*t):s=48000:d=2";

struct ClipRecipe
{
    const char* file;
    std::vector<std::string> arguments; // after "-y -loglevel error"
};

std::vector<std::string> PictureInput(int frames)
{
    return {"-f", "lavfi", "-i", kPicture, "-frames:v", std::to_string(frames)};
}

ClipRecipe RecipeOf(MovieClip clip)
{
    auto with = [](std::vector<std::string> head, std::initializer_list<std::string> tail) {
        head.insert(head.end(), tail);
        return head;
    };
    switch (clip) {
    case MovieClip::QtrleArgbWithStereo48k:
        return {"qtrle.mov", {"-f", "lavfi", "-i", kPicture, "-f", "lavfi", "-i", kStereoTone, "-frames:v", "300",
                              "-ac", "2", "-c:v", "qtrle", "-pix_fmt", "argb", "-c:a", "pcm_s16le"}};
    case MovieClip::PngRgba:
        return {"png.mov", with(PictureInput(30), {"-c:v", "png", "-pix_fmt", "rgba"})};
    case MovieClip::PngHalfSize:
        return {"png-half.mov", with(PictureInput(30), {"-vf", "scale=32:24", "-c:v", "png", "-pix_fmt", "rgb24"})};
    case MovieClip::GreyMatte:
        return {"grey.mov", {"-f", "lavfi", "-i", kGrey, "-frames:v", "30", "-c:v", "png", "-pix_fmt", "rgb24"}};
    case MovieClip::Prores4444:
        return {"prores4444.mov",
                with(PictureInput(30), {"-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le"})};
    case MovieClip::ProresFlatTenSeconds:
        return {"prores4444-flat.mov", {"-f", "lavfi", "-i", kFlatFrames, "-frames:v", "300", "-c:v", "prores_ks",
                                        "-profile:v", "4444", "-pix_fmt", "yuva444p10le"}};
    case MovieClip::ProresStandard:
        return {"prores422.mov", with(PictureInput(30), {"-c:v", "prores_ks", "-profile:v", "2"})};
    case MovieClip::Mpeg4Mkv:
        return {"mpeg4.mkv", with(PictureInput(60), {"-c:v", "mpeg4", "-g", "12"})};
    case MovieClip::H264Mp4:
        return {"h264.mp4", with(PictureInput(30), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                                                    "-g", "15", "-bf", "2"})};
    case MovieClip::AudioOnlyMono44k:
        return {"mono44k.mov", {"-f", "lavfi", "-i", kMonoTone, "-c:a", "pcm_s16le"}};
    case MovieClip::PngWithMono44k:
        return {"png-mono44k.mov", {"-f", "lavfi", "-i", kPicture, "-f", "lavfi", "-i", kMonoTone, "-t", "1", "-c:v",
                                    "png", "-pix_fmt", "rgb24", "-c:a", "pcm_s16le"}};
    case MovieClip::RawStereo48k:
        // Input added by the folder: the first clip, whose samples these are.
        return {"stereo48k.raw", {"-vn", "-f", "s16le", "-c:a", "pcm_s16le"}};
    case MovieClip::LoudStereo25:
        // Cut by time, not by a frame count: ffmpeg stops every stream once the
        // video has its frames, with however much sound it had muxed by then.
        return {"loud25.mov", {"-f", "lavfi", "-i", kPicture25, "-f", "lavfi", "-i", kLoudTone, "-t", "2",
                               "-c:v", "png", "-pix_fmt", "rgba", "-c:a", "pcm_s16le"}};
    case MovieClip::RawLoudStereo25:
        return {"loud25.raw", {"-vn", "-f", "s16le", "-c:a", "pcm_s16le"}};
    case MovieClip::MjpegSmallFrames:
        return {"small.mjpeg", {"-f", "lavfi", "-i", "testsrc2=size=8x8:rate=25", "-frames:v", "1", "-c:v", "mjpeg",
                                "-f", "mjpeg"}};
    case MovieClip::MjpegLargeFrames:
        return {"large.mjpeg", {"-f", "lavfi", "-i", kPicture25, "-frames:v", "3", "-c:v", "mjpeg", "-f", "mjpeg"}};
    case MovieClip::MjpegSizeChange:
        // Input added by the folder: the two bare streams joined.
        return {"size-change.avi", {"-c:v", "copy"}};
    case MovieClip::NotMedia:
    case MovieClip::TruncatedMovie: break;
    }
    return {"", {}};
}

class ClipFolder
{
public:
    std::string Path(MovieClip clip)
    {
        std::lock_guard lock(m_lock);
        auto made = m_made.find(clip);
        if (made != m_made.end())
            return made->second;
        const std::string path = Make(clip);
        m_made[clip] = path;
        return path;
    }

private:
    std::string Make(MovieClip clip)
    {
        if (clip == MovieClip::NotMedia) {
            const std::string path = m_folder.file("not-media.mov");
            writeFile(path, std::string(4096, '\x5A'));
            return path;
        }
        if (clip == MovieClip::TruncatedMovie) {
            const std::string whole = readFile(MakeLocked(MovieClip::Prores4444));
            const std::string path = m_folder.file("truncated.mov");
            writeFile(path, whole.substr(0, 600));
            return path;
        }
        return MakeLocked(clip);
    }

    std::string MakeLocked(MovieClip clip)
    {
        auto made = m_made.find(clip);
        if (made != m_made.end())
            return made->second;
        const ClipRecipe recipe = RecipeOf(clip);
        const std::string path = m_folder.file(recipe.file);
        std::vector<std::string> arguments = {"-y", "-loglevel", "error", "-nostdin"};
        if (clip == MovieClip::RawStereo48k || clip == MovieClip::RawLoudStereo25) {
            // The raw samples of the clip they come from.
            const std::string movie = MakeLocked(clip == MovieClip::RawStereo48k ? MovieClip::QtrleArgbWithStereo48k
                                                                                  : MovieClip::LoudStereo25);
            arguments.insert(arguments.end(), {"-i", movie});
        }
        if (clip == MovieClip::MjpegSizeChange) {
            const std::string joined = m_folder.file("size-change.mjpeg");
            writeFile(joined, readFile(MakeLocked(MovieClip::MjpegSmallFrames)) +
                                  readFile(MakeLocked(MovieClip::MjpegLargeFrames)));
            arguments.insert(arguments.end(), {"-f", "mjpeg", "-framerate", "25", "-i", joined});
        }
        arguments.insert(arguments.end(), recipe.arguments.begin(), recipe.arguments.end());
        arguments.push_back(path);
        std::string error;
        const pid_t pid = SpawnProcess(kFfmpeg, arguments, {}, &error);
        EXPECT_GT(pid, 0) << "cannot run ffmpeg (scripts/deps installs it): " << error;
        int exitCode = -1;
        if (pid > 0) {
            EXPECT_EQ(WaitProcess(pid, kMakeTimeoutMs, &exitCode), IpcStatus::Ok);
        }
        EXPECT_EQ(exitCode, 0) << "ffmpeg could not make " << recipe.file;
        m_made[clip] = path;
        return path;
    }

    std::mutex m_lock;
    TempDir m_folder;
    std::map<MovieClip, std::string> m_made;
};

ClipFolder& Clips()
{
    static ClipFolder folder;
    return folder;
}

} // namespace

std::string MovieClipPath(MovieClip clip)
{
    return Clips().Path(clip);
}

} // namespace orvia::test
