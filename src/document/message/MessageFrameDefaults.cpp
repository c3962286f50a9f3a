#include "document/message/MessageFrameDefaults.h"

#include "platform/log/Logger.h"

namespace orvia {

bool MessageFrameDefaults::GetOutputCS(CS* standard) const
{
    if (standard)
        *standard = GetCanvasCS();
    return standard != nullptr;
}

void MessageFrameDefaults::ShowStatusText(const QString& text)
{
    m_status = text;
    CLogger::Instance().Log(3, "Main", "%s", text.toUtf8().constData());
}

} // namespace orvia
