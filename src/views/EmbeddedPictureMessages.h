#pragma once

// The canvas view's embedded-picture messages (views/CanvasViewMessages.h):
// the size of a text window's embedded-picture records, and the records
// streamed. A text window's pictures are the image objects of its
// embedded-object map, taken in the order its record lists them, so that a
// store and a load walk the same pictures.

#include <cstdint>
#include <optional>

class CMfcglView;

namespace orvia {
class MessagePayload;
}

namespace orvia::views {

// The answer to UWM_VIEW_EMBEDDED_SIZE, UWM_VIEW_STREAM_EMBEDDED or
// UWM_VIEW_SERIALIZE_OBJECT; nullopt for any other message.
std::optional<intptr_t> ServeEmbeddedPictureMessage(CMfcglView& view, uint32_t message, MessagePayload* payload);

} // namespace orvia::views
