#pragma once

// CEGLFunctionTable: the window-system half of a context's tables. Where the
// Windows build kept the WGL extension entries (pixel formats, pbuffers,
// render-to-texture), this build keeps the EGL extension entries that the GL
// layer may call, and the two window-system capability flags:
//   - pbuffer: the display has an OpenGL configuration that draws into
//     off-screen pbuffer surfaces (off-screen render contexts can be made);
//   - surfaceless: contexts can be current without any surface and draw only
//     into frame-buffer objects (EGL_KHR_surfaceless_context).
// Pixel formats, pbuffers and share groups themselves are core EGL and need no
// entry here.
//
// EGL entry points do not depend on the context either, so, like
// CGLFunctionTable, the process has one table and every selection is a view of
// it. It can be filled without a current context: it describes the display.

#include "platform/egl/EglHeaders.h"

#define ORVIA_EGL_ENTRIES(X)                                                                            \
    X(PFNEGLCREATESYNCKHRPROC, CreateSyncKHR, "eglCreateSyncKHR", "EGL_KHR_fence_sync")                \
    X(PFNEGLDESTROYSYNCKHRPROC, DestroySyncKHR, "eglDestroySyncKHR", "EGL_KHR_fence_sync")             \
    X(PFNEGLCLIENTWAITSYNCKHRPROC, ClientWaitSyncKHR, "eglClientWaitSyncKHR", "EGL_KHR_fence_sync")    \
    X(PFNEGLWAITSYNCKHRPROC, WaitSyncKHR, "eglWaitSyncKHR", "EGL_KHR_wait_sync")                       \
    X(PFNEGLCREATEIMAGEKHRPROC, CreateImageKHR, "eglCreateImageKHR", "EGL_KHR_image_base")             \
    X(PFNEGLDESTROYIMAGEKHRPROC, DestroyImageKHR, "eglDestroyImageKHR", "EGL_KHR_image_base")

class CEGLFunctionTable
{
public:
    // The process's table, filled on first use; null when EGL cannot start.
    static const CEGLFunctionTable* Load();

#define ORVIA_EGL_DECLARE_ENTRY(type, member, name, extension) type member = nullptr;
    ORVIA_EGL_ENTRIES(ORVIA_EGL_DECLARE_ENTRY)
#undef ORVIA_EGL_DECLARE_ENTRY

    bool pbuffer = false;
    bool surfaceless = false;

private:
    bool Fill();
};

// The per-thread and process-wide selections of the window-system table, the
// counterparts of glewGetContext and friends (see GLFunctionTable.h).
const CEGLFunctionTable* eglewGetContext();
void eglewSetContext(const CEGLFunctionTable* table);
const CEGLFunctionTable* eglewGetGlobalContext();
void eglewSetGlobalContext(const CEGLFunctionTable* table);

namespace orvia {
// The calling thread's own selection, without the process-wide fallback.
const CEGLFunctionTable* ThreadEGLTable();
} // namespace orvia
