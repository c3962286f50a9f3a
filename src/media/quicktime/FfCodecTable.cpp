#include "media/quicktime/FfCodecTable.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixfmt.h>
}

namespace orvia::qt {

namespace {

// ProRes profiles of FFmpeg's encoder: 422 and 4444.
constexpr int kProRes422Profile = 2;
constexpr int kProRes4444Profile = 4;

std::vector<FfCodecEntry> BuildFfCodecTable()
{
    const FfCodecEntry all[] = {
        {FourCharCode("rle "), "Animation", "qtrle", AV_PIX_FMT_RGB24, AV_PIX_FMT_ARGB, -1, true},
        {FourCharCode("raw "), "None", "rawvideo", AV_PIX_FMT_RGB24, AV_PIX_FMT_ARGB, -1, true},
        {FourCharCode("png "), "PNG", "png", AV_PIX_FMT_RGB24, AV_PIX_FMT_RGBA, -1, true},
        {FourCharCode("tga "), "TGA", "targa", AV_PIX_FMT_BGR24, AV_PIX_FMT_BGRA, -1, true},
        {FourCharCode("tiff"), "TIFF", "tiff", AV_PIX_FMT_RGB24, AV_PIX_FMT_RGBA, -1, true},
        {FourCharCode("jpeg"), "Photo - JPEG", "mjpeg", AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ420P, -1, false},
        {FourCharCode("mp4v"), "MPEG-4 Video", "mpeg4", AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV420P, -1, false},
        {FourCharCode("cvid"), "Cinepak", "cinepak", AV_PIX_FMT_RGB24, AV_PIX_FMT_RGB24, -1, false},
        {FourCharCode("apcn"), "Apple ProRes 422", "prores_ks", AV_PIX_FMT_YUV422P10LE, AV_PIX_FMT_YUV422P10LE,
         kProRes422Profile, false},
        {FourCharCode("ap4h"), "Apple ProRes 4444", "prores_ks", AV_PIX_FMT_YUV444P10LE, AV_PIX_FMT_YUVA444P10LE,
         kProRes4444Profile, false},
    };
    std::vector<FfCodecEntry> present;
    for (const FfCodecEntry& entry : all) {
        if (avcodec_find_encoder_by_name(entry.encoder))
            present.push_back(entry);
    }
    return present;
}

} // namespace

const std::vector<FfCodecEntry>& FfCodecTable()
{
    static const std::vector<FfCodecEntry> table = BuildFfCodecTable();
    return table;
}

const FfCodecEntry* FindFfCodec(OSType type)
{
    for (const FfCodecEntry& entry : FfCodecTable()) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

} // namespace orvia::qt
