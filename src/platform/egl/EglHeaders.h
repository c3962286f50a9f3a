#pragma once

// The EGL headers as every file of the GL layer includes them: without the X11
// headers (their macros None, Bool, Status clash with Qt and the tests), since
// our contexts never touch a native window system.

#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
#ifndef MESA_EGL_NO_X11_HEADERS
#define MESA_EGL_NO_X11_HEADERS
#endif

#include <EGL/egl.h>
#include <EGL/eglext.h>
