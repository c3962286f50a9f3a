#include "mainframe/ReadRequest.h"

#include "platform/threads/ThreadEvent.h"

namespace orvia {

void CReadRequest::SignalCompletion() const
{
    if (completion)
        completion->Set();
}

} // namespace orvia
