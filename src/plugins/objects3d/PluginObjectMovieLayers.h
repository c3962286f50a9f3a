#pragma once

// CPluginObjectMovieLayers: the movie managers of a plug-in object's movie
// layers that play a file (every material's chain of layers), for the
// "Surface" page's movie settings.

#include "ui/ports/PluginObjectMovies.h"

namespace orvia::plugins {

class CPluginObjectMovieLayers final : public orvia::ui::IPluginObjectMovies
{
public:
    std::vector<CMovieMgr*> LayerMovies(CPrimitive& object, const QString& file) override;
};

} // namespace orvia::plugins
