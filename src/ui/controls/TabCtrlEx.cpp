#include "ui/controls/TabCtrlEx.h"

#include <QBitmap>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

CTabCtrlEx::CTabCtrlEx(QWidget* parent) : QTabBar(parent) {}

bool CTabCtrlEx::IsTabEnabled(int index, int* position) const
{
    if (index < 0 || index >= count())
        return false;
    auto found = std::find(m_disabled.begin(), m_disabled.end(), index);
    if (found == m_disabled.end())
        return true;
    if (position)
        *position = static_cast<int>(found - m_disabled.begin());
    return false;
}

bool CTabCtrlEx::EnableTab(int index, bool enable)
{
    if (index < 0 || index >= count())
        return false;
    if (IsTabEnabled(index) == enable)
        return true;
    if (enable) {
        m_disabled.erase(std::remove(m_disabled.begin(), m_disabled.end(), index), m_disabled.end());
    } else {
        if (index == currentIndex()) {
            const int start = index + 1 >= count() ? 0 : index + 1;
            const int next = FindEnabledTab(start, true);
            if (next < 0 || next == index)
                return false;
            SelectTab(next);
        }
        m_disabled.push_back(index);
    }
    // The style draws a disabled tab greyed; the list above stays the rule.
    QTabBar::setTabEnabled(index, enable);
    update(tabRect(index));
    return true;
}

int CTabCtrlEx::FindEnabledTab(int start, bool forward) const
{
    const int tabs = count();
    if (tabs == 0)
        return -1;
    start = std::clamp(start, 0, tabs - 1);
    for (int step = 0; step < tabs; ++step) {
        const int index = forward ? (start + step) % tabs : (start - step + tabs) % tabs;
        if (IsTabEnabled(index))
            return index;
    }
    return -1;
}

bool CTabCtrlEx::PageMayChange() const
{
    return !m_pageChangeQuery || m_pageChangeQuery(currentIndex());
}

void CTabCtrlEx::SelectTab(int index)
{
    if (index < 0 || index >= count() || !PageMayChange())
        return;
    SetCurrentTab(index);
}

int CTabCtrlEx::SetCurrentTab(int index)
{
    if (index < 0 || index >= count())
        return -1;
    if (IsTabEnabled(index)) {
        setCurrentIndex(index);
        return 0;
    }
    const int current = currentIndex();
    const int step = index - current;
    const int distance = std::abs(step);
    // Only a step of one or a wrap between the ends skips a disabled tab.
    if (distance != 1 && distance != index && distance != current)
        return -1;
    const bool forward = step == 1 || step < -1;
    const int target = FindEnabledTab(index, forward);
    if (target < 0)
        return -1;
    setCurrentIndex(target);
    return 0;
}

int CTabCtrlEx::SetTabIcon(int index, const QIcon& icon)
{
    if (index < 0 || index >= count())
        return -1;
    setTabIcon(index, icon);
    return index;
}

int CTabCtrlEx::SetTabBitmap(int index, const QPixmap& bitmap, const QBitmap* mask)
{
    if (index < 0 || index >= count() || bitmap.isNull())
        return -1;
    QPixmap picture = bitmap;
    picture.setMask(mask ? *mask : picture.createHeuristicMask());
    return SetTabIcon(index, QIcon(picture));
}

void CTabCtrlEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index < 0 || !IsTabEnabled(index) || (index != currentIndex() && !PageMayChange())) {
            event->accept();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void CTabCtrlEx::keyPressEvent(QKeyEvent* event)
{
    const int tabs = count();
    if (tabs == 0) {
        QTabBar::keyPressEvent(event);
        return;
    }
    const int current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        SelectTab(current + 1 >= tabs ? 0 : current + 1);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        SelectTab(current - 1 < 0 ? tabs - 1 : current - 1);
        event->accept();
        return;
    default:
        QTabBar::keyPressEvent(event);
    }
}
