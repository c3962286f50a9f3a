#include "media/decoders/grabbers/FfmpegStartup.h"

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/ffmpeg/MovieFileFilter.h"
#include "platform/log/Logger.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <mutex>
#include <string>

namespace orvia {

namespace {

constexpr const char* kStartupLog = "Movies";
constexpr size_t kFilterCapacity = 32768;

std::atomic<bool> s_available{false};
std::mutex s_filterLock; // guards Filter()

std::string& Filter()
{
    static std::string filter = "Movie files (*.avi;*.mov)";
    return filter;
}

#define ORVIA_STR2(x) #x
#define ORVIA_STR(x) ORVIA_STR2(x)

unsigned Major(unsigned version)
{
    return version >> 16;
}

} // namespace

bool CheckFfmpeg(const FfmpegLibrary* libraries, size_t count, IAvService& decoder)
{
    CLogger& log = CLogger::Instance();
    for (size_t i = 0; i < count; ++i) {
        if (libraries[i].buildMajor != libraries[i].loadedMajor) {
            log.Log(3, kStartupLog, "Cannot initialize FFmpeg; %s not loaded", libraries[i].name);
            return false;
        }
    }
    const HRESULT hr = decoder.Initialize();
    if (Failed(hr)) {
        log.Log(7, kStartupLog, "Cannot initialize FFmpeg; the decoder failed to start. Error: %X",
                static_cast<uint32_t>(hr));
        return false;
    }
    return true;
}

bool InitializeFFmpeg()
{
    const FfmpegLibrary libraries[] = {
        {"libavcodec.so." ORVIA_STR(LIBAVCODEC_VERSION_MAJOR), LIBAVCODEC_VERSION_MAJOR, Major(avcodec_version())},
        {"libavformat.so." ORVIA_STR(LIBAVFORMAT_VERSION_MAJOR), LIBAVFORMAT_VERSION_MAJOR, Major(avformat_version())},
        {"libavutil.so." ORVIA_STR(LIBAVUTIL_VERSION_MAJOR), LIBAVUTIL_VERSION_MAJOR, Major(avutil_version())},
        {"libswscale.so." ORVIA_STR(LIBSWSCALE_VERSION_MAJOR), LIBSWSCALE_VERSION_MAJOR, Major(swscale_version())},
        {"libswresample.so." ORVIA_STR(LIBSWRESAMPLE_VERSION_MAJOR), LIBSWRESAMPLE_VERSION_MAJOR,
         Major(swresample_version())},
    };
    CFfInProc decoder;
    const bool ok = CheckFfmpeg(libraries, std::size(libraries), decoder);
    decoder.Shutdown();
    if (ok) {
        std::lock_guard<std::mutex> guard(s_filterLock);
        Filter() = BuildMovieFileFilter(kFilterCapacity);
    }
    s_available.store(ok);
    return ok;
}

bool IsFFmpegAvailable()
{
    return s_available.load();
}

std::string FFmpegLicence()
{
    const char* licence = avcodec_license();
    return licence ? licence : "";
}

const std::string& GetMovieFileFilter()
{
    std::lock_guard<std::mutex> guard(s_filterLock);
    return Filter();
}

} // namespace orvia
