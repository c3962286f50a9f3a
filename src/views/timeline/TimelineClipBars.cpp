#include "views/timeline/TimelineClipBars.h"

#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/ports/TimelineClipServers.h"
#include "views/timeline/TimelineFrame.h"

namespace orvia::timeline {

namespace {
constexpr int32_t kClipBarOutUnset = -1;
}

int ClipBarEnd(CNode& node, const CTimelineFrame& frame, int x2)
{
    auto* clip = dynamic_cast<CClipPrimitive*>(node.GetPrimitive());
    if (!clip)
        return x2;
    CClipData data = clip->GetClip();
    if (data.GetOutPoint() == kClipBarOutUnset)
        return x2;
    const int32_t start = node.GetStartFrame();
    const QString name = QString::fromStdString(data.GetClipName());
    const views::ITimelineClipServers* servers = Service<views::ITimelineClipServers>();
    if (!servers || !servers->IsClipServerName(name))
        return frame.FrameToX(start + data.GetDuration());
    const int32_t minimum = servers->MinimumCutListLength();
    if (node.GetEndFrame() - start > minimum)
        return x2;
    node.SetEndFrame(start + minimum, false, true);
    data.SetClip(data.GetPort(), data.GetDeviceLabel(), data.GetInPoint(), data.GetInPoint() + minimum,
                 data.GetDuration());
    clip->SetClip(data);
    return frame.FrameToX(start + minimum - 1);
}

} // namespace orvia::timeline
