#include "views/keyframes/VerticalAxisGrid.h"

#include "document/keyframes/GraphModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvia::keyframes {

namespace {

constexpr int kAxisFontPixels = 9;
constexpr int kAxisLabelGap = 5;
constexpr int kAxisTickDivisor = 8;
// The trackbar's channel keeps this far from its top and bottom.
constexpr int kAxisChannelMargin = 8;

QFont AxisGridFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kAxisFontPixels);
    return font;
}

QString AxisGridText(double value)
{
    return QString::asprintf("%6.2f", value);
}

} // namespace

CVerticalAxisGrid::CVerticalAxisGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VerticalAxisGrid"));
}

int CVerticalAxisGrid::LabelWidth() const
{
    const QFontMetrics metrics(AxisGridFont());
    return std::max(metrics.horizontalAdvance(AxisGridText(m_minimum)),
                    metrics.horizontalAdvance(AxisGridText(m_maximum)));
}

void CVerticalAxisGrid::SetValueRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    const int width = LabelWidth();
    if (QWidget* bar = parentWidget())
        bar->setFixedWidth(2 * width);
    update();
}

void CVerticalAxisGrid::SetUnits(int32_t rangeMinimum, int32_t rangeMaximum, int32_t pageSize)
{
    m_rangeMinimum = rangeMinimum;
    m_rangeMaximum = std::max(rangeMaximum, rangeMinimum + 1);
    m_pageSize = std::max(1, pageSize);
    update();
}

int CVerticalAxisGrid::TickY(double offset) const
{
    const double units = m_rangeMaximum - m_rangeMinimum;
    const double tick = std::round(offset * m_pageSize);
    const int channel = std::max(1, height() - 2 * kAxisChannelMargin);
    return kAxisChannelMargin + static_cast<int>(std::lround(tick / units * channel));
}

void CVerticalAxisGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!event->region().intersects(rect()))
        return;
    painter.fillRect(rect(), palette().button());
    painter.setFont(AxisGridFont());
    const QFontMetrics metrics(painter.font());
    const int tick = width() / kAxisTickDivisor;
    painter.setPen(Qt::black);
    for (const AxisLabel& label : ValueAxisLabels(m_minimum, m_maximum, m_step)) {
        const int y = TickY(label.position);
        const QString text = AxisGridText(label.label);
        const int cx = metrics.horizontalAdvance(text);
        painter.drawText(width() - cx - tick - kAxisLabelGap, y + metrics.ascent() / 2, text);
        painter.drawLine(width() - tick, y, width() - 1, y);
    }
}

} // namespace orvia::keyframes
