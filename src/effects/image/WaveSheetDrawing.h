#pragma once

// Draws a CWaveGrid as textured triangles, two per cell, each with its
// (unnormalised) face normal, into the list being compiled.

namespace orvia::image {

class CWaveGrid;

void DrawWaveSheet(const CWaveGrid& grid);

} // namespace orvia::image
