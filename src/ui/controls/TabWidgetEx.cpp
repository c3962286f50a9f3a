#include "ui/controls/TabWidgetEx.h"

#include "ui/controls/TabCtrlEx.h"

CTabWidgetEx::CTabWidgetEx(QWidget* parent) : QTabWidget(parent)
{
    m_tabs = new CTabCtrlEx(this);
    setTabBar(m_tabs);
}
