#pragma once

// The camera a new canvas gets, for a test's own scene, and where it shows a
// pixel: objects are placed in scene units, two units in front of the
// camera, where the camera view of a raster shows a given pixel.

#include "gl/CS.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

#include <array>
#include <cmath>

namespace orvia::test {

// The depth objects are placed at, and the height the camera sees there
// (2 x 3.2 x tan 22.5 degrees scene units).
constexpr double kPlacementDepth = -2.0;
inline double PlacementHalfHeight()
{
    return (CCameraPrimitive::kEyeDistance - kPlacementDepth) * std::tan(CCameraPrimitive::kDefaultFieldOfView * M_PI / 360.0);
}

// Adds a perspective camera with its default keys (at the origin, looking
// down -z) to `scene`; the scene holds its node. With `lastFrame` 0 or more
// the camera's node ends there (a camera holds its state past its frames),
// so that it adds nothing to the length of a shorter scene.
inline CNode* AddCanvasCamera(CSceneGraph& scene, int32_t lastFrame = -1)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    auto* node = new CNode(camera, &scene, true);
    node->AddRef();
    node->SetName(QStringLiteral("Camera"));
    const bool added = scene.AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        camera->AddDefaultKeys();
        if (lastFrame >= 0)
            node->SetEndFrame(lastFrame, false, false);
    }
    node->Release();
    return added ? node : nullptr;
}

// Registers the camera and light kinds with the primitive factory, for
// suites below the 3D models that read messages holding a camera.
inline void RegisterCanvasCameraKinds()
{
    orvia::RegisterCameraAndLightPrimitives();
}

// The raster a scene's camera takes its shape from: the standard its output
// shows it on, else the process's default raster.
inline CS CameraRaster(CSceneGraph& scene)
{
    CPerspectiveCameraPrimitive probe;
    orvia::ISceneOutput* output = scene.GetFrameBuffer();
    CS raster;
    if (output && output->GetCanvasStandard(scene, &raster))
        return raster;
    return probe.GetOutputRect();
}

// The scene point at the placement depth that the camera view of `raster`
// shows at pixel (x, y), y up from the bottom (GL's window y).
inline std::array<double, 3> SceneAtPixel(const CS& raster, double x, double y)
{
    const double half = PlacementHalfHeight();
    const double aspect = raster.GetDisplayAspect() > 0.0 ? raster.GetDisplayAspect() : 1.0;
    return {(2.0 * x / raster.width - 1.0) * half * aspect, (2.0 * y / raster.height - 1.0) * half, kPlacementDepth};
}

// The size of one pixel of `raster` in scene units at the placement depth.
inline double ScenePerPixel(const CS& raster)
{
    return 2.0 * PlacementHalfHeight() / raster.height;
}

// The same on the raster the scene's output shows it on (the raster its
// camera takes its shape from).
inline std::array<double, 3> SceneAtPixel(CSceneGraph& scene, double x, double y)
{
    return SceneAtPixel(CameraRaster(scene), x, y);
}

} // namespace orvia::test
