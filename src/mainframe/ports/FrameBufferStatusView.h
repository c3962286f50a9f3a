#pragma once

// IFrameBufferStatusView: the main window's view of what each output frame
// buffer holds, one row a buffer: the message on its canvas (kind 0), the
// message on its output (kind 1), or its output cleared (kind 2). The main
// frame's PostFBViewUpdate is the one way in; it calls SetStatus on the
// user-interface thread only (other threads post it there). The main
// window installs it as a service while it shows the rows.
//
// Without the service nothing shows the rows, and PostFBViewUpdate answers
// false.

#include <cstdint>

namespace orvia {

class CFrameBuffer;
class IFrameBufferManager;

class IFrameBufferStatusView
{
public:
    virtual ~IFrameBufferStatusView() = default;
    // Writes the buffer's row for a change of `kind`; false when the view
    // has no row for the buffer or did not take the text.
    virtual bool SetStatus(CFrameBuffer& buffer, int32_t kind) = 0;
    // The set of buffers is known anew (the boards were searched, the
    // hardware configured again): the view rebuilds every row for the
    // manager's buffers (null: none) and answers how many it shows.
    // User-interface thread. A view without rows shows none.
    virtual int32_t Fill(IFrameBufferManager* manager)
    {
        (void)manager;
        return 0;
    }
};

} // namespace orvia
