#pragma once

// IPluginObjectMovies: the movies a plug-in object's texture layers play,
// as the "Surface" page reaches them: after a movie file went onto a
// surface, the page gives the movie dialog's settings to the movie managers
// of the layers that play that file.
//
// A service of the plug-in objects, installed by the program: without it a
// plug-in object's movie plays with the movie manager's defaults.
// User-interface thread only.
//
// Implemented by: orvia::plugins::CPluginObjectMovieLayers
// (src/plugins/objects3d/PluginObjectMovieLayers.h)

#include <QString>

#include <vector>

class CPrimitive;

namespace orvia {
class CMovieMgr;
}

namespace orvia::ui {

class IPluginObjectMovies
{
public:
    virtual ~IPluginObjectMovies() = default;
    // The movie managers of the object's movie layers that play `file`
    // (any surface); empty for a primitive that is no plug-in object.
    virtual std::vector<CMovieMgr*> LayerMovies(CPrimitive& object, const QString& file) = 0;
};

} // namespace orvia::ui
