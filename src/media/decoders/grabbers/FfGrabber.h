#pragma once

// CFfGrabber: frames decoded by FFmpeg, in this process (CFfInProc) or in the
// media service process (CAvLocalPipeClient), as the preference
// "MOVIE_SERVICE" chooses at every open: 0 here, 1 in the service, any other
// value no FFmpeg at all (the open fails and the movie falls back to the
// other grabbers). Frames come top row first.

#include "media/decoders/grabbers/ServiceGrabber.h"

#include <functional>

namespace orvia {

class CFfGrabber : public CServiceGrabber
{
public:
    static constexpr int32_t kInProcess = 0;
    static constexpr int32_t kMediaService = 1;
    static constexpr const char* kServiceProgram = "orvia-avsvc";

    explicit CFfGrabber(const QString& path);

    bool Open() override;
    HRESULT ExtractAudio() override;

    // The decoder for a movie-service mode; null for a mode that names none.
    static std::unique_ptr<IAvService> MakeService(int32_t mode);
    // The mode the preferences give ("MOVIE_SERVICE", 0 without them).
    static int32_t ServiceMode();
};

} // namespace orvia
