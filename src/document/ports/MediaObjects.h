#pragma once

// IMediaObjects: the program-wide media objects (the movie and clip decoding
// services that the scenes' movie objects share). The canvas document
// deletes them when it closes, after every output's scenes have been cleared
// (no movie object uses them any more) and before the host GL context is
// released (their frame rings and off-screen buffers are GL objects).
//
// A service; the program's movie services delete the movies' shared
// programs (src/app/MovieServices.h).
//
// Implemented by: orvia::CMovieServices (src/app/)

namespace orvia {

class IMediaObjects
{
public:
    virtual ~IMediaObjects() = default;

    // Closes and deletes every media object of the program.
    virtual void DeleteAll() = 0;
};

} // namespace orvia
