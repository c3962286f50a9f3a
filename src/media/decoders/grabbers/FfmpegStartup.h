#pragma once

// The start-up check that decides whether movies may decode through FFmpeg:
// each FFmpeg library the program was built with must be the one loaded at
// run time (same major version), and the decoder must initialise. Called once
// by the application's start-up; IsFFmpegAvailable answers its result, and
// GetMovieFileFilter the file-dialog filter of the movie formats ("Movie
// files (*.avi;*.mov)" until a successful check fills in FFmpeg's formats).

#include "platform/dispatch/HResult.h"

#include <string>

namespace orvia {

class IAvService;

struct FfmpegLibrary
{
    const char* name;     // the Linux library, "libavcodec.so.59"
    unsigned buildMajor;  // the major version the program was built with
    unsigned loadedMajor; // the one loaded now
};

// The check over the libraries given and a decoder to initialise; false (and
// the log line "Cannot initialize FFmpeg; <library> not loaded") at the first
// library whose versions differ, false with its log line when the decoder
// does not initialise.
bool CheckFfmpeg(const FfmpegLibrary* libraries, size_t count, IAvService& decoder);
// The check of the libraries this program links.
bool InitializeFFmpeg();
bool IsFFmpegAvailable();
// The licence the loaded FFmpeg was built under, as it names it
// ("LGPL version 2.1 or later", "GPL version 2 or later", ...).
std::string FFmpegLicence();
const std::string& GetMovieFileFilter();

} // namespace orvia
