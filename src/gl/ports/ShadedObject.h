#pragma once

// orvia::IShadedObject: what the lit picture shader (gl/glsl/BlinnPhongShader.h)
// asks of the 3D object it draws. The picture primitive implements it; the
// shader is handed its object at construction and never owns it.
//
// Implemented by: the picture primitive of the 3D models (src/models3d/primitive/PicturePrimitive.h)

#include <cstdint>
#include <optional>

namespace orvia {

class IShadedObject
{
public:
    virtual ~IShadedObject() = default;

    // The number of lights to which the object's scene has given an OpenGL
    // light number (numbered up from GL_LIGHT0); nothing when the object has
    // no node or its node has no scene.
    virtual std::optional<int32_t> SceneLightCount() const = 0;
    // The fade value of the first texture layer of the material that the
    // object's first mesh group names.
    virtual float TextureFade() const = 0;
};

} // namespace orvia
