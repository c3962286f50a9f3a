#pragma once

// The frame-buffer manager outlives a canvas document closed while the
// program runs: the boards found, the shared frames, the GPU and 3D set-up
// are made once for the process, so the closing document hands its manager
// on and the next canvas document is made with it (CTimelineDoc's
// constructor takes a manager).

#include <functional>
#include <memory>

class CTimelineDoc;

namespace orvia {

class IFrameBufferManager;

using FrameBuffersHeir = std::function<void(std::unique_ptr<IFrameBufferManager>)>;

// When `document` goes, its frame-buffer manager goes to `heir` (after
// the document's custom objects, output link, undo history and
// interactive-TV elements have gone) instead of being destroyed with it.
void HandOnFrameBuffersAtClose(CTimelineDoc& document, FrameBuffersHeir heir);

} // namespace orvia
