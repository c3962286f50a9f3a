#include "app/ModelFileImport.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"

namespace orvia {

std::unique_ptr<CPrimitive> CModelFileImport::Create3DObject(const QString& file)
{
    // Imported geometry is drawn as the file gives it: no strips, and a
    // stored object's path is completed from the file it came from.
    return LoadModelFile(file, false, false);
}

} // namespace orvia
