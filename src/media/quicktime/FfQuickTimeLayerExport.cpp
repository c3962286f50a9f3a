// The QuickTime calls of writing a movie: the movie file and its one video
// track, media edits that add compressed samples (CMovieFileWriter), and
// flattening the finished movie into a self-contained file.

#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/FfQuickTimeLayerPrivate.h"
#include "media/quicktime/MovieFileWriter.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace orvia::qt {

MovieRecord::MovieRecord() = default;
MovieRecord::~MovieRecord() = default;

namespace {

CMovieFileWriter* WriterOf(Movie movie)
{
    return movie ? movie->writer.get() : nullptr;
}

CMovieFileWriter* WriterOfMedia(Media media)
{
    return media ? WriterOf(media->movie) : nullptr;
}

} // namespace

OSErr CFfQuickTimeLayer::CreateMovieFile(const FSSpec* spec, OSType, int16_t, int32_t createFlags, int16_t* resRefNum,
                                         Movie* movie)
{
    if (!spec || !movie || spec->path[0] == '\0')
        return Answer(paramErr);
    // The file is always made anew; without the flag an existing file is
    // refused, as QuickTime does.
    if ((createFlags & createMovieFileDeleteCurFile) == 0 && ::access(spec->path, F_OK) == 0)
        return Answer(cantCreateSingleForkFile);
    auto record = std::make_unique<MovieRecord>();
    record->writer = std::make_unique<CMovieFileWriter>(spec->path);
    if (!record->writer->Created())
        return Answer(cantCreateSingleForkFile);
    record->track.movie = record.get();
    if (resRefNum) {
        const int16_t number = m_nextRefNum++;
        m_openFiles[number] = spec->path;
        *resRefNum = number;
    }
    *movie = record.release();
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::AddMovieResource(Movie movie, int16_t, int16_t* resId, const char*)
{
    CMovieFileWriter* writer = WriterOf(movie);
    if (!writer)
        return Answer(invalidMovie);
    if (resId)
        *resId = 0;
    return Answer(writer->Finish());
}

void CFfQuickTimeLayer::SetMovieTimeScale(Movie movie, TimeScale scale)
{
    CMovieFileWriter* writer = WriterOf(movie);
    if (!writer || scale < 1) {
        // A decoded movie keeps the time scale of its video stream.
        Answer(writer ? paramErr : unimpErr);
        return;
    }
    writer->SetMovieTimeScale(scale);
    movie->scale = scale;
    Answer(noErr);
}

Track CFfQuickTimeLayer::NewMovieTrack(Movie movie, Fixed width, Fixed height, int16_t)
{
    CMovieFileWriter* writer = WriterOf(movie);
    const int32_t pixelsWide = width / kFixedOne;
    const int32_t pixelsHigh = height / kFixedOne;
    if (!writer || writer->HasTrack() || pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > kMaxWorldSide ||
        pixelsHigh > kMaxWorldSide) {
        Answer(writer ? paramErr : invalidMovie);
        return nullptr;
    }
    writer->SetTrackSize(pixelsWide, pixelsHigh);
    movie->width = static_cast<uint32_t>(pixelsWide);
    movie->height = static_cast<uint32_t>(pixelsHigh);
    movie->hasVideo = true;
    Answer(noErr);
    return &movie->track;
}

Media CFfQuickTimeLayer::NewTrackMedia(Track track, OSType mediaType, TimeScale scale, Handle, OSType)
{
    CMovieFileWriter* writer = track ? WriterOf(track->movie) : nullptr;
    if (!writer || mediaType != VideoMediaType || scale < 1) {
        Answer(writer ? paramErr : invalidTrack);
        return nullptr;
    }
    writer->SetMediaTimeScale(scale);
    track->movie->scale = scale;
    Answer(noErr);
    return track;
}

OSErr CFfQuickTimeLayer::BeginMediaEdits(Media media)
{
    CMovieFileWriter* writer = WriterOfMedia(media);
    if (!writer)
        return Answer(invalidMedia);
    writer->BeginEdits();
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::EndMediaEdits(Media media)
{
    CMovieFileWriter* writer = WriterOfMedia(media);
    if (!writer)
        return Answer(invalidMedia);
    writer->EndEdits();
    return Answer(noErr);
}

OSErr CFfQuickTimeLayer::AddMediaSample(Media media, Handle data, int32_t offset, int32_t size, TimeValue duration,
                                        Handle description, int32_t samples, int16_t flags, TimeValue* sampleTime)
{
    CMovieFileWriter* writer = WriterOfMedia(media);
    if (!writer)
        return Answer(invalidMedia);
    if (!data || !data->bytes || !description || !description->bytes || offset < 0 || size < 1 ||
        samples != 1 || offset > data->size - size)
        return Answer(paramErr);
    const TimeValue start = writer->Duration();
    const OSErr added = writer->AddSample(description->bytes, description->size, data->bytes + offset, size,
                                          duration, (flags & mediaSampleNotSync) == 0);
    if (added == noErr) {
        media->movie->frames = writer->SampleCount();
        if (sampleTime)
            *sampleTime = start;
    }
    return Answer(added);
}

OSErr CFfQuickTimeLayer::InsertMediaIntoTrack(Track track, TimeValue trackStart, TimeValue mediaTime,
                                              TimeValue mediaDuration, Fixed rate)
{
    CMovieFileWriter* writer = track ? WriterOf(track->movie) : nullptr;
    if (!writer)
        return Answer(invalidTrack);
    // The track holds its media whole, from its start, at the normal rate.
    if (trackStart != 0 || mediaTime != 0 || mediaDuration != writer->Duration() || rate != kFixedOne)
        return Answer(paramErr);
    return Answer(noErr);
}

Movie CFfQuickTimeLayer::FlattenInto(Movie movie, const std::string& destination)
{
    CMovieFileWriter* writer = WriterOf(movie);
    if (!writer || destination.empty()) {
        Answer(writer ? paramErr : invalidMovie);
        return nullptr;
    }
    if (const OSErr finished = writer->Finish(); finished != noErr) {
        Answer(finished);
        return nullptr;
    }
    if (const OSErr flattened = CMovieFileWriter::Flatten(writer->Path(), destination); flattened != noErr) {
        Answer(flattened);
        return nullptr;
    }
    Movie flat = nullptr;
    if (MakeMovie(&flat, destination, nullptr) != noErr)
        return nullptr;
    return flat;
}

Movie CFfQuickTimeLayer::FlattenMovieData(Movie movie, int32_t, const FSSpec* file, OSType, int16_t, int32_t)
{
    return FlattenInto(movie, file ? std::string(file->path) : std::string());
}

Movie CFfQuickTimeLayer::FlattenMovieDataToDataRef(Movie movie, int32_t, Handle dataRef, OSType dataRefType, OSType,
                                                   int16_t, int32_t)
{
    if (!dataRef || !dataRef->bytes || dataRef->size < 1 || dataRefType != kPathDataRefType) {
        Answer(couldNotResolveDataRef);
        return nullptr;
    }
    return FlattenInto(movie, std::string(reinterpret_cast<const char*>(dataRef->bytes),
                                          static_cast<size_t>(dataRef->size)));
}

} // namespace orvia::qt
