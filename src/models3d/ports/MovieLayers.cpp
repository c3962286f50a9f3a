#include "models3d/ports/MovieLayers.h"

#include "media/movie/MovieMgr.h"

namespace orvia {

bool IMovieLayers::AdoptMovie(const MaterialLayer&, std::unique_ptr<CMovieMgr> manager)
{
    manager.reset();
    return false;
}

} // namespace orvia
