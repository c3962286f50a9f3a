#pragma once

// CTabWidgetEx: a tabbed page stack whose tab bar is a CTabCtrlEx, so that
// its pages' tabs can be disabled one by one and a sheet can keep the
// operator on a page (the tab bar's page-change query). The sheets of
// dialogs put their pages in it.

#include <QTabWidget>

class CTabCtrlEx;

class CTabWidgetEx : public QTabWidget
{
public:
    explicit CTabWidgetEx(QWidget* parent = nullptr);

    CTabCtrlEx* Tabs() const { return m_tabs; }

private:
    CTabCtrlEx* m_tabs = nullptr; // owned by the widget
};
