#include "views/keyframes/VerticalAxis.h"

#include "views/keyframes/VerticalAxisGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace orvia::keyframes {

namespace {

// The scroll bar stays in the middle so that every arrow and shaft click
// reaches the view as an action.
constexpr int kAxisScrollMiddle = 50;
constexpr int kAxisScrollMaximum = 100;
constexpr int kAxisScrollWidth = 12;

} // namespace

CVerticalAxis::CVerticalAxis(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Vertical Axis Bar"));
    setWindowTitle(QStringLiteral("Vertical Axis Bar"));
    m_grid = new CVerticalAxisGrid(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setRange(0, kAxisScrollMaximum);
    m_scroll->setValue(kAxisScrollMiddle);
    m_scroll->setFixedWidth(kAxisScrollWidth);
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) {
        if (m_page)
            m_page(action);
    });
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(kAxisScrollMiddle);
    });
}

void CVerticalAxis::LayoutControls(int top, int height)
{
    const int arrow = std::max(1, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const int axisTop = std::max(top, arrow);
    const int scrollTop = std::max(0, axisTop - arrow);
    const int scrollX = std::max(0, width() - kAxisScrollWidth);
    m_scroll->setGeometry(scrollX, scrollTop, kAxisScrollWidth, std::max(0, height - scrollTop));
    m_grid->setGeometry(0, axisTop, std::max(1, scrollX), std::max(0, height - 2 * arrow - scrollTop));
}

void CVerticalAxis::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls(0, QWidget::height());
}

} // namespace orvia::keyframes
