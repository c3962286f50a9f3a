#pragma once

// VnxBatchExport: a run of canvas messages sent to the legacy character
// generator Varanox! in one go, each under its own number. For each number
// from first to last the message is read into the canvas (the reader, the
// main frame's read by number); a number without a message is passed over.
// A read message is then exported into the batch's folder as
// "<folder>/.<number, 4 digits>": a text message through the canvas view
// (UWM_VIEW_EXPORT_LEGACY_MESSAGE), an RGB message by the export dialog
// (UWM_LEGACY_RGB_EXPORT); then the dialog uploads it
// (UWM_LEGACY_SEND_EXPORTED, which it answers 0 with FTP off). Every
// message carries the number as wParam and the folder as a QString payload.
// User-interface thread only: the reads and the exports draw the canvas.

#include "platform/messaging/ReceiverRef.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvia::legacy {

inline constexpr int32_t kVnxBatchMostNumber = 9999;

struct VnxBatchRequest
{
    int32_t first = 0;
    int32_t last = 0;
    QString folder;
    bool textMessages = true;
};

struct VnxBatchResult
{
    int32_t exported = 0;   // written (and uploaded, when FTP is on)
    int32_t passedOver = 0; // numbers without a message
    int32_t failed = 0;     // read but not written
};

// Reads message `number` into the canvas; true when it was read.
using VnxMessageReader = std::function<bool(int32_t number)>;

// Numbers outside 0 to kVnxBatchMostNumber are not asked for.
VnxBatchResult VnxBatchExport(const VnxBatchRequest& request, const VnxMessageReader& read, const ReceiverRef& view,
                              const ReceiverRef& dialog);

} // namespace orvia::legacy
