#include "plugins/html/HTMLBrowserView.h"

#include "document/CurrentTime.h"
#include "document/commands/CommandIds.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/html/HTMLBrowserDoc.h"
#include "plugins/html/HTMLBrowserViewAutomation.h"
#include "plugins/html/HtmlTextSurface.h"
#include "plugins/html/HtmlWebSurface.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ITVEventViewAccess.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QAction>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvia::plugins {

namespace {

#ifdef ORVIA_HAVE_WEBENGINE
// Platforms without a screen to show the web engine on.
bool HeadlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}
#endif

// An 8-bit text of a message file as an address (backslash paths included).
QString ITVAddress(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

struct ViewCommandItem
{
    uint32_t command;
    const char* text;
};

// The commands' texts (menu item, then tip).
constexpr ViewCommandItem kViewCommandItems[] = {
    {cmd::ID_HTML_GO_BACK, "Go Back\nGo Back To Previous Page"},
    {cmd::ID_HTML_GO_FORWARD, "Go Forward"},
    {cmd::ID_HTML_STOP, "Stop\nStop Loading"},
    {cmd::ID_HTML_REFRESH, "Refresh\nRefresh View"},
    {cmd::ID_HTML_VIEW_SOURCE, "View HTML Source\nView HTML Source"},
};

} // namespace

std::span<const CHTMLBrowserView::CommandMap::CommandRow> CHTMLBrowserView::CommandRows()
{
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(cmd::ID_HTML_GO_BACK, Map::Run<&CHTMLBrowserView::OnGoBack>),
        Map::Row(cmd::ID_HTML_GO_FORWARD, Map::Run<&CHTMLBrowserView::OnGoForward>),
        Map::Row(cmd::ID_HTML_STOP, Map::Run<&CHTMLBrowserView::OnStop>),
        Map::Row(cmd::ID_HTML_REFRESH, Map::Run<&CHTMLBrowserView::OnRefresh>),
        Map::Row(cmd::ID_HTML_VIEW_SOURCE, Map::Run<&CHTMLBrowserView::OnViewSource>),
    };
    return kRows;
}

CHTMLBrowserView::CHTMLBrowserView(QWidget* parent)
    : QWidget(parent), m_automation(new CHTMLBrowserViewAutomation(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MakeSurface();
    layout->addWidget(m_surface->Widget());
    AddCommandActions();
}

CHTMLBrowserView::~CHTMLBrowserView()
{
    // An ITV view leaves the time views before the browser goes.
    SetITV(false);
    // Clients that still hold the automation object find the view gone.
    m_automation->ForgetView();
    m_automation->Release();
}

CDispatchObject* CHTMLBrowserView::GetIDispatch()
{
    m_automation->AddRef();
    return m_automation;
}

void CHTMLBrowserView::OnExternalSet(const QString& member, const QString& value)
{
    CDispatchObject* object = GetIDispatch();
    Variant result;
    const HRESULT hr = object->InvokeByName(member, DISPATCH_PROPERTYPUT, {Variant::FromString(value)}, &result);
    object->Release();
    if (hr != S_OK)
        CLogger::Instance().Log(3, "Main", "The page's external object has no member %s to set (0x%08x)",
                                member.toUtf8().constData(), static_cast<uint32_t>(hr));
}

void CHTMLBrowserView::MakeSurface()
{
    HtmlPageEvents events;
    events.allow = [](const QUrl& url) { return CHtmlAddressPolicy::FromPreferences().Allows(url); };
    events.linkClicked = [this](const QUrl& url) { Navigate(url.toString()); };
    events.titleChanged = [this](const QString& title) {
        if (m_document)
            m_document->OnTitleChange(title);
    };
    events.navigated = [this](const QUrl& url) {
        if (m_document)
            m_document->OnNavigateComplete(url.toString());
    };
    events.external = [this](const QString& member, const QString& value) { OnExternalSet(member, value); };
#ifdef ORVIA_HAVE_WEBENGINE
    if (!HeadlessPlatform()) {
        m_surface = std::make_unique<CHtmlWebSurface>(std::move(events), this);
        m_webEngine = true;
        return;
    }
#endif
    m_surface = std::make_unique<CHtmlTextSurface>(std::move(events), this);
}

void CHTMLBrowserView::AddCommandActions()
{
    QWidget* page = m_surface->Widget();
    page->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const ViewCommandItem& item : kViewCommandItems) {
        const QString text = QString::fromLatin1(item.text);
        auto* action = new QAction(text.section(QLatin1Char('\n'), 0, 0), page);
        action->setToolTip(text.section(QLatin1Char('\n'), -1));
        action->setData(item.command);
        const uint32_t command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        page->addAction(action);
    }
}

