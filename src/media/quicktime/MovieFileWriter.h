#pragma once

// CMovieFileWriter: the file of a QuickTime movie being written by the
// layer (CFfQuickTimeLayer's CreateMovieFile): one video track whose
// samples, each compressed by itself, go into the file through FFmpeg's
// QuickTime muxer at the media's time scale, each with its own duration.
// The stream is set up by the first sample, from its image description
// (codec, size, depth). Flatten copies a finished movie into a new file
// with its index first, as a self-contained movie.

#include "media/quicktime/QuickTimeTypes.h"

#include <memory>
#include <string>

namespace orvia::qt {

class CMovieFileWriter
{
public:
    // Makes `path` an empty file (replacing one that is there).
    explicit CMovieFileWriter(std::string path);
    ~CMovieFileWriter();
    CMovieFileWriter(const CMovieFileWriter&) = delete;
    CMovieFileWriter& operator=(const CMovieFileWriter&) = delete;

    bool Created() const { return m_created; }
    const std::string& Path() const { return m_path; }

    void SetTrackSize(int32_t width, int32_t height);
    bool HasTrack() const { return m_trackWidth > 0; }
    void SetMediaTimeScale(TimeScale scale) { m_mediaScale = scale; }
    TimeScale MediaTimeScale() const { return m_mediaScale; }
    void SetMovieTimeScale(TimeScale scale) { m_movieScale = scale; }
    void BeginEdits() { m_editing = true; }
    void EndEdits() { m_editing = false; }
    bool Editing() const { return m_editing; }
    // The media's whole duration (its samples' durations added).
    TimeValue Duration() const { return static_cast<TimeValue>(m_duration); }
    int32_t SampleCount() const { return m_samples; }

    // One compressed sample as an image description describes it.
    OSErr AddSample(const uint8_t* description, int32_t descriptionSize, const uint8_t* data, int32_t size,
                    TimeValue duration, bool sync);
    // Writes the movie's index; nothing more is added after.
    OSErr Finish();

    // A finished movie `from` into `to`, index first.
    static OSErr Flatten(const std::string& from, const std::string& to);

    struct Muxer;

private:
    OSErr OpenMuxer(OSType codec, int32_t width, int32_t height, int32_t depth);

    std::string m_path;
    bool m_created = false;
    bool m_editing = false;
    bool m_finished = false;
    int32_t m_trackWidth = 0;
    int32_t m_trackHeight = 0;
    TimeScale m_mediaScale = 600;
    TimeScale m_movieScale = 600;
    int64_t m_duration = 0;
    int32_t m_samples = 0;
    OSType m_codec = 0;
    std::unique_ptr<Muxer> m_muxer;
};

} // namespace orvia::qt
