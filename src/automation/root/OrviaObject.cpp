#include "automation/root/OrviaObject.h"

#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {
const QString kContextEnd = QStringLiteral("::");
} // namespace

COrviaObject::COrviaObject() : m_context(kContextEnd) {}

COrviaObject::~COrviaObject()
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Plugin", "OrviaObject %p destroyed (context = %s)", static_cast<void*>(this),
                   m_context.toUtf8().constData());
}

void COrviaObject::OnFinalRelease()
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Plugin", "OrviaObject %p OnFinalRelease (context = %s)", static_cast<void*>(this),
                   m_context.toUtf8().constData());
    CDispatchObject::OnFinalRelease();
}

void COrviaObject::SetContext(const QString& creator)
{
    m_context = creator.trimmed();
    if (!m_context.endsWith(kContextEnd))
        m_context += kContextEnd;
}

} // namespace orvia::automation
