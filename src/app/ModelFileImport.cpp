#include "app/ModelFileImport.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"

namespace orvia {

std::unique_ptr<CPrimitive> CModelFileImport::Create3DObject(const QString& file, bool triangleStrips)
{
    // A stored object's path is completed from the file it came from.
    return LoadModelFile(file, triangleStrips, false);
}

} // namespace orvia
