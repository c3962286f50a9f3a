#pragma once

// CReadRequest: the record a remote-control, playlist or automation sender
// hands the main frame to read a message into a frame buffer (UWM_REMOTE_READ,
// UWM_FRAMEBUFFER_READ) or to play one (UWM_PLAY). As a message payload it belongs
// to the main frame, which frees it; a sender that must know when the read
// has finished gives a completion event, which the main frame signals in
// every path after the read.

#include "platform/messaging/MessagePayload.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvia {

class ThreadEvent;

class CReadRequest : public MessagePayload
{
public:
    // Frame-buffer numbers with a meaning of their own.
    static constexpr int32_t kCurrentFrameBuffer = -1;
    static constexpr int32_t kNoFrameBuffer = 0;

    CReadRequest(std::string path, int32_t frameBuffer) : path(std::move(path)), frameBuffer(frameBuffer) {}

    // Signals the completion event when there is one.
    void SignalCompletion() const;
    bool HasCompletion() const { return completion != nullptr; }

    // The message name, number or path as the sender gave it (UTF-8); none
    // once it has been taken.
    std::optional<std::string> path;
    // -1 the current frame buffer, 0 none (the play request: a frame buffer
    // or a squeezeback effect number).
    int32_t frameBuffer = 0;
    // Signalled when the read has finished; null: none. Owned by the sender,
    // which keeps it alive until it is signalled.
    std::shared_ptr<ThreadEvent> completion;
    // The playlist line whose cut effects a play uses; null: none.
    const void* playlistLine = nullptr;
    int32_t reserved = 0;
    // Used instead of `path` when set.
    std::optional<QString> widePath;
    uint8_t flag = 1;
};

} // namespace orvia
