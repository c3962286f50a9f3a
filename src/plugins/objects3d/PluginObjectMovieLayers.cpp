#include "plugins/objects3d/PluginObjectMovieLayers.h"

#include "plugins/objects3d/Generic3DPrim.h"
#include "plugins/objects3d/MaterialMap.h"
#include "plugins/objects3d/SurfaceInfo.h"

namespace orvia::plugins {

std::vector<CMovieMgr*> CPluginObjectMovieLayers::LayerMovies(CPrimitive& object, const QString& file)
{
    std::vector<CMovieMgr*> movies;
    auto* generic = dynamic_cast<CGeneric3DPrim*>(&object);
    if (!generic || file.isEmpty())
        return movies;
    for (const auto& [index, base] : generic->Materials().Materials()) {
        (void)index;
        for (CSurfaceInfo* layer = base.get(); layer; layer = layer->next.get()) {
            if (layer->kind == layerkind::Movie && layer->movie && layer->fileName.compare(file, Qt::CaseInsensitive) == 0)
                movies.push_back(layer->movie.get());
        }
    }
    return movies;
}

} // namespace orvia::plugins
