#include "plugins/itv/ITVEventTransmission.h"

#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/itv/ITVEventDocTemplate.h"
#include "plugins/itv/ITVEventView.h"
#include "scene/control/ITVEvent.h"
#include "views/MfcglView.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace orvia::plugins {

namespace {

// The active canvas view stops its animation (posted, as a command).
void PostITVStop()
{
    CMfcglView* active = GetActiveMfcglView();
    if (!active)
        return;
    QPointer<CMfcglView> view(active);
    QMetaObject::invokeMethod(
        active,
        [view] {
            if (view)
                view->OnCommand(cmd::ID_STOP_ANIMATION);
        },
        Qt::QueuedConnection);
}

// The page an event shows: the base page of a package, else its link.
QString EventPage(const CITVEvent& event)
{
    return QString::fromStdString(event.transport == CITVEvent::kTransportPackage ? event.basePage : event.linkUrl);
}

// The application's ITV HTML document goes to the event's page (nothing
// without the HTML views or a main window).
void ShowPageOf(const QString& page)
{
    if (page.isEmpty())
        return;
    if (CHTMLBrowserTemplate* pages = Service<CHTMLBrowserTemplate>())
        pages->ShowITVPage(page);
}

} // namespace

intptr_t CITVEventTransmission::Transmit(std::unique_ptr<ITVMessageBlock> block, const CITVEvent& event)
{
    if (!block)
        return 0;
    const bool askFirst = event.pause != 0;
    const QString page = EventPage(event);
    if (QThread::currentThread() == m_uiThread.thread()) {
        ShowPageOf(page);
        Deliver(*block, askFirst);
        return 0;
    }
    std::shared_ptr<ITVMessageBlock> posted(std::move(block));
    QMetaObject::invokeMethod(
        &m_uiThread,
        [this, posted, askFirst, page] {
            ShowPageOf(page);
            Deliver(*posted, askFirst);
        },
        Qt::QueuedConnection);
    return 0;
}

void CITVEventTransmission::ShowEvent(const CITVEvent& event)
{
    if (QThread::currentThread() == m_uiThread.thread()) {
        ShowInView(event);
        return;
    }
    QMetaObject::invokeMethod(
        &m_uiThread, [this, shown = event] { ShowInView(shown); }, Qt::QueuedConnection);
}

void CITVEventTransmission::ShowInView(const CITVEvent& event)
{
    if (CITVEventView* view = m_events.GetFirstView())
        view->ShowEvent(event);
}

void CITVEventTransmission::Deliver(const ITVMessageBlock& block, bool askFirst)
{
    if (askFirst) {
        PromptRequest request;
        request.text = QStringLiteral("Transmit ?");
        request.buttons = PromptButtons::YesNoCancel;
        request.icon = PromptIcon::Question;
        request.defaultAnswer = IDYES;
        const int32_t answer = orvia::ServiceOrDefault<PromptService>().Prompt(request);
        if (answer == IDCANCEL)
            PostITVStop();
        if (answer != IDYES)
            return;
    }
    m_sender.Send(block);
}

} // namespace orvia::plugins
