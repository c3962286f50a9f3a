#include "views/legacy/VnxBatchExport.h"

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"

#include <algorithm>

namespace orvia::legacy {

namespace {

// One of the batch's messages to the view or the dialog; its answer, 0 when
// the receiver has gone.
intptr_t SendBatchMessage(const ReceiverRef& receiver, uint32_t message, int32_t number, const QString& folder)
{
    intptr_t answer = 0;
    if (!SendMessage(receiver, message, static_cast<uintptr_t>(number), 0, MakePayload<QString>(folder), kInfinite,
                     &answer))
        return 0;
    return answer;
}

} // namespace

VnxBatchResult VnxBatchExport(const VnxBatchRequest& request, const VnxMessageReader& read, const ReceiverRef& view,
                              const ReceiverRef& dialog)
{
    VnxBatchResult result;
    const int32_t first = std::max(request.first, 0);
    const int32_t last = std::min(request.last, kVnxBatchMostNumber);
    for (int32_t number = first; number <= last; ++number) {
        if (!read(number)) {
            ++result.passedOver;
            continue;
        }
        const uint32_t exportMessage =
            request.textMessages ? msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE : msg::UWM_LEGACY_RGB_EXPORT;
        const ReceiverRef& exporter = request.textMessages ? view : dialog;
        if (SendBatchMessage(exporter, exportMessage, number, request.folder) == 0) {
            CLogger::Instance().Log(7, "Main", "Varanox! batch: message %d was not exported", number);
            ++result.failed;
            continue;
        }
        SendBatchMessage(dialog, msg::UWM_LEGACY_SEND_EXPORTED, number, request.folder);
        ++result.exported;
    }
    CLogger::Instance().Log(3, "Main", "Varanox! batch %d to %d: %d exported, %d passed over, %d failed", first, last,
                            result.exported, result.passedOver, result.failed);
    return result;
}

} // namespace orvia::legacy
