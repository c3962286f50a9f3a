#include "app/RemotePlayTrackingLink.h"

#include "platform/log/Logger.h"
#include "remote/VLCmdProcess.h"

namespace orvia {

void CRemotePlayTrackingLink::ForgetTrackedPlays()
{
    const size_t forgotten = m_processor.ForgetTrackedPlays();
    CLogger::Instance().Log(1, "VLStatus", "The tracked plays were reset (%zu dropped)", forgotten);
}

} // namespace orvia
