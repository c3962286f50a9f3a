#pragma once

// CFfQuickTimeLayer: this system's layer behind the QuickTime interface. The
// calls of movie decoding run over FFmpeg (a movie is a CFfInProc; its time
// is counted in the video stream's frame ticks; MoviesTask draws the frame at
// the movie's time into its GWorld, 32-bit GWorlds in ARGB order, 24-bit ones
// in BGR order, rows padded to 4 bytes); offscreen worlds and handles are
// plain memory. Whole-movie audio extraction runs over FFmpeg too
// (FfQuickTimeLayerAudio.cpp): the movie's sound decoded whole and resampled
// by libswresample to 48000 Hz signed 16-bit, handed out in the format the
// caller set, which must be that one. Writing a movie runs over FFmpeg's
// QuickTime muxer (FfQuickTimeLayerExport.cpp, CMovieFileWriter), and image
// compression over its encoders (FfQuickTimeLayerCompress.cpp, the codecs
// of FfCodecTable.h); the standard compression component keeps its settings
// in this system's own bytes (CompressionSettingsBytes.h) and shows its
// dialog through the compression dialogs' service. Export to other files,
// metadata and atom containers are not served (FfQuickTimeLayerUnserved.cpp):
// they answer unimpErr (-4), or null or 0 where the call has no code, and
// set it as the movies error.
//
// GetMoviesError answers the code of the last call that sets one, as the
// callers expect of calls without a code of their own; GetMoviesStickyError
// the first failure since ClearMoviesStickyError.

#include "media/quicktime/QuickTimeLayer.h"

#include <map>
#include <string>

namespace orvia::qt {

class CFfQuickTimeLayer : public IQuickTimeLayer
{
public:
    // The code past the last video sample (the movie's end).
    static constexpr OSErr kInvalidTime = -2015;

    CFfQuickTimeLayer();
    ~CFfQuickTimeLayer() override;

#define ORVIA_QT_CALL(result, name, params, args, failure) result name params override;
#define ORVIA_QT_VOID_CALL(name, params, args) void name params override;
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL

    // The type of the data references this layer makes: a path.
    static constexpr OSType kPathDataRefType = FourCharCode("path");

private:
    OSErr Answer(OSErr code);
    OSErr MakeMovie(Movie* movie, const std::string& path, int16_t* resId);
    Movie FlattenInto(Movie movie, const std::string& destination);

    static constexpr Fixed kFixedMax = 0x7FFFFFFF;
    static constexpr Fixed kFixedMin = static_cast<Fixed>(0x80000000u);

    OSErr m_lastError = noErr;
    OSErr m_stickyError = noErr;
    std::map<int16_t, std::string> m_openFiles;
    int16_t m_nextRefNum = 1;
    GWorldPtr m_currentWorld = nullptr;
};

} // namespace orvia::qt
