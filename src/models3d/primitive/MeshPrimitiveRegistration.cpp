#include "models3d/primitive/MeshPrimitiveRegistration.h"

#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

std::unique_ptr<CPrimitive> MakeWavefront(int32_t, int32_t)
{
    return std::make_unique<CWavefrontPrimitive>();
}

std::unique_ptr<CPrimitive> MakeStudio(int32_t, int32_t)
{
    return std::make_unique<C3DStudioPrimitive>();
}

std::unique_ptr<CPrimitive> MakeCollada(int32_t, int32_t)
{
    return std::make_unique<C3DColladaPrimitive>();
}

// The stored form supplies a card's square.
std::unique_ptr<CPrimitive> MakePicture(int32_t, int32_t)
{
    return std::make_unique<CPicturePrimitive>(false);
}

} // namespace

void RegisterMeshPrimitives()
{
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::WavefrontObject, &MakeWavefront);
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::StudioObject, &MakeStudio);
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::ColladaObject, &MakeCollada);
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::PictureObject, &MakePicture);
}

} // namespace orvia
