#include "media/decoders/ffmpeg/VideoStreamProbe.h"

#include "media/decoders/ffmpeg/FfInput.h"

namespace orvia {

int32_t CountVideoStreams(const QString& path)
{
    AVFormatContext* format = OpenLocalMediaFile(path.toStdString());
    if (!format)
        return -1;
    int32_t videoStreams = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const bool picture = stream->codecpar && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (picture && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
            ++videoStreams;
    }
    avformat_close_input(&format);
    return videoStreams;
}

} // namespace orvia
