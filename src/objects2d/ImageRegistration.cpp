#include "objects2d/ImageRegistration.h"

#include "objects2d/2DObjectPrimitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

std::unique_ptr<CPrimitive> MakeImage(int32_t, int32_t)
{
    return std::make_unique<C2DObjectPrimitive>();
}

} // namespace

void RegisterImagePrimitive()
{
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Image2D, &MakeImage);
}

} // namespace orvia
