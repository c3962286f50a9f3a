#include "ui/StylePropSheet.h"

#include "ui/PropertyPage.h"
#include "ui/controls/TabCtrlEx.h"

#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>

namespace {

// Each page item of the "Go to:" menu starts with three blanks.
const char* const kStyleSheetGoToIndent = "   ";

} // namespace

CStylePropSheet::CStylePropSheet(QWidget* parent) : QTabWidget(parent)
{
    setWindowTitle(QStringLiteral("Properties"));
    m_tabs = new CTabCtrlEx(this);
    setTabBar(m_tabs);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_onLeaving && m_lastIndex >= 0 && m_lastIndex != index)
            m_onLeaving(widget(m_lastIndex));
        m_lastIndex = index;
        OnActivated(index);
        if (m_onChanged)
            m_onChanged(widget(index));
    });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { StepWindow(true); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] { StepWindow(false); });
}

int CStylePropSheet::AddPage(QWidget* page, const QString& title)
{
    return addTab(page, title);
}

QWidget* CStylePropSheet::FindPage(const QString& title) const
{
    for (int index = 0; index < count(); ++index) {
        if (tabText(index) == title)
            return widget(index);
    }
    return nullptr;
}

bool CStylePropSheet::SetActivePage(int index)
{
    if (!m_tabs->IsTabEnabled(index))
        return false;
    if (index == currentIndex())
        OnActivated(index);
    else
        setCurrentIndex(index);
    return true;
}

void CStylePropSheet::OnActivated(int index)
{
    if (auto* page = dynamic_cast<orvia::ui::IPropertyPage*>(widget(index))) {
        ++m_activations;
        page->OnSetActive();
    }
}

void CStylePropSheet::EnablePage(QWidget* page, bool enable)
{
    const int index = page ? indexOf(page) : -1;
    if (index < 0 || !m_tabs->EnableTab(index, enable))
        return;
    page->setEnabled(enable);
}

bool CStylePropSheet::IsPageEnabled(QWidget* page) const
{
    const int index = page ? indexOf(page) : -1;
    return m_tabs->IsTabEnabled(index);
}

QMenu* CStylePropSheet::BuildGoToMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Go to:"))->setEnabled(false);
    for (int index = 0; index < count(); ++index) {
        if (index == currentIndex())
            continue;
        QAction* item = menu->addAction(QString::fromLatin1(kStyleSheetGoToIndent) + tabText(index));
        item->setData(kGoToFirst + index);
        item->setEnabled(m_tabs->IsTabEnabled(index));
    }
    return menu;
}

bool CStylePropSheet::GoTo(int command)
{
    if (command < kGoToFirst || command > kGoToLast)
        return false;
    return SetActivePage(command - kGoToFirst);
}

void CStylePropSheet::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildGoToMenu(this);
    if (QAction* chosen = menu->exec(event->globalPos()); chosen && chosen->data().isValid())
        GoTo(chosen->data().toInt());
    delete menu;
    event->accept();
}

void CStylePropSheet::Report(QWidget* page, const orvia::ui::PageReport& report)
{
    if (m_reporter)
        m_reporter(page, report);
}

void CStylePropSheet::StepWindow(bool next)
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
            if (QMdiArea* area = frame->mdiArea()) {
                if (next)
                    area->activateNextSubWindow();
                else
                    area->activatePreviousSubWindow();
            }
            return;
        }
    }
}
