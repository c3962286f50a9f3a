#pragma once

// IMovieObjects: the movie object a description's `movie` element makes
// where autocreate allows: a movie of the file on a new node of the canvas
// view's current scene, made without a dialog or a question, as the
// automation element operations make one. The scene builder has made the
// described scene current before it asks.
//
// Called on the user-interface thread.
//
// Implemented by: orvia::CXmlMovieObjects (src/app/XmlMovieObjects.h),
// installed by the application at start-up beside the XML template updater.

#include <QString>

class CMfcglView;

namespace orvia {
class CMoviePrimitive;
}

namespace orvia::xmltemplates {

class IMovieObjects
{
public:
    virtual ~IMovieObjects() = default;
    // The new movie object, whose owner node is the new node; null when the
    // file does not play or the view has no scene (nothing is left behind).
    virtual CMoviePrimitive* CreateMoviePrimitive(const QString& file, CMfcglView& view) = 0;
};

} // namespace orvia::xmltemplates
