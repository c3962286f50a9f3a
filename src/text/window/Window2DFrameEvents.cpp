// CWindow2D: the continuous-update events of text. The `event` command of
// rich text queues an event number under the frame at which it is due
// (AddEvent); when playout reaches that frame the window raises it: to its
// view (which fires it on the user-interface thread) or, without a view, at
// once to the plug-ins and automation clients, and to the remote-control
// link as "*U\@<scene file>\<node>\E<event>\\".
//
// `frameEventLock` separates the thread that parses text from the playout
// thread; it is never held while an event goes out.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/dispatch/Variant.h"
#include "platform/codepages/CodePage.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "text/ports/RemoteControlLink.h"
#include "text/ports/TextWindowHost.h"
#include "text/ports/TextWindowView.h"


namespace {

// A name inside a remote command: CR and LF would end the command and a
// backslash would start a new field, so each becomes a space.
std::string CleanRemoteName(const std::string& name)
{
    std::string clean = name;
    for (char& c : clean) {
        if (c == '\r' || c == '\n' || c == '\\')
            c = ' ';
    }
    return clean;
}

} // namespace

// The remote-control command of an event: "*U\@<scene file>\<node>\E<event>\\"
// with CR, LF and backslashes in the names made spaces.
std::string CWindow2D::RemoteUpdateEventCommand(const std::string& sceneFile, const std::string& nodeName,
                                                int32_t event)
{
    return "*U\\@" + CleanRemoteName(sceneFile) + "\\" + CleanRemoteName(nodeName) + "\\E" + std::to_string(event)
        + "\\\\";
}

void CWindow2D::QueueFrameEvent(int32_t frame, int32_t event)
{
    std::lock_guard<std::mutex> guard(m_state->frameEventLock);
    m_state->frameEvents.emplace(frame, event);
}

size_t CWindow2D::GetPendingEventCount() const
{
    std::lock_guard<std::mutex> guard(m_state->frameEventLock);
    return m_state->frameEvents.size();
}

bool CWindow2D::OnFrameReached(int32_t frame)
{
    // One entry at a time: each is erased before it goes out, so what is
    // left pending never counts an event already raised.
    for (;;) {
        int32_t event = 0;
        {
            std::lock_guard<std::mutex> guard(m_state->frameEventLock);
            // The first queued of the frame's entries.
            const auto it = m_state->frameEvents.lower_bound(frame);
            if (it == m_state->frameEvents.end() || it->first != frame)
                return true;
            event = it->second;
            m_state->frameEvents.erase(it);
        }
        m_state->RaiseFrameEvent(event);
    }
}

void CWindow2D::Data::RaiseFrameEvent(int32_t event)
{
    if (!parentView || !parentView->PostFrameEvent(event)) {
        if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>())
            events->FireEvent(event);
    }
    CSceneGraph* scene = owner.GetSceneGraph();
    if (!scene || !scene->HasSceneElements())
        return;
    orvia::IRemoteControlLink* link = orvia::Service<orvia::IRemoteControlLink>();
    if (!link)
        return;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    QString sceneFile = host ? host->SceneFileName(owner) : QString();
    if (sceneFile.isEmpty())
        sceneFile = scene->GetMessageName();
    const CNode* node = owner.GetOwnerNode();
    link->SendCommand(RemoteUpdateEventCommand(orvia::Utf16ToCp1252(sceneFile, nullptr),
                                               node ? node->GetName() : std::string(), event));
}
