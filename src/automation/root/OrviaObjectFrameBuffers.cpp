// The root object's way to a frame buffer: a new proxy per call.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/app/FrameBufferProxy.h"
#include "automation/ports/FrameBufferHost.h"

namespace orvia::automation {

CDispatchObject* COrviaObject::FrameBuffer(int32_t number)
{
    return RunMember(this, "COrviaObject::FrameBuffer",
                     EntryLine("COrviaObject::FrameBuffer", this,
                               QString::asprintf(",ctx=%s,frameBuffer=%d", m_context.toUtf8().constData(), number)),
                     [&]() -> CDispatchObject* {
                         IFrameBufferHost* host = FrameBufferHost();
                         CFrameBuffer* buffer = host ? host->FindFrameBuffer(number) : nullptr;
                         return buffer ? new CFrameBufferProxy(buffer, this) : nullptr;
                     });
}

} // namespace orvia::automation
