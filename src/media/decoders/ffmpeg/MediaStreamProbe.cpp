#include "media/decoders/ffmpeg/MediaStreamProbe.h"

#include "media/decoders/ffmpeg/FfInput.h"

namespace orvia {

bool MediaFileHasVideo(const QString& path)
{
    AVFormatContext* format = OpenLocalMediaFile(path.toStdString());
    if (!format)
        return false;
    bool video = false;
    for (unsigned n = 0; n < format->nb_streams && !video; ++n) {
        const AVStream* stream = format->streams[n];
        video = stream->codecpar && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
    }
    avformat_close_input(&format);
    return video;
}

} // namespace orvia
