#pragma once

// IMovieProperties: the "Media Properties" dialog as the canvas view asks for
// it when the operator inserts a movie object or edits the selected one.
// The view owns the object and its node; the dialog reads the object's
// values, lets the operator change them and, on OK, gives them to it.
//
// Without it (no dialog installed) the view's movie commands do nothing.
//
// Implemented by: ui/MoviePropertiesEditor.h, installed by the application.

#include <QString>

class QWidget;

namespace orvia {
class CMoviePrimitive;
}

namespace orvia::views {

// What the output the movie plays on asks of the dialog's checks.
struct MovieOutput
{
    double frameRate = 29.97;
    bool limitsMovieHeight = false;
};

class IMovieProperties
{
public:
    virtual ~IMovieProperties() = default;
    // The movie file of a new movie object as the operator picks it; empty
    // when the operator cancels.
    virtual QString ChooseMovieFile(QWidget* parent) = 0;
    // "Media Properties" on `movie`, modal; on OK its values go to the movie.
    // False when the operator cancels or the movie refuses the values.
    virtual bool EditMovie(CMoviePrimitive& movie, const MovieOutput& output, QWidget* parent) = 0;
};

} // namespace orvia::views
