#include "xmltemplates/update/TabDialogCtrl.h"

#include "xmltemplates/update/TabDialog.h"

#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace orvia::xmltemplates {

CTabDialogCtrl::CTabDialogCtrl(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setDrawBase(true);
    // Picking a tab shows its page.
    QObject::connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) { SetActivePage(index); });
}

// The pages go before the widget's children are taken down.
CTabDialogCtrl::~CTabDialogCtrl() = default;

bool CTabDialogCtrl::AddTab(int index, const QString& text, CTabDialog* page)
{
    if (!page || index < 0 || index > m_tabBar->count())
        return false;
    const QSignalBlocker quiet(m_tabBar);
    if (m_tabBar->insertTab(index, text) < 0)
        return false;
    m_pages.emplace_back(page);
    m_names.append(text);
    return true;
}

void CTabDialogCtrl::CreatePages(int current)
{
    m_nCurrent = current;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CTabDialog& page = *m_pages[i];
        if (!page.CreatePage(this))
            continue;
        page.setVisible(static_cast<int>(i) == current);
    }
    {
        const QSignalBlocker quiet(m_tabBar);
        m_tabBar->setCurrentIndex(current);
    }
    LayoutPages();
}

int CTabDialogCtrl::LayoutPages()
{
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    const QRect item = m_tabBar->count() > 0 ? m_tabBar->tabRect(0) : QRect(0, 0, 0, m_tabBar->height());
    const QRect client = rect();
    const int top = item.bottom() + 1;
    const int pageWidth = std::max(client.right() - item.left() - 1, 0);
    const int pageHeight = std::max(client.bottom() - top - 1, 0);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CTabDialog& page = *m_pages[i];
        page.setGeometry(item.left(), top, pageWidth, pageHeight);
        page.setVisible(static_cast<int>(i) == m_nCurrent);
    }
    return GetPageCount();
}

void CTabDialogCtrl::SetActivePage(int index)
{
    {
        const QSignalBlocker quiet(m_tabBar);
        m_tabBar->setCurrentIndex(index);
    }
    if (index == m_nCurrent)
        return;
    CTabDialog* old = GetPage(m_nCurrent);
    CTabDialog* next = GetPage(index);
    m_nCurrent = index;
    if (old)
        old->hide();
    if (next) {
        next->show();
        next->setFocus(Qt::TabFocusReason);
    }
}

CTabDialog* CTabDialogCtrl::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

void CTabDialogCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPages();
}

} // namespace orvia::xmltemplates
