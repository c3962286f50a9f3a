// The legacy batch export's steps: each number read, the messages present
// exported (a text message by the canvas view, an RGB message by the export
// dialog) and handed to the dialog for the upload, the others passed over.

#include "views/legacy/VnxBatchExport.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using orvia::MessagePayload;
using orvia::MessageReceiver;
using orvia::legacy::VnxBatchExport;
using orvia::legacy::VnxBatchRequest;
namespace msg = orvia::msg;

struct BatchCall
{
    uint32_t message;
    int32_t number;
    QString folder;
    bool operator==(const BatchCall&) const = default;
};

// A receiver that notes what it was sent and answers `answer`.
class BatchRecorder
{
public:
    explicit BatchRecorder(intptr_t answer = 1) : m_answer(answer) {}
    MessageReceiver receiver{[this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> p) {
        const QString* folder = orvia::PayloadValue<QString>(p.get());
        calls.push_back({message, static_cast<int32_t>(wParam), folder ? *folder : QString()});
        return message == msg::UWM_LEGACY_SEND_EXPORTED ? intptr_t{1} : m_answer;
    }};
    std::vector<BatchCall> calls;

private:
    intptr_t m_answer;
};

TEST(VnxBatchExport, TextMessagesGoThroughTheViewAndUpToTheDialog)
{
    BatchRecorder view;
    BatchRecorder dialog;
    std::vector<int32_t> asked;
    const std::set<int32_t> present{3, 5};
    VnxBatchRequest request;
    request.first = 2;
    request.last = 6;
    request.folder = QStringLiteral("/out");
    const auto result = VnxBatchExport(
        request,
        [&](int32_t number) {
            asked.push_back(number);
            return present.count(number) != 0;
        },
        view.receiver.Ref(), dialog.receiver.Ref());
    EXPECT_EQ(asked, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(result.exported, 2);
    EXPECT_EQ(result.passedOver, 3);
    EXPECT_EQ(result.failed, 0);
    const QString out = QStringLiteral("/out");
    EXPECT_EQ(view.calls, (std::vector<BatchCall>{{msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE, 3, out},
                                                  {msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE, 5, out}}));
    EXPECT_EQ(dialog.calls, (std::vector<BatchCall>{{msg::UWM_LEGACY_SEND_EXPORTED, 3, out},
                                                    {msg::UWM_LEGACY_SEND_EXPORTED, 5, out}}));
}

TEST(VnxBatchExport, RgbMessagesAreWrittenByTheDialogAndAFailedOneIsNotSent)
{
    BatchRecorder view;
    BatchRecorder writes;
    BatchRecorder refuses(0);
    VnxBatchRequest request;
    request.first = 7;
    request.last = 7;
    request.folder = QStringLiteral("/out");
    request.textMessages = false;
    auto result = VnxBatchExport(request, [](int32_t) { return true; }, view.receiver.Ref(), writes.receiver.Ref());
    EXPECT_EQ(result.exported, 1);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(writes.calls, (std::vector<BatchCall>{{msg::UWM_LEGACY_RGB_EXPORT, 7, request.folder},
                                                    {msg::UWM_LEGACY_SEND_EXPORTED, 7, request.folder}}));

    result = VnxBatchExport(request, [](int32_t) { return true; }, view.receiver.Ref(), refuses.receiver.Ref());
    EXPECT_EQ(result.exported, 0);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(refuses.calls, (std::vector<BatchCall>{{msg::UWM_LEGACY_RGB_EXPORT, 7, request.folder}}))
        << "a message not written is not uploaded";
}

TEST(VnxBatchExport, OnlyTheLegacyNumbersAreAsked)
{
    BatchRecorder view;
    BatchRecorder dialog;
    int32_t lowest = 1 << 30;
    int32_t highest = -1;
    VnxBatchRequest request;
    request.first = -5;
    request.last = 10005;
    const auto result = VnxBatchExport(
        request,
        [&](int32_t number) {
            lowest = std::min(lowest, number);
            highest = std::max(highest, number);
            return false;
        },
        view.receiver.Ref(), dialog.receiver.Ref());
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, orvia::legacy::kVnxBatchMostNumber);
    EXPECT_EQ(result.passedOver, 10000);
}

} // namespace
