#include "xmltemplates/update/TemplateUpdateWindows.h"

#include "automation/AutomationMember.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "xmltemplates/update/TemplateUpdateAllObjsView.h"
#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace orvia::xmltemplates {

namespace {

// The window's own layout record.
constexpr const char* kTemplateUpdateWindowLayout = "Template Update";

} // namespace

CTemplateUpdateWindows::CTemplateUpdateWindows(Host host) : m_host(std::move(host))
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Ctrl+Tab reaches the window before the child area switches windows with it.
        application->installEventFilter(this);
        QObject::connect(application, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 OnApplicationActive();
                         });
    }
}

CTemplateUpdateWindows::~CTemplateUpdateWindows()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    if (m_frame)
        m_frame->removeEventFilter(this);
}

bool CTemplateUpdateWindows::Open()
{
    if (View()) {
        m_frame->showNormal();
        if (QMdiArea* area = m_frame->mdiArea())
            area->setActiveSubWindow(m_frame);
        m_view->OnSetFocus();
        return true;
    }
    CTimelineDoc* document = m_host.document ? m_host.document() : nullptr;
    if (!document || !m_host.addFrame)
        return false;
    auto* view = new CTemplateUpdateAllObjsView(*document);
    QMdiSubWindow* frame = m_host.addFrame(view);
    if (!frame) {
        delete view;
        return false;
    }
    // The window goes when it is closed; the next Alt+T makes it anew.
    frame->setAttribute(Qt::WA_DeleteOnClose, true);
    frame->setWindowTitle(QString::fromLatin1(CTemplateUpdateAllObjsView::kTitle));
    frame->setWindowIcon(QIcon(QStringLiteral(":/orvia/images/%1.png").arg(CTemplateUpdateAllObjsView::kWindowIcon)));
    frame->installEventFilter(this);
    m_frame = frame;
    m_view = view;
    QPointer<QMdiSubWindow> closing = frame;
    view->SetCloseRequest([closing] {
        if (closing)
            QMetaObject::invokeMethod(closing.data(), &QWidget::close, Qt::QueuedConnection);
    });
    view->OnInitialUpdate();
    if (m_host.place)
        m_host.place();
    SavePageLayouts(false);
    if (QMdiArea* area = frame->mdiArea()) {
        // Activating the window collects its pages again (one connection per area).
        if (m_watchedArea != area) {
            m_watchedArea = area;
            QObject::connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
                if (active && active == m_frame && View())
                    View()->OnSetFocus();
            });
        }
        area->setActiveSubWindow(frame);
    }
    view->OnSetFocus();
    CLogger::Instance().Log(1, "Main", "Template Update window opened");
    return true;
}

void CTemplateUpdateWindows::SavePageLayouts(bool always)
{
    if (!m_host.saveLayout || !View())
        return;
    const CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    for (int index = 0; index < CTemplateUpdateAllObjsView::kPageCount; ++index) {
        const CUpdateAdjustingDiag* page = m_view->Page(index);
        if (!page)
            continue;
        const QString name = page->SettingsSection();
        if (always || !settings.KeyExists(name))
            m_host.saveLayout(m_frame, name);
    }
}

void CTemplateUpdateWindows::DestroyWindow()
{
    if (!m_frame)
        return;
    m_frame->removeEventFilter(this);
    delete m_frame.data();
    m_view = nullptr;
}

void CTemplateUpdateWindows::OnApplicationActive()
{
    if (!View() || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || orvia::automation::MacroIsExecuting() || m_view->IsCurrentPageBusy())
        return;
    m_view->Apply();
}

bool CTemplateUpdateWindows::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: as an application filter this sees the events of
    // widgets being destroyed, the frame among them, which must not be
    // compared as a sub-window then.
    if (event->type() == QEvent::Close && m_host.saveLayout && watched == m_frame) {
        m_host.saveLayout(m_frame, QString::fromLatin1(kTemplateUpdateWindowLayout));
        SavePageLayouts(true);
    }
    if (event->type() == QEvent::KeyPress && View()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == m_view || m_view->isAncestorOf(widget))
            && m_view->NextPageOnCtrlTab(static_cast<const QKeyEvent&>(*event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia::xmltemplates
