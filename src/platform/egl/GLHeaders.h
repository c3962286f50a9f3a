#pragma once

// The desktop OpenGL headers: the 1.x entry points that libGL exports, and the
// enumerants and function-pointer types of later versions, whose entries come
// from GetGLProc.

#include <GL/gl.h>
#include <GL/glext.h>
