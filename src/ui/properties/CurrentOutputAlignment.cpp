#include "ui/properties/CurrentOutputAlignment.h"

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"

bool CCurrentOutputAlignment::GetAlignedPosition(int32_t xMode, int32_t yMode, CNode& node, int32_t frame, double& x,
                                                 double& y)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    auto* buffer = document ? dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
    return buffer && buffer->AlignToScreen(xMode, yMode, &node, frame, &x, &y);
}
