#pragma once

// CPBufGL: the host driver under the identity of its off-screen (pbuffer)
// contexts, so that GL(-1) on a thread that made a pbuffer context current
// returns it. It draws exactly as CWinGL; GL(4) returns the one instance, a
// member of the static CDualGL.
//
//   MakeCurrent   as CWinGL (true at once when the context is already current,
//                 type unchanged), but a successful switch sets the thread's
//                 current context type to 4.
//   AlphaSupported   true for a null device; otherwise true when the device's
//                 pixel format has alpha bits or 32 colour bits. No trace line.

#include "gl/WinGL.h"

class CPBufGL : public CWinGL
{
public:
    CPBufGL() = default;
    ~CPBufGL() override = default;

    /*  18 */ bool MakeCurrent(void* context, void* device) override;
    /*  33 */ bool AlphaSupported(void* device) override;
};
