#include "app/MainStatusLineAdapter.h"

#include "document/ports/MessageFrame.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

void CMainStatusLineAdapter::ShowStatusText(const QString& text)
{
    if (IMessageFrame* frame = Service<IMessageFrame>())
        frame->ShowStatusText(text);
}

} // namespace orvia
