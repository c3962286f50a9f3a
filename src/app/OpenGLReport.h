#pragma once

// The start-up report of missing OpenGL features: empty when pbuffers,
// frame-buffer objects with blitting, multi-texturing and pixel-buffer
// objects are all there and the canvas has true colour; otherwise the
// prompt text "The following OpenGL features are not supported by the
// current VGA configuration\n...", one line per missing feature.

#include "gl/GLCapabilities.h"

#include <string>

namespace orvia {

// `colourDepth` is the canvas view's colour depth, 0 when there is no canvas
// view with a render context (the true-colour line is then left out).
std::string MissingOpenGLFeatures(const GLCapabilities& capabilities, int colourDepth);

} // namespace orvia
