#pragma once

// Turning triangle lists into one triangle strip, for the 3D models that are
// drawn stripped (fewer indices for the driver to fetch).
//
// The strip draws triangle i from strip vertices i, i+1, i+2, turning every
// second triangle round (as GL_TRIANGLE_STRIP does), so each triangle keeps
// its winding. Runs of neighbouring triangles are joined by repeating
// vertices, which makes degenerate triangles that draw nothing.

#include <cstdint>
#include <vector>

namespace orvia {

// The strip of a triangle list (three indices a triangle). Triangles with two
// equal corners are left out. An empty list gives an empty strip.
std::vector<uint32_t> Stripify(const std::vector<uint32_t>& triangles);

// The triangles a strip draws, each in its drawn winding, without the
// degenerate ones (three indices a triangle).
std::vector<uint32_t> StripTriangles(const std::vector<uint32_t>& strip);

} // namespace orvia
