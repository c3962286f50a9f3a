#pragma once

// CQuickTime: one movie opened through the process's QuickTime interface
// (CQuickTimeInterface), over the in-process decoder (CQtInProc). It is
// registered with the interface from construction to destruction, so that
// the interface can close and reopen it around a restart of QuickTime, and
// counts as an open movie all that time. Frames are handed out under the
// interface's movie access lock, and none while all movies are reloaded.
// A movie of an Apple ProRes codec turns the interface's re-initialisation
// off for the rest of the run.
//
// The movie exporter (CQuickTimeExporter) is a CQuickTime too: its path is
// that of the movie it writes.

#include "media/quicktime/QtInProc.h"
#include "media/quicktime/QuickTimeInterface.h"

#include <string>

namespace orvia {
class CAudioBlock;
} // namespace orvia

namespace orvia::qt {

class CQuickTime : public IQuickTimeMovie
{
public:
    // Registers with `quickTime` and initialises it; opens `path` when given.
    explicit CQuickTime(CQuickTimeInterface& quickTime, const std::u16string& path = {});
    ~CQuickTime() override;
    CQuickTime(const CQuickTime&) = delete;
    CQuickTime& operator=(const CQuickTime&) = delete;

    // Close any open movie, then open this one.
    bool Open(const std::string& path);
    bool OpenWide(const std::u16string& path);
    // The movie again, by its wide path when it has one (a reload).
    bool Reopen() override;
    void Close() override;
    // The movie's shape and times, read when it opened.
    virtual bool OnOpened();

    // The pixels of `frame` (the decoder's picture), or null while a reload
    // runs, without a movie, or when the decoder has none.
    const uint8_t* FrameData(int32_t frame);
    // The whole sound as 16-bit PCM in the movie's channels: invalidMovie
    // without a movie, invalidTrack when it has no sound, memFullErr when
    // the block cannot be had; else the extraction's own codes.
    OSErr ExtractAudio(CAudioBlock& block);

    Movie GetMovie() const { return m_movie; }
    CQtInProc& Decoder() { return m_service; }
    CQuickTimeInterface& Interface() { return m_quickTime; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetBitDepth() const { return m_depth; }
    int32_t GetOpenResult() const { return m_openResult; }
    TimeScale GetTimeScale() const { return m_timeScale; }
    TimeValue GetDuration() const { return m_duration; }
    uint32_t GetSampleCount() const { return m_sampleCount; }
    float GetFrameRate() const { return m_frameRate; }

    // Whether a codec is one of Apple ProRes ('apco', 'apcn', 'ap4h',
    // 'apcs', 'apch'; first character highest or lowest).
    static bool IsProResCodec(uint32_t codecTag);

protected:
    void SetOpenResult(int32_t result) { m_openResult = result; }
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& Path() const { return m_path; }
    void SetMovieShape(int32_t width, int32_t height, int32_t depth);

private:
    bool Opened(HRESULT opened, const std::string& shownName);

    CQuickTimeInterface& m_quickTime;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 24;
    int32_t m_openResult = 0;
    std::string m_path;
    std::u16string m_widePath;
    Movie m_movie = nullptr;
    CQtInProc m_service;
    TimeScale m_timeScale = 0;
    TimeValue m_duration = 0;
    uint32_t m_sampleCount = 0;
    float m_frameRate = 0.0f;
};

} // namespace orvia::qt
