#include "app/SqueezeLibraryLoader.h"

#include "output/sdboard/SqueezerLibrary.h"

namespace orvia {

CSqueezeLibraryLoader::CSqueezeLibraryLoader() = default;

CSqueezeLibraryLoader::~CSqueezeLibraryLoader() = default;

bool CSqueezeLibraryLoader::Load()
{
    if (!m_library)
        m_library = std::make_unique<SqueezerLibrary>();
    return m_library->Load();
}

void CSqueezeLibraryLoader::Unload()
{
    // The binding goes with the library: nothing else holds it.
    m_library.reset();
}

} // namespace orvia
