#include "app/SdBoardCommandsAdapter.h"

#include "document/TimelineDoc.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

bool CSdBoardCommandsAdapter::SendBoardCommand(int32_t board, const QByteArray& command)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    auto* manager = document ? dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    CFrameBuffer* buffer = manager ? manager->FindFrameBufferByBoard(board, CFrameBufferKor::kKind) : nullptr;
    auto* sdBoard = dynamic_cast<CFrameBufferKor*>(buffer);
    CBlixInterface* channel = sdBoard ? sdBoard->Interface() : nullptr;
    return channel && channel->SendCommand(command.toStdString());
}

} // namespace orvia
