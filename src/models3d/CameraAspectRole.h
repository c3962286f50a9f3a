#pragma once

// ICameraAspectRole: a perspective camera's aspect as the scene's message
// loader rescales it. The 3D models subsystem implements it on its
// perspective camera; a camera without the role keeps its aspect.

#include <cstdint>

namespace orvia {

class ICameraAspectRole
{
public:
    virtual ~ICameraAspectRole() = default;

    // The aspect the camera draws with (a stored value below 0 is derived
    // from the canvas standard by the camera).
    virtual float GetAspect() const = 0;
    virtual void SetAspect(float aspect) = 0;
    // The version of the camera's own record that was read last; cameras
    // stored before version 6 keep their aspect.
    virtual int32_t GetRecordVersion() const = 0;
};

} // namespace orvia
