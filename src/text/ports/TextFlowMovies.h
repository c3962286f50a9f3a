#pragma once

// IEmbeddedMovieSource: what a text window asks of the media subsystem for a
// movie placed in its text flow (element kind 10): a prepared movie
// primitive (type 27) with a frame source, and the movie's alpha option (the
// rich text's "inva" keyword). The media subsystem installs it as a service;
// without one no movie is placed (CWindow2D::InsertMovie answers false and
// the rich text's "mov" record STG_E_FILENOTFOUND) and the option changes
// nothing.
//
// Called on the user-interface thread, with the canvas view's GL context
// current.
//
// Implemented by: orvia::CEmbeddedMovieSource of src/media/movie/ (installed by the application)

#include <QString>

#include <cstdint>
#include <memory>

class CPrimitive;

namespace orvia {

class IEmbeddedMovieSource
{
public:
    virtual ~IEmbeddedMovieSource() = default;
    // A movie of `file` (found as given or in the media folder of movies),
    // its first switch on, the other three and the alpha option off,
    // prepared, and the size of its frames. Null when the file cannot be
    // played or gives no frames.
    virtual std::unique_ptr<CPrimitive> MakeMovie(const QString& file, int32_t* width, int32_t* height) = 0;
    // Sets the movie's alpha option and lets it apply its settings again.
    virtual void SetAlphaOption(CPrimitive& movie, bool on) = 0;
};

} // namespace orvia
