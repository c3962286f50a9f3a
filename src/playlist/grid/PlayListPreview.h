#pragma once

// The grid's view of the outputs: whether any frame buffer exists, the
// preview output's number, and the read of a line's message into it
// (UWM_FRAMEBUFFER_READ to the main frame, waited for on its "PlayMsgDone"
// event).

#include <cstdint>
#include <string>

namespace orvia::playlist {

bool AnyOutputExists();
// The number of the first output whose role is PREVIEW; 0 with none, 2
// without a frame-buffer manager.
int32_t PreviewFrameBufferNumber();
// The Channel choices the outputs give (1 to 4).
int32_t UsableChannelCount();
// Reads `fileName` into the preview output (the current frame buffer when
// the line's channel is the preview's own); false without a main frame or
// when the read was not taken.
bool SendPreviewRead(const std::string& fileName, const std::string& channel);

} // namespace orvia::playlist
