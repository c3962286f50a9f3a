#pragma once

// ICameraViewRole: a camera as the editor drawing of other primitives sees
// it: the view matrix it looks through. The 3D models subsystem implements
// it on its cameras; without it the output's view-angle matrix stands in.

namespace orvia {

class ICameraViewRole
{
public:
    virtual ~ICameraViewRole() = default;
    // The camera's view matrix (16 doubles, column-major); false when it has none.
    virtual bool GetViewMatrix(double matrix[16]) const = 0;
};

} // namespace orvia
