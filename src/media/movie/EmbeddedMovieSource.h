#pragma once

// CEmbeddedMovieSource: the movies text windows place in their text
// (orvia::IEmbeddedMovieSource). A movie is found as its text names it or,
// when no such file exists, by its file name in the media folders of movies
// (MovieNameResolver.h); it loops, runs on the scene's frames, and shows its
// alpha as it is until the text's "inva" option inverts it. A file that does
// not open, or opens without pictures, gives no movie.
//
// User-interface thread, with the canvas view's GL context current.

#include "text/ports/TextFlowMovies.h"

namespace orvia {

class CEmbeddedMovieSource final : public IEmbeddedMovieSource
{
public:
    std::unique_ptr<CPrimitive> MakeMovie(const QString& file, int32_t* width, int32_t* height) override;
    void SetAlphaOption(CPrimitive& movie, bool on) override;

    // The file a text's movie name opens: the name itself when it names a
    // file, else the file of that name in the media folders; empty for none.
    static QString FindMovieFile(const QString& file);
};

} // namespace orvia
