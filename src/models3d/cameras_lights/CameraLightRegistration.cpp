#include "models3d/cameras_lights/CameraLightRegistration.h"

#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/ColladaDirectionalLightPrimitive.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

template <class T>
std::unique_ptr<CPrimitive> MakePlain(int32_t, int32_t)
{
    return std::make_unique<T>();
}

template <class T>
std::unique_ptr<CPrimitive> MakeNumberedLight(int32_t, int32_t index)
{
    return std::make_unique<T>(index, nullptr);
}

std::unique_ptr<CPrimitive> MakeGlobalLight(int32_t, int32_t)
{
    auto light = std::make_unique<CGlobalLightPrimitive>();
    if (!light->IsValid()) {
        return nullptr;
    }
    return light;
}

} // namespace

void RegisterCameraAndLightPrimitives()
{
    PrimitiveFactory& factory = orvia::ServiceOrDefault<PrimitiveFactory>();
    factory.Register(ptype::OrthographicCamera, &MakePlain<COrthographicCameraPrimitive>);
    factory.Register(ptype::PerspectiveCamera, &MakePlain<CPerspectiveCameraPrimitive>);
    factory.Register(ptype::ColladaCamera, &MakePlain<CColladaPerspectiveCameraPrimitive>);
    factory.Register(ptype::CameraTarget, &MakePlain<CCameraTarget>);
    factory.Register(ptype::GlobalLight, &MakeGlobalLight);
    factory.Register(ptype::DirectionalLight, &MakeNumberedLight<CDirectionalLightPrimitive>);
    factory.Register(ptype::PositionalLight, &MakeNumberedLight<CPositionalLightPrimitive>);
    factory.Register(ptype::SpotLight, &MakeNumberedLight<CSpotLightPrimitive>);
    factory.Register(ptype::ColladaDirectionalLight, &MakeNumberedLight<CColladaDirectionalLightPrimitive>);
    factory.Register(ptype::ColladaSpotLight, &MakeNumberedLight<CColladaSpotLightPrimitive>);
}

} // namespace orvia
