#include "playlist/grid/PlayListPreview.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferRoles.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace orvia::playlist {

namespace {

constexpr int32_t kNoManagerPreview = 2;
constexpr int32_t kOutputEntries = 8;
constexpr int32_t kMaxPreviewChannels = 4;
constexpr uint32_t kPreviewReadTimeoutMs = 30000;

IFrameBufferManager* PlaylistFrameBuffers()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? document->GetFrameBufferMgr() : nullptr;
}

} // namespace

bool AnyOutputExists()
{
    IFrameBufferManager* manager = PlaylistFrameBuffers();
    return manager && manager->GetCount() > 0;
}

int32_t PreviewFrameBufferNumber()
{
    IFrameBufferManager* manager = PlaylistFrameBuffers();
    if (!manager)
        return kNoManagerPreview;
    for (int32_t index = 0; index < kOutputEntries; ++index) {
        if (StripRoleFlags(manager->GetFrameBufferRole(index)) == kRolePreview)
            return index + 1;
    }
    return 0;
}

int32_t UsableChannelCount()
{
    IFrameBufferManager* manager = PlaylistFrameBuffers();
    // The canvas buffer is not an output.
    const int32_t outputs = manager ? manager->GetCount() - 1 : kMaxPreviewChannels;
    return std::clamp(outputs, 1, kMaxPreviewChannels);
}

bool SendPreviewRead(const std::string& fileName, const std::string& channel)
{
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame)
        return false;
    int32_t target = PreviewFrameBufferNumber();
    if (std::atoi(channel.c_str()) == target)
        target = 0;
    auto request = std::make_unique<CReadRequest>(fileName, target == 0 ? CReadRequest::kCurrentFrameBuffer : target);
    auto done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    request->completion = done;
    CLogger::Instance().Log(1, "Playlist", "Preview FB%d: %s", target, fileName.c_str());
    intptr_t result = 0;
    const bool sent = SendMessage(frame->Receiver(), msg::UWM_FRAMEBUFFER_READ, 0, 0, std::move(request),
                                  kPreviewReadTimeoutMs, &result);
    return sent && done->IsSet();
}

} // namespace orvia::playlist
