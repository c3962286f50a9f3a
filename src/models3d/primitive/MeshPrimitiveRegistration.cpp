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
    PrimitiveFactory::Instance().Register(ptype::WavefrontObject, &MakeWavefront);
    PrimitiveFactory::Instance().Register(ptype::StudioObject, &MakeStudio);
    PrimitiveFactory::Instance().Register(ptype::ColladaObject, &MakeCollada);
    PrimitiveFactory::Instance().Register(ptype::PictureObject, &MakePicture);
}

} // namespace orvia
