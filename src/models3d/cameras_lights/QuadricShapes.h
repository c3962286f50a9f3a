#pragma once

// QuadricShapes: the sphere and the cylinder of the camera and light editor
// symbols, drawn through the calling thread's CGL with the tessellation of
// the utility library's quadrics (slices around Z, stacks along Z), so that
// every drawing call goes through the rendering interface.

class CGL;

namespace orvia {

class QuadricShapes
{
public:
    // A filled sphere of the radius about the origin, with normals.
    static void FilledSphere(CGL& gl, float radius, int slices, int stacks);
    // The wire form of a cylinder along +Z from z = 0 (base radius) to
    // z = height (top radius): a line loop per stack boundary and a line per
    // slice from base to top.
    static void LineCylinder(CGL& gl, float baseRadius, float topRadius, float height, int slices, int stacks);
};

} // namespace orvia
