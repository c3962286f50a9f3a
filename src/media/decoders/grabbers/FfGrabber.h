#pragma once

// CFfGrabber: frames decoded by FFmpeg, in this process (CFfInProc) or in the
// media service process (CAvLocalPipeClient), as the preference
// "MOVIE_SERVICE" chooses at every open: 0 here, 1 in the service, any other
// value no FFmpeg at all (the open fails and the movie falls back to the
// other grabbers). Frames come top row first. The decoder reads ahead on a
// thread of its own from the open, into a ring of at least
// kDecodeAheadFrames frames (more when the movie's prefetch count asks for
// more), so that the play takes ready frames.

#include "media/decoders/grabbers/ServiceGrabber.h"

#include <functional>

namespace orvia {

class CFfGrabber : public CServiceGrabber
{
public:
    static constexpr int32_t kInProcess = 0;
    static constexpr int32_t kMediaService = 1;
    static constexpr const char* kServiceProgram = "orvia-avsvc";
    // About 200 ms at 29.97: a frame slower to decode than a period now and
    // then does not make the play wait.
    static constexpr int32_t kDecodeAheadFrames = 6;

    explicit CFfGrabber(const QString& path);

    bool Open() override;
    HRESULT ExtractAudio() override;
    // A ring of max(count, kDecodeAheadFrames), read into again at once.
    void Prefetch(int32_t count) override;
    // From the next Open on, decoded here: a movie without alpha hands its
    // frames out as BGRA words, every alpha byte 255 (CFfInProc::
    // SetOpaqueInWords), which a renderer that draws on the CPU takes as a
    // copy. The movie manager asks for it; a preview that reads the pixels
    // itself keeps BGR.
    void SetOpaqueInWords(bool on) { m_opaqueInWords = on; }

private:
    bool m_opaqueInWords = false;

    // The decoder for a movie-service mode; null for a mode that names none.
    static std::unique_ptr<IAvService> MakeService(int32_t mode);
    // The mode the preferences give ("MOVIE_SERVICE", 0 without them).
    static int32_t ServiceMode();
};

} // namespace orvia