void CHTMLBrowserView::SetITV(bool itv)
{
    m_itv = itv;
    CCurrentTime* time = Service<CCurrentTime>();
    if (itv && !m_inTimeViews && time) {
        time->AddViewTimer(this, nullptr, nullptr);
        m_inTimeViews = true;
    } else if (!itv && m_inTimeViews) {
        if (time)
            time->RemoveViewTimer(this);
        m_inTimeViews = false;
    }
}

bool CHTMLBrowserView::OnUpdate(uint32_t hint, const QString& text)
{
    return hint == kHintNavigate && Navigate(text);
}

bool CHTMLBrowserView::Navigate(const QString& address)
{
    const CHtmlAddressPolicy::Verdict verdict = CHtmlAddressPolicy::FromPreferences().Check(address);
    if (!verdict.allowed) {
        CHtmlAddressPolicy::LogRefusal(address, verdict);
        return false;
    }
    m_surface->Load(verdict.url);
    return true;
}

QString CHTMLBrowserView::CurrentAddress() const
{
    const QUrl shown = m_surface->Address();
    return shown == CHtmlAddressPolicy::BlankPage() ? QString() : shown.toString();
}

bool CHTMLBrowserView::OnCommand(uint32_t command)
{
    const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), command);
    if (!row || !IsCommandEnabled(command))
        return false;
    row->run(*this, command);
    return true;
}

bool CHTMLBrowserView::IsCommandEnabled(uint32_t command) const
{
    if (command == cmd::ID_HTML_STOP)
        return m_surface->IsBusy();
    return CommandMap::Find(CommandRows(), command) != nullptr;
}

void CHTMLBrowserView::OnGoBack()
{
    m_surface->Back();
}

void CHTMLBrowserView::OnGoForward()
{
    m_surface->Forward();
}

void CHTMLBrowserView::OnStop()
{
    m_surface->Stop();
}

void CHTMLBrowserView::OnRefresh()
{
    m_surface->Reload();
}

// The page's text in a read-only window of its own, titled by the address.
void CHTMLBrowserView::OnViewSource()
{
    const QString title = m_surface->Address().toDisplayString();
    QPointer<CHTMLBrowserView> self(this);
    m_surface->PageSource([self, title](const QString& html) {
        if (!self)
            return;
        auto* source = new QPlainTextEdit(self);
        source->setWindowFlag(Qt::Window);
        source->setAttribute(Qt::WA_DeleteOnClose);
        source->setObjectName(QStringLiteral("HtmlSource"));
        source->setReadOnly(true);
        source->setPlainText(html);
        source->setWindowTitle(title);
        source->show();
    });
}

void CHTMLBrowserView::SetCurrentFrame(bool, int32_t frame)
{
    PostShowITVEvent(frame);
}

void CHTMLBrowserView::PostCurrentFrame(bool, int32_t frame)
{
    PostShowITVEvent(frame);
}

void CHTMLBrowserView::PostShowITVEvent(int32_t frame)
{
    QMetaObject::invokeMethod(this, [this, frame] { OnShowITVEvent(frame); }, Qt::QueuedConnection);
}

void CHTMLBrowserView::OnShowITVEvent(int32_t frame)
{
    if (frame == m_lastITVFrame)
        return;
    m_lastITVFrame = frame;
    IITVEventView* eventView = Service<IITVEventView>();
    CITVEvent* event = FindCanvasITVEvent(frame);
    if (!eventView || !event)
        return;
    const bool package = event->transport == CITVEvent::kTransportPackage;
    Navigate(ITVAddress(package ? event->basePage : event->linkUrl));
    eventView->ShowEvent(*event);
}

CITVEvent* CHTMLBrowserView::FindCanvasITVEvent(int32_t frame)
{
    CTimelineDoc* canvas = Service<CTimelineDoc>();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    CNode* node = scene ? scene->FindNodeByPrimitiveId(ptype::ITVEvent, nullptr, nullptr) : nullptr;
    auto* object = node ? dynamic_cast<CITVEventPrimitive*>(node->GetPrimitive()) : nullptr;
    return object ? object->FindEventAt(frame) : nullptr;
}

} // namespace orvia::plugins
