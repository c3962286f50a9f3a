#pragma once

// CXmlMovieObjects: the movie objects XML template descriptions make
// (xmltemplates' IMovieObjects): the file opened in a new movie object,
// which goes on a new node "Media--" and the movie's name at the current
// frame of the view's current scene and lasts as long as the clip plays at
// the output's rate. A movie that does not bind to its texture takes its
// node out again. No dialog, no question and no macro line: the
// description is the record.

#include "xmltemplates/ports/MovieObjects.h"

namespace orvia {

class CXmlMovieObjects : public xmltemplates::IMovieObjects
{
public:
    CMoviePrimitive* CreateMoviePrimitive(const QString& file, CMfcglView& view) override;
};

} // namespace orvia
