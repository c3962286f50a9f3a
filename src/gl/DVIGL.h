#pragma once

// CDVIGL: the host driver under the identity of the DVI output, so that GL(-1)
// on a thread that made the output's context current returns it. It draws
// exactly as CWinGL; GL(5) returns the one instance, a member of the static
// CDualGL.
//
//   MakeCurrent   trace line, the switch, TimeLog("MakeCurrent"); success sets
//                 the thread's current context type to 5. There is no shortcut
//                 for a context that is already current: the trace line is
//                 written and the type set every time.

#include "gl/WinGL.h"

class CDVIGL : public CWinGL
{
public:
    CDVIGL() = default;
    ~CDVIGL() override = default;

    /*  18 */ bool MakeCurrent(void* context, void* device) override;
};
