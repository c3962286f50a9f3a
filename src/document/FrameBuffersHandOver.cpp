#include "document/FrameBuffersHandOver.h"

#include "document/TimelineDocCommands.h"
#include "document/TimelineDocPrivate.h"
#include "output/FrameBufferManager.h"

void CTimelineDocCommands::SetFrameBuffersHeir(CTimelineDoc& doc,
                                               std::function<void(std::unique_ptr<orvia::IFrameBufferManager>)> heir)
{
    doc.m_state->m_frameBuffersHeir = std::move(heir);
}

namespace orvia {

void HandOnFrameBuffersAtClose(CTimelineDoc& document, FrameBuffersHeir heir)
{
    CTimelineDocCommands::SetFrameBuffersHeir(document, std::move(heir));
}

} // namespace orvia
