#include "plugins/html/HTMLBrowserDoc.h"

#include "platform/registry/RegistryStore.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/html/HTMLBrowserView.h"
#include "plugins/html/HtmlAddressPolicy.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace orvia::plugins {

namespace {

const QString kITVTitlePrefix = QStringLiteral("ITV - ");
const QString kXPosKey = QStringLiteral("XPos");
const QString kYPosKey = QStringLiteral("YPos");
const QString kWidthKey = QStringLiteral("Width");
const QString kHeightKey = QStringLiteral("Height");
const QString kIsITVKey = QStringLiteral("IsITV");
const QString kURLKey = QStringLiteral("URL");

} // namespace

void CHTMLBrowserDoc::AttachView(CHTMLBrowserView* view, QMdiSubWindow* frame)
{
    m_view = view;
    m_frame = frame;
    if (view)
        view->SetDocument(this);
}

CHTMLBrowserView* CHTMLBrowserDoc::GetView() const
{
    return m_view;
}

bool CHTMLBrowserDoc::NavigateTo(const QString& address)
{
    // The address is the title until the page names itself; a refused
    // address leaves the title as it was.
    const QString previous = m_title;
    SetDocTitle(address);
    if (m_view && m_view->OnUpdate(CHTMLBrowserView::kHintNavigate, address))
        return true;
    m_title = previous;
    if (m_frame)
        m_frame->setWindowTitle(m_title);
    return false;
}

void CHTMLBrowserDoc::SetDocTitle(const QString& title)
{
    m_title = m_itv ? kITVTitlePrefix + title : title;
    if (m_frame)
        m_frame->setWindowTitle(m_title);
}

void CHTMLBrowserDoc::SetITV(bool itv)
{
    m_itv = itv;
    if (m_view)
        m_view->SetITV(itv);
}

QString CHTMLBrowserDoc::SectionName(int32_t index)
{
    return QStringLiteral("HtmlView%1").arg(index);
}

void CHTMLBrowserDoc::RestoreView(int32_t index)
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = SectionName(index);
    const int x = store.GetProfileInt(section, kXPosKey, kDefaultPlace);
    const int y = store.GetProfileInt(section, kYPosKey, kDefaultPlace);
    const int width = store.GetProfileInt(section, kWidthKey, kDefaultPlace);
    const int height = store.GetProfileInt(section, kHeightKey, kDefaultPlace);
    const bool itv = store.GetProfileInt(section, kIsITVKey, 0) != 0;
    const QString url = store.GetProfileString(section, kURLKey, QString());
    SetITV(itv);
    if (!m_view || !m_frame)
        return;
    m_view->SetDocument(this);
    // Screen coordinates into the child-window area's.
    QPoint topLeft(x, y);
    if (QWidget* area = m_frame->parentWidget())
        topLeft = area->mapFromGlobal(topLeft);
    m_frame->setGeometry(QRect(topLeft, QSize(width, height)));
    m_frame->show();
    NavigateTo(url);
}

bool CHTMLBrowserDoc::SaveView(int32_t index) const
{
    if (!m_view || !m_frame)
        return false;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = SectionName(index);
    const QPoint topLeft = m_frame->mapToGlobal(QPoint(0, 0));
    store.WriteProfileInt(section, kXPosKey, topLeft.x());
    store.WriteProfileInt(section, kYPosKey, topLeft.y());
    store.WriteProfileInt(section, kWidthKey, m_frame->width());
    store.WriteProfileInt(section, kHeightKey, m_frame->height());
    store.WriteProfileInt(section, kIsITVKey, m_itv ? 1 : 0);
    store.WriteProfileString(section, kURLKey, m_view->CurrentAddress());
    return true;
}

void CHTMLBrowserDoc::OnTitleChange(const QString& pageTitle)
{
    if (!pageTitle.isEmpty())
        SetDocTitle(pageTitle);
}

void CHTMLBrowserDoc::OnNavigateComplete(const QString& address)
{
    if (address != CHtmlAddressPolicy::BlankPage().toString())
        m_owner.ShowAddress(address);
}

} // namespace orvia::plugins
